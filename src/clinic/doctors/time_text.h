#pragma once

#include <QString>

#include <optional>

/// The typing rules of a time field: digits and one colon, the colon put in
/// by itself, the hour deciding AM or PM, and the 24-hour form the backend
/// takes. Free of widgets so each rule is checked on its own.
namespace TimeText
{

struct Edit {
    QString text;
    int cursor = 0;
};

/// What a typed or pasted text becomes: only digits and ":" kept, at most
/// five characters, then one ":" before the third digit.
///   "0930" -> "09:30", "093" -> "09:3", "930" -> "93:0", ":" -> ":"
/// The cursor moves past an inserted colon when it stood beyond the hour's
/// first digit: deleting the colon of "09:30" leaves the cursor after it.
Edit reformat(const QString &typed, int cursor);

/// The hour the first two digits give, ignoring colons; none when empty or
/// not a number. "17:3" -> 17, "9" -> 9.
std::optional<int> typedHour(const QString &text);

/// The message under the field, or none when the time reads.
///   "" -> "Required", "0930" -> "Use HH:MM format", ":" -> "Invalid time",
///   "24:00" -> "Hour must be 0-23", "12:60" -> "Minute must be 0-59"
std::optional<QString> problem(const QString &text);

/// The time as 24-hour "HH:mm" for the half of the day chosen; a text that
/// does not split into hour and minute comes back unchanged.
///   ("09:30", pm) -> "21:30", ("12:00", am) -> "00:00", ("9:03", pm) -> "21:03",
///   ("09:3", am) -> "09:03"
QString to24Hour(const QString &text, bool isPm);

/// The end of a working time as the backend cuts slots up to it: midnight
/// (12:00 AM, "00:00") ends the day, "24:00"; any other time is itself.
QString shiftEnd(const QString &end24);

} // namespace TimeText
