/*
 * Converts between the text of a booking's date and time and Qt's types, keeping no state between
 * calls. Reading tries the accepted forms in turn: an unreadable date falls back to the caller's
 * `today`, while an unreadable time gives none. Writing has one fixed form each for date and time.
 */
#include "reschedule_input.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace RescheduleInput
{

QDate parseDate(const QString &text, const QDate &today)
{
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, Qt::ISODate);
    if (date.isValid())
        return date;
    const QDateTime dateTime = QDateTime::fromString(t, Qt::ISODate);
    if (dateTime.isValid())
        return dateTime.date();
    // Catches unpadded dates such as "2025-3-4". Three numbers that are no calendar date, such as
    // "2025-2-30", still end at `today`.
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() == 3) {
        bool okY = false, okM = false, okD = false;
        const int y = parts[0].trimmed().toInt(&okY);
        const int m = parts[1].trimmed().toInt(&okM);
        const int d = parts[2].trimmed().toInt(&okD);
        if (okY && okM && okD) {
            date = QDate(y, m, d);
            if (date.isValid())
                return date;
        }
    }
    return today;
}

std::optional<QTime> parseTime(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // Group 3, the seconds, is matched but not read: "09:30:45" gives 09:30.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(*text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const QString suffix = m.captured(4).toLower();
    if (!suffix.isEmpty()) {
        // A suffix demands a 12-hour clock, so "13:05 pm" and "0:30 am" give none.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        if (suffix == QLatin1String("am"))
            hour = hour == 12 ? 0 : hour;
        else
            hour = hour == 12 ? 12 : hour + 12;
    }
    // The pattern only counts digits; QTime's own range check turns away "25:00" and "9:75".
    const QTime time(hour, minute);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

} // namespace RescheduleInput
