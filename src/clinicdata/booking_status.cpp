#include "booking_status.h"

namespace BookingStatus
{

QString label(const QString &status)
{
    if (status == pending)
        return QStringLiteral("Pending");
    if (status == confirmed)
        return QStringLiteral("Confirmed");
    if (status == completed)
        return QStringLiteral("Completed");
    if (status == cancelled)
        return QStringLiteral("Cancelled");
    return status;
}

char32_t glyph(const QString &status)
{
    if (status == pending)
        return 0xe8b5; // schedule
    if (status == confirmed)
        return 0xe92d; // check_circle_outline
    if (status == completed)
        return 0xe86c; // check_circle
    if (status == cancelled)
        return 0xe5c9; // cancel
    return 0xe887; // help
}

QStringList nextStatuses(const QString &status)
{
    if (status == pending)
        return { confirmed, cancelled };
    if (status == confirmed)
        return { completed, cancelled };
    return {};
}

} // namespace BookingStatus

namespace BookingPaymentStatus
{

QString label(const QString &paymentStatus)
{
    if (paymentStatus.isEmpty() || paymentStatus == pending)
        return QStringLiteral("Pending");
    if (paymentStatus == partial)
        return QStringLiteral("Partial");
    if (paymentStatus == paid)
        return QStringLiteral("Paid");
    return paymentStatus;
}

} // namespace BookingPaymentStatus

namespace BookingSource
{

QStringList all()
{
    return { manual, qr, app, online, self };
}

} // namespace BookingSource
