#include "formats.h"

#include <QStringList>

#include <cmath>

QString fmtMoney(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e15)
        return QStringLiteral("\u20B90");
    const double rounded = std::round(amount); // halves away from zero
    const qint64 whole = static_cast<qint64>(rounded);
    const QString digits = QString::number(whole < 0 ? -whole : whole);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits.at(i);
    }
    return (whole < 0 ? QStringLiteral("-") : QString()) + u'\u20B9' + grouped;
}

QString fmtDate(const QString &text)
{
    if (text.size() < 10)
        return text;
    const QStringList parts = text.left(10).split(u'-');
    if (parts.size() != 3)
        return text;
    return parts.at(2) + u'/' + parts.at(1) + u'/' + parts.at(0);
}
