#include "payment_rules.h"

#include "booking_status.h"
#include "json_read.h"

#include <QRegularExpression>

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

namespace
{

/// The amount a clerk typed, as plain digits: "₹ 1,50,000.50" -> "150000.50".
/// Commas only between digit groups (the last one of three digits, Indian
/// or Western grouping), so "1,00" or "1,,000" stay unread.
std::optional<QString> plainAmountText(QString t)
{
    t = t.trimmed();
    if (t.startsWith(QChar(0x20B9)))
        t = t.mid(1).trimmed();
    if (!t.contains(QLatin1Char(',')))
        return t;
    static const QRegularExpression grouped(
        QStringLiteral("^(?:\\d{1,3}(?:,\\d{3})+|\\d{1,2}(?:,\\d{2})*,\\d{3})(?:\\.\\d+)?$"));
    if (!grouped.match(t).hasMatch())
        return std::nullopt;
    return t.remove(QLatin1Char(','));
}

} // namespace

std::optional<double> formPaidAmount(const QString &text, bool *refused)
{
    *refused = false;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> plain = plainAmountText(text);
    bool ok = false;
    // toDouble reads "nan" and "inf" too: those are numbers the backend must never get.
    const double d = plain ? plain->toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(d) || d < 0 || d > Json::kAmountLimit) {
        *refused = true;
        return std::nullopt;
    }
    return d;
}

QString formPaidProblem(const QString &text)
{
    const std::optional<QString> plain = plainAmountText(text);
    bool ok = false;
    const double d = plain ? plain->toDouble(&ok) : 0.0;
    if (ok && std::isfinite(d) && d < 0)
        return QStringLiteral("Enter a paid amount of 0 or more");
    return QStringLiteral("Enter the paid amount as a number, such as 500 or 1,000");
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
