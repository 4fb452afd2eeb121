/*
 * Holds the arithmetic and text rules of purchase bills as free functions without shared state
 * beyond their compiled patterns. Unreadable text comes back as none instead of an error, so
 * callers decide what a missing value means.
 */
#include "purchase_math.h"

#include <QRegularExpression>

BillTotals billTotals(const QList<BillLine> &lines)
{
    BillTotals t;
    for (const BillLine &line : lines) {
        const double gross = line.qty * line.rate;
        const double lineDiscount = gross * line.discount / 100.0;
        // Tax is charged on what remains after the discount, so the order of these steps matters.
        // Free strips do not enter any of the sums.
        const double taxable = gross - lineDiscount;
        t.taxable += taxable;
        t.discount += lineDiscount;
        t.gst += taxable * line.gst / 100.0;
    }
    t.total = t.taxable + t.gst;
    return t;
}

std::optional<std::pair<int, int>> parseScheme(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]+)\\s*\\+\\s*([0-9]+)\\s*$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool okBought = false;
    bool okFree = false;
    const int bought = m.captured(1).toInt(&okBought);
    const int free = m.captured(2).toInt(&okFree);
    // The pattern admits digit runs of any length, and toInt fails on one past the int range;
    // without this test it would count as 0.
    if (!okBought || !okFree)
        return std::nullopt;
    return std::pair { bought, free };
}

namespace
{

std::optional<QDate> lastDayOf(int month, int year)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    const QDate first(year, month, 1);
    // For February 2028 the first has 29 days in its month, so adding 28 gives the 29th.
    return first.addDays(first.daysInMonth() - 1);
}

} // namespace

std::optional<QDate> parseExpiry(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // Backend dates may carry a time ("2025-03-07 00:00:00"); the date is
    // the first ten characters.
    static const QRegularExpression isoDate(QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2})(?:[ T].*)?$"));
    if (const auto m = isoDate.match(t); m.hasMatch()) {
        const QDate d = QDate::fromString(m.captured(1), Qt::ISODate);
        // A text of this shape is settled here: "2025-02-30" gives none and is not tried against
        // the month patterns.
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }

    static const QRegularExpression monthYear(QStringLiteral("^([0-9]{1,2})[/-]([0-9]{4})$"));
    if (const auto m = monthYear.match(t); m.hasMatch())
        return lastDayOf(m.captured(1).toInt(), m.captured(2).toInt());

    static const QRegularExpression monthShortYear(QStringLiteral("^([0-9]{1,2})[/-]([0-9]{2})$"));
    if (const auto m = monthShortYear.match(t); m.hasMatch()) {
        const int yy = m.captured(2).toInt();
        // The century splits after 49: "02/28" is 29 February 2028 and "12/99" is 31 December
        // 1999.
        return lastDayOf(m.captured(1).toInt(), yy <= 49 ? 2000 + yy : 1900 + yy);
    }
    return std::nullopt;
}

QString fmtExp(const std::optional<QDate> &date)
{
    // An optional may hold an invalid date, so both cases have to give the empty text.
    if (!date || !date->isValid())
        return QString();
    return QStringLiteral("%1/%2").arg(date->month(), 2, 10, QLatin1Char('0')).arg(date->year());
}

QString capitaliseWords(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Only white space starts a new word, so "co-trimoxazole" becomes "Co-trimoxazole". The
        // length stays the same, as single characters are replaced in place.
        if ((i == 0 || out.at(i - 1).isSpace()) && out.at(i).isLower())
            out[i] = out.at(i).toUpper();
    }
    return out;
}
