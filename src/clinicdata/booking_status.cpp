/*
 * Maps the backend's booking texts to what the desk shows and offers, by exact and case-sensitive
 * comparison, so "PENDING" is treated as an unknown value and reaches the last return of a
 * function.
 */
#include "booking_status.h"

#include "material_glyphs.h"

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
        return MaterialIcons::Glyph::schedule;
    if (status == confirmed)
        return MaterialIcons::Glyph::checkCircleOutline;
    if (status == completed)
        return MaterialIcons::Glyph::checkCircle;
    if (status == cancelled)
        return MaterialIcons::Glyph::cancel;
    return MaterialIcons::Glyph::help;
}

// Completed and cancelled are final: both fall through to the empty list, so no step leads back to
// pending or confirmed.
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
    // A null QString is empty too, so a payment status that was never set reads the same as the
    // text "pending".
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
