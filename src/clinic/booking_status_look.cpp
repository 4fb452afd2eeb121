/*
 * Sorts a status into one of five theme roles by exact, case-sensitive comparison, so "Pending"
 * lands in the fallback; colours and style sheets both start from that role and cannot drift
 * apart.
 */
#include "booking_status_look.h"

#include "app_theme.h"
#include "booking_status.h"

namespace BookingStatus
{

QString role(const QString &status)
{
    if (status == pending)
        return QStringLiteral("bookingPending");
    if (status == confirmed)
        return QStringLiteral("bookingConfirmed");
    if (status == completed)
        return QStringLiteral("bookingCompleted");
    if (status == cancelled)
        return QStringLiteral("bookingCancelled");
    return QStringLiteral("bookingOther");
}

QColor color(const QString &status)
{
    return AppTheme::role(AppTheme::current(), role(status));
}

} // namespace BookingStatus
