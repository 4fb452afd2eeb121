#include "formats.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace
{

/// `value` to the nearest whole number, halves away from zero; a value a
/// hair's breadth from a half (a written half the double holds as 0.4999…)
/// counts as that half.
qint64 roundHalfAway(double value)
{
    const double whole = std::trunc(value);
    const double frac = std::fabs(value - whole);
    // The double's own error grows with the value; past a thousandth of a
    // unit it is no longer a written half held low but a different amount.
    const double noise = std::clamp(8 * std::numeric_limits<double>::epsilon() * std::fabs(value), 1e-9, 1e-3);
    if (std::fabs(frac - 0.5) < noise)
        return qint64(whole) + (value < 0 ? -1 : 1);
    return std::llround(value);
}

} // namespace

qint64 toPaise(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e13)
        return 0;
    return roundHalfAway(amount * 100);
}

qint64 wholeRupees(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 9.0e11)
        return 0;
    // One rounding, from the amount itself: 1.499 is ₹1, where rounding
    // to paise first (₹1.50) would make it ₹2.
    return roundHalfAway(amount);
}

QString fmtRupees(qint64 rupees)
{
    const qint64 magnitude = rupees < 0 ? -rupees : rupees;
    return (rupees < 0 ? QStringLiteral("-") : QString()) + u'\u20B9' + grouped(magnitude);
}

QString fmtMoney(double amount)
{
    return fmtRupees(wholeRupees(amount));
}

QString fmtPaise(qint64 paise)
{
    const qint64 magnitude = paise < 0 ? -paise : paise;
    return (paise < 0 ? QStringLiteral("-") : QString()) + u'\u20B9' + grouped(magnitude / 100) + u'.'
        + twoDigits(magnitude);
}

QString amountDigits(qint64 paise)
{
    const qint64 magnitude = paise < 0 ? -paise : paise;
    QString text = (paise < 0 ? QStringLiteral("-") : QString()) + grouped(magnitude / 100);
    if (magnitude % 100 != 0)
        text += u'.' + twoDigits(magnitude);
    return text;
}

QString fmtAmountPaise(qint64 paise)
{
    const QString digits = amountDigits(paise);
    if (paise < 0)
        return QStringLiteral("-\u20B9") + digits.mid(1);
    return QStringLiteral("\u20B9") + digits;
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
