#include "json_read.h"

#include <cmath>
#include <limits>

namespace Json
{

bool isSuccess(const QJsonObject &answer)
{
    const QJsonValue v = answer.value(QStringLiteral("success"));
    return v.isBool() && v.toBool();
}

bool isPresent(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return !v.isUndefined() && !v.isNull();
}

static bool fitsInt(double d)
{
    return std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
}

std::optional<int> parseIntText(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> parseDoubleText(const QString &s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // toDouble also takes "inf" and "nan"; only finite numbers are numbers here.
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<int> toOptInt(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (fitsInt(d) && d == std::trunc(d))
            return static_cast<int>(d);
        return std::nullopt;
    }
    if (v.isString())
        return parseIntText(v.toString());
    return std::nullopt;
}

int toInt(const QJsonValue &v)
{
    return toOptInt(v).value_or(0);
}

std::optional<int> toOptIntTruncated(const QJsonValue &v)
{
    std::optional<double> d;
    if (v.isDouble())
        d = v.toDouble();
    else if (v.isString())
        d = parseDoubleText(v.toString());
    if (!d || !fitsInt(std::trunc(*d)))
        return std::nullopt;
    return static_cast<int>(std::trunc(*d));
}

int toIntTruncated(const QJsonValue &v)
{
    return toOptIntTruncated(v).value_or(0);
}

std::optional<double> toOptDouble(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.isString())
        return parseDoubleText(v.toString());
    return std::nullopt;
}

double toDouble(const QJsonValue &v)
{
    return toOptDouble(v).value_or(0.0);
}

bool toFlag(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() == 1.0;
    if (v.isString())
        return v.toString() == QLatin1String("1");
    return false;
}

QString toText(const QJsonValue &v, const QString &fallback)
{
    return v.isString() ? v.toString() : fallback;
}

std::optional<QString> toOptText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

QString textForm(const QJsonValue &v, const QString &fallback)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return fallback;
    }
}

QJsonArray toArray(const QJsonValue &v)
{
    return v.isArray() ? v.toArray() : QJsonArray();
}

QJsonObject toObject(const QJsonValue &v)
{
    return v.isObject() ? v.toObject() : QJsonObject();
}

namespace
{

// A number, however written: a JSON number (finite or not) or a numeric text.
std::optional<double> numberOf(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        if (const auto i = parseIntText(v.toString()))
            return *i;
        // A text too long for an int ("99999999999") is still a number, and out of range.
        return parseDoubleText(v.toString());
    }
    return std::nullopt;
}

} // namespace

std::optional<int> Checked::optWhole(const QJsonValue &v, int min, int max)
{
    const auto d = numberOf(v);
    if (!d)
        return std::nullopt;
    if (!std::isfinite(*d) || *d < min || *d > max) {
        _ok = false;
        return std::nullopt;
    }
    // "12.5" and 12.5 are no whole number; a text must spell one ("1e3" does not).
    if (v.isString())
        return parseIntText(v.toString());
    return *d == std::trunc(*d) ? std::optional<int>(static_cast<int>(*d)) : std::nullopt;
}

int Checked::whole(const QJsonValue &v, int min, int max, int fallback)
{
    return optWhole(v, min, max).value_or(fallback);
}

std::optional<int> Checked::optCount(const QJsonValue &v, int max)
{
    return optWhole(v, 0, max);
}

int Checked::count(const QJsonValue &v, int max, int fallback)
{
    return optWhole(v, 0, max).value_or(fallback);
}

int Checked::truncatedCount(const QJsonValue &v, int max, int fallback)
{
    std::optional<double> d;
    if (v.isDouble())
        d = v.toDouble();
    else if (v.isString())
        d = parseDoubleText(v.toString());
    if (!d)
        return fallback;
    const double t = std::trunc(*d);
    if (!std::isfinite(t) || t < 0 || t > max) {
        _ok = false;
        return fallback;
    }
    return static_cast<int>(t);
}

std::optional<double> Checked::optAmount(const QJsonValue &v)
{
    std::optional<double> d;
    if (v.isDouble())
        d = v.toDouble();
    else if (v.isString())
        d = parseDoubleText(v.toString());
    if (!d)
        return std::nullopt;
    if (!std::isfinite(*d) || std::fabs(*d) > kAmountLimit) {
        _ok = false;
        return std::nullopt;
    }
    return d;
}

double Checked::amount(const QJsonValue &v, double fallback)
{
    return optAmount(v).value_or(fallback);
}

} // namespace Json
