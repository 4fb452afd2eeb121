/*
 * Turns a booking period into the fixed English label of its chip; a value outside the enumerators
 * gives an empty string.
 */
#include "booking_filter.h"

QString bookingFilterLabel(BookingFilter filter)
{
    switch (filter) {
    case BookingFilter::today:
        return QStringLiteral("Today");
    case BookingFilter::tomorrow:
        return QStringLiteral("Tomorrow");
    case BookingFilter::thisWeek:
        return QStringLiteral("This Week");
    }
    return QString();
}
