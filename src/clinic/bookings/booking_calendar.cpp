/*
 * Derives the calendar's day limits and date texts, without any state.
 */
#include "booking_calendar.h"

#include <QLocale>

namespace BookingCalendar
{

Window window(const QDateTime &now)
{
    return Window { now.date(), now.addDays(kDaysAhead).date() };
}

QString dateKey(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString chipText(const QString &dateText)
{
    // Ten characters drop a time: "2025-03-05 10:30:00" gives "Wed 05 Mar".
    const QDate d = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return QStringLiteral(" ") + dateText;
    return QLocale::c().toString(d, QStringLiteral("ddd dd MMM"));
}

} // namespace BookingCalendar
