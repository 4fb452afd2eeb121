#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

/// How the reschedule dialog reads the booking it opens with and writes the
/// time it sends.
namespace RescheduleInput
{

/// The booking's date: an ISO date or date-time, else three dash-separated
/// whole numbers, else `today`.
///   "2025-03-04" and "2025-3-4" -> 4 March 2025; "04/03/2025" -> today
QDate parseDate(const QString &text, const QDate &today);

/// The booking's time of day: "H:MM" or "HH:MM", optional seconds, an
/// optional AM/PM suffix in any case, with or without a blank before it.
///   "09:30:00" -> 09:30, "9:05" -> 09:05, "9:30 AM" -> 09:30,
///   "12:15 am" -> 00:15, "1:05pm" -> 13:05; none, "", "9", "25:00", "x:30" -> none
std::optional<QTime> parseTime(const std::optional<QString> &text);

/// "yyyy-MM-dd".
QString dateText(const QDate &date);
/// The time the backend gets: 24-hour with seconds 00. 9:05 -> "09:05:00".
QString timeText(const QTime &time);

} // namespace RescheduleInput
