/*
 * Tests one payment against the fee and the chosen status, stopping at the first rule it breaks.
 */
#include "payment_rules.h"

#include "booking_status.h"
#include "formats.h"

#include <cmath>

namespace PaymentRules
{

std::optional<QString> check(std::optional<double> amount, double fee, const QString &paymentStatus)
{
    // Infinity and NaN are turned away before the conversion to whole paise; NaN would slip past
    // the test for negatives.
    if (!amount || !std::isfinite(*amount) || *amount < 0)
        return QStringLiteral("Enter 0 or more");
    // Compared in whole paise, the amounts as typed and as stored.
    const qint64 paid = toPaise(*amount);
    const qint64 feePaise = toPaise(fee);
    // A fee of 0 means there is no limit to compare with.
    if (feePaise > 0 && paid > feePaise)
        return QStringLiteral("Cannot exceed fee ") + fmtAmountPaise(feePaise);
    if (paymentStatus == BookingPaymentStatus::paid && feePaise > 0 && paid < feePaise)
        return QStringLiteral("Paid status needs full fee ") + fmtAmountPaise(feePaise);
    if (paymentStatus == BookingPaymentStatus::pending && paid > 0)
        return QStringLiteral("Pending means ₹0 — use Partial/Paid");
    // With a fee of 350.50, 350.49 passes and 350.50 is refused; without a fee, anything above 0
    // passes.
    if (paymentStatus == BookingPaymentStatus::partial && (paid <= 0 || (feePaise > 0 && paid >= feePaise)))
        return QStringLiteral("Partial needs an amount between ₹1 and full fee");
    return std::nullopt;
}

} // namespace PaymentRules
