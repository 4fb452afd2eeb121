#include "booking_status_look.h"

#include "app_theme.h"
#include "booking_status.h"

namespace BookingStatus
{

QColor color(const QString &status)
{
    if (status == pending)
        return AppTheme::current().bookingPending;
    if (status == confirmed)
        return AppTheme::current().bookingConfirmed;
    if (status == completed)
        return AppTheme::current().bookingCompleted;
    if (status == cancelled)
        return AppTheme::current().bookingCancelled;
    return AppTheme::current().bookingOther;
}

} // namespace BookingStatus
