/*
 * Works out the home's wording and column counts from the arguments alone, so the same input gives
 * the same text or grid at any moment.
 */
#include "home_text.h"

#include <QFontMetrics>
#include <QLocale>

#include <algorithm>

QString HomeText::greeting(const QTime &time)
{
    // An invalid time has the hour -1 and so gets the morning greeting.
    const int hour = time.hour();
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour < 17)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString HomeText::dateLine(const QDate &date)
{
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return english.toString(date, QStringLiteral("ddd, d MMM yyyy"));
}

int HomeText::tileColumns(int width)
{
    // Four in one row on a 1024 x 768 screen (768 px of page), so Quick
    // Booking stays above the fold.
    if (width >= 740)
        return 4;
    return width >= 500 ? 2 : 1;
}

int HomeText::greetingPointSize(const QFont &font, const QString &text, int width)
{
    constexpr int largest = 24, smallest = 16;
    QFont f = font;
    // Tries 24, 23 and so on down to 17 and returns the first that fits; 16 is not measured, being
    // the answer either way.
    for (int size = largest; size > smallest; --size) {
        f.setPointSize(size);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return size;
    }
    return smallest;
}

int HomeText::doctorColumns(int width)
{
    // Integer division: 768 / 170 gives 4 columns, 300 / 170 gives 1 and is raised to 2, 1200 /
    // 170 gives 7 and is cut to 6.
    return std::clamp(width / 170, 2, 6);
}

QString HomeText::bookingPill(int count)
{
    // Only exactly 1 is singular, so 0 reads "0 bookings".
    return QString::number(count) + QStringLiteral(" booking") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString HomeText::noBookings(BookingFilter filter)
{
    return QStringLiteral("No bookings ") + bookingFilterLabel(filter).toLower();
}

QString HomeText::initial(const QString &doctorName)
{
    return doctorName.isEmpty() ? QStringLiteral("D") : doctorName.left(1).toUpper();
}
