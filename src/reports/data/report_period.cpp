/*
 * Turns preset names into date ranges, and dates into the texts for labels, requests and stamps.
 * presetRange() works out calendar days first and then sets them on a copy of `now`, so both ends
 * share its time zone. Ranges that reach today end at `now` itself, while those wholly in the past
 * end at 23:59 of their last day.
 */
#include "report_period.h"

namespace
{

// Day and month are padded to two digits: 1 June 2025 gives 01/06/2025 with the day first and '/',
// or 2025-06-01 with the year first and '-'.
QString datePart(const QDate &d, QChar sep, bool dayFirst)
{
    const QString day = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString year = QString::number(d.year());
    return dayFirst ? day + sep + month + sep + year : year + sep + month + sep + day;
}

/// `now` moved to another date and time, keeping its time zone.
QDateTime at(const QDateTime &now, const QDate &date, const QTime &time)
{
    QDateTime out = now;
    out.setDate(date);
    out.setTime(time);
    return out;
}

QDateTime dayStart(const QDateTime &now, const QDate &date)
{
    return at(now, date, QTime(0, 0));
}

QDateTime dayEnd(const QDateTime &now, const QDate &date)
{
    return at(now, date, QTime(23, 59));
}

} // namespace

namespace ReportPeriod
{

QStringList presetNames()
{
    // presetRange() compares against these same texts, so a name changed only here would fall
    // through to the range of the current month.
    return { QStringLiteral("Today"), QStringLiteral("Yesterday"), QStringLiteral("Last 7 Days"),
        QStringLiteral("Last Week"), QStringLiteral("This Month"), QStringLiteral("Last Month"),
        QStringLiteral("Last 3 Months"), QStringLiteral("Last 6 Months"), QStringLiteral("This Year"), customPreset() };
}

QString customPreset()
{
    return QStringLiteral("Custom\u2026");
}

QString defaultPreset()
{
    return QStringLiteral("This Month");
}

QString rangeLabel(const QDateTime &start, const QDateTime &end)
{
    return datePart(start.date(), QLatin1Char('/'), true) + QStringLiteral(" \u2192 ")
        + datePart(end.date(), QLatin1Char('/'), true);
}

QString rangeLabel(const DateRange &range)
{
    return rangeLabel(range.start, range.end);
}

QString requestDate(const QDateTime &at)
{
    return datePart(at.date(), QLatin1Char('-'), false);
}

QString generatedStamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace ReportPeriod

DateRange presetRange(const QString &preset, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate monthFirst(today.year(), today.month(), 1);
    if (preset == QLatin1String("Today"))
        return { dayStart(now, today), now };
    if (preset == QLatin1String("Yesterday")) {
        const QDate y = today.addDays(-1);
        return { dayStart(now, y), dayEnd(now, y) };
    }
    // Today is one of the seven days, hence 6 back: on 10 June the range starts on 4 June, at the
    // time of `now` rather than at midnight.
    if (preset == QLatin1String("Last 7 Days"))
        return { at(now, today.addDays(-6), now.time()), now };
    if (preset == QLatin1String("Last Week")) {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday. On Wednesday 11 June 2025 it is 3,
        // so monday is 9 June and last week runs from 2 to 8 June.
        const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
        return { dayStart(now, monday.addDays(-7)), dayEnd(now, monday.addDays(-1)) };
    }
    // The day before the first of this month is the last day of the previous one, whatever its
    // length: in March 2025 this gives 1 to 28 February.
    if (preset == QLatin1String("Last Month"))
        return { dayStart(now, monthFirst.addMonths(-1)), dayEnd(now, monthFirst.addDays(-1)) };
    // The current month counts as one of the three, so 10 June starts at 1 April; by the same
    // count, six months start at 1 January.
    if (preset == QLatin1String("Last 3 Months"))
        return { dayStart(now, monthFirst.addMonths(-2)), now };
    if (preset == QLatin1String("Last 6 Months"))
        return { dayStart(now, monthFirst.addMonths(-5)), now };
    if (preset == QLatin1String("This Year"))
        return { dayStart(now, QDate(today.year(), 1, 1)), now };
    // Serves "This Month", and also the custom preset and any name not matched above.
    return { dayStart(now, monthFirst), now };
}
