#include "booking_calendar.h"

#include <QLocale>

namespace BookingCalendar
{

Window window(const QDateTime &now)
{
    return Window { now.date(), now.addDays(kDaysAhead).date() };
}

int leadingBlanks(const QDate &anyDayOfMonth)
{
    const QDate first(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    return first.dayOfWeek() - 1;
}

QString monthTitle(const QDate &month)
{
    return QLocale::c().toString(month, QStringLiteral("MMM yyyy"));
}

QString dateKey(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString chipText(const QString &dateText)
{
    const QDate d = QDate::fromString(dateText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return QStringLiteral(" ") + dateText;
    return QLocale::c().toString(d, QStringLiteral("ddd dd MMM"));
}

} // namespace BookingCalendar
