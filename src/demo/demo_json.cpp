/*
 * Reads loosely typed JSON values as plain numbers and texts, falling back to zero or empty text.
 */
#include "demo_json.h"

#include <cmath>

namespace DemoJson {

// Fractions are cut toward zero, so 2.9 and " 2.9 " both give 2; unparsable text gives 0.
int intOf(const QJsonValue &v)
{
    if (v.isDouble())
        return int(std::trunc(v.toDouble()));
    if (v.isString())
        return int(std::trunc(v.toString().trimmed().toDouble()));
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    return 0;
}

double numberOf(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return v.toString().trimmed().toDouble();
    // A boolean ends here too: true reads as 0, though `intOf` gives 1.
    return 0;
}

QString textOf(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The qint64 step keeps 1234567 from being written as 1.23457e+06.
        return d == std::trunc(d) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QString();
    return QString();
}

QJsonArray arrayOf(const QList<QJsonObject> &objects)
{
    QJsonArray a;
    for (const QJsonObject &o : objects)
        a.append(o);
    return a;
}

bool contains(const QString &hay, const QString &needle)
{
    return needle.isEmpty() || hay.contains(needle, Qt::CaseInsensitive);
}

QString dayOf(const QJsonValue &v)
{
    return v.toString().left(10);
}

} // namespace DemoJson
