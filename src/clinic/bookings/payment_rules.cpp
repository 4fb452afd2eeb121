#include "payment_rules.h"

#include "booking_status.h"
#include "json_read.h"

#include <cmath>

namespace PaymentRules
{

std::optional<double> parseAmount(const QString &text)
{
    const std::optional<double> value = Json::parseDoubleText(text.trimmed());
    if (!value || !std::isfinite(*value) || *value < 0 || *value > Json::kAmountLimit)
        return std::nullopt;
    return value;
}

std::optional<double> formPaidAmount(const QString &text, bool *refused)
{
    *refused = false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // toDouble reads "nan" and "inf" too: those are numbers the backend must never get.
    const double d = t.toDouble(&ok);
    if (!ok)
        return 0.0;
    if (!std::isfinite(d) || d < 0 || d > Json::kAmountLimit) {
        *refused = true;
        return std::nullopt;
    }
    return d;
}

QString amountFieldText(std::optional<double> amount)
{
    if (!amount || !std::isfinite(*amount))
        return QString();
    QString text = QString::number(*amount, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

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
