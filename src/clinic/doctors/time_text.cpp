/*
 * Turns raw keystrokes into a time text and that text into a 24-hour form, without keeping any
 * state. reformat shapes what is typed, typedHour reads the hour while the text is still partial,
 * problem judges the whole text, and to24Hour and then shiftEnd make the final value.
 */
#include "time_text.h"

#include <QStringList>

#include <algorithm>

namespace TimeText
{

namespace
{

constexpr int kMaxLength = 5;

// toInt accepts a sign, so "-1" gives -1 and a caller that needs a range checks it.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

Edit reformat(const QString &typed, int cursor)
{
    QString kept;
    int keptCursor = 0;
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        // isDigit also accepts the digits of other scripts, hence the ASCII bound.
        if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char(':')) {
            kept.append(c);
            if (i < cursor)
                ++keptCursor;
        }
    }
    if (kept.size() > kMaxLength)
        kept.truncate(kMaxLength);
    keptCursor = std::min<int>(keptCursor, int(kept.size()));

    QString digits = kept;
    digits.remove(QLatin1Char(':'));
    if (digits.isEmpty())
        return { kept, keptCursor };

    QString rebuilt;
    for (int i = 0; i < digits.size(); ++i) {
        if (i == 2)
            rebuilt.append(QLatin1Char(':'));
        rebuilt.append(digits.at(i));
    }
    int newCursor = keptCursor;
    if (rebuilt.size() > kept.size() && keptCursor > 1)
        ++newCursor;
    // The text can also shrink: "09:" becomes "09", and a cursor at 3 is clamped to 2.
    return { rebuilt, std::clamp(newCursor, 0, int(rebuilt.size())) };
}

std::optional<int> typedHour(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString digits = text;
    digits.remove(QLatin1Char(':'));
    return wholeNumber(digits.left(2));
}

std::optional<QString> problem(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Required");
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return QStringLiteral("Use HH:MM format");
    const std::optional<int> hour = wholeNumber(parts.at(0));
    const std::optional<int> minute = wholeNumber(parts.at(1));
    if (!hour || !minute)
        return QStringLiteral("Invalid time");
    if (*hour < 0 || *hour > 23)
        return QStringLiteral("Hour must be 0-23");
    if (*minute < 0 || *minute > 59)
        return QStringLiteral("Minute must be 0-59");
    return std::nullopt;
}

QString to24Hour(const QString &text, bool isPm)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return text;
    int hour = wholeNumber(parts.at(0)).value_or(0);
    const QString minutes = parts.at(1).left(2);
    // 12 is the turning point: 12 PM stays 12 and 12 AM becomes 0, while 17 stays 17 under PM and
    // becomes 5 under AM.
    if (isPm && hour < 12)
        hour += 12;
    else if (!isPm && hour > 11)
        hour -= 12;
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minutes, 2, QLatin1Char('0'));
}

// The match is exact, so the time must already be padded as to24Hour gives it; "0:00" would pass
// unchanged.
QString shiftEnd(const QString &end24)
{
    return end24 == QLatin1String("00:00") ? QStringLiteral("24:00") : end24;
}

} // namespace TimeText
