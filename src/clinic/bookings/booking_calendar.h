#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

/// The days of the booking form's calendar: only today and the next 60 days
/// can be chosen.
namespace BookingCalendar
{

inline constexpr int kDaysAhead = 60;

/// The first and the last day that can be chosen at `now`.
struct Window {
    QDate first;
    QDate last;
    bool contains(const QDate &day) const { return day >= first && day <= last; }
};
Window window(const QDateTime &now);

/// "yyyy-MM-dd", the key of the available days and the date sent.
QString dateKey(const QDate &day);

/// The text of a doctor's date chip: "Wed 05 Mar"; a text that is no date
/// shows unchanged after an empty weekday (" soon").
QString chipText(const QString &dateText);

} // namespace BookingCalendar
