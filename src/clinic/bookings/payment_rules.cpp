#include "payment_rules.h"

#include "booking_status.h"

#include <cmath>

namespace PaymentRules
{

std::optional<QString> check(std::optional<double> amount, double fee, const QString &paymentStatus)
{
    if (!amount || !std::isfinite(*amount) || *amount < 0)
        return QStringLiteral("Enter 0 or more");
    const double paid = *amount;
    const QString feeText = QString::number(std::llround(fee));
    if (fee > 0 && paid > fee)
        return QStringLiteral("Cannot exceed fee ₹%1").arg(feeText);
    if (paymentStatus == BookingPaymentStatus::paid && fee > 0 && paid < fee)
        return QStringLiteral("Paid status needs full fee ₹%1").arg(feeText);
    if (paymentStatus == BookingPaymentStatus::pending && paid > 0)
        return QStringLiteral("Pending means ₹0 — use Partial/Paid");
    if (paymentStatus == BookingPaymentStatus::partial && (paid <= 0 || (fee > 0 && paid >= fee)))
        return QStringLiteral("Partial needs an amount between ₹1 and full fee");
    return std::nullopt;
}

} // namespace PaymentRules
