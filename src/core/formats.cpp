#include "formats.h"

#include <QStringList>

#include <cmath>

namespace
{

QString grouped(qint64 whole)
{
    const QString digits = QString::number(whole);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

QString twoDigits(qint64 paise)
{
    return QStringLiteral("%1").arg(paise % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

qint64 toPaise(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e13)
        return 0;
    return std::llround(amount * 100);
}

QString fmtMoney(double amount)
{
    const qint64 paise = toPaise(amount);
    const qint64 magnitude = paise < 0 ? -paise : paise;
    const qint64 whole = (magnitude + 50) / 100; // halves away from zero
    return (paise < 0 && whole > 0 ? QStringLiteral("-") : QString()) + u'\u20B9' + grouped(whole);
}

QString fmtPaise(qint64 paise)
{
    const qint64 magnitude = paise < 0 ? -paise : paise;
    return (paise < 0 ? QStringLiteral("-") : QString()) + u'\u20B9' + grouped(magnitude / 100) + u'.'
        + twoDigits(magnitude);
}

QString plainPaise(qint64 paise)
{
    const qint64 magnitude = paise < 0 ? -paise : paise;
    return (paise < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u'.'
        + twoDigits(magnitude);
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
