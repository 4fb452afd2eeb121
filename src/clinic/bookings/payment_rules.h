#pragma once

#include <QString>

#include <optional>

/// The rules a payment must pass before it is sent; the amount is typed by
/// the application's one money rule (money_input.h). Amounts are compared exactly, to the paisa: a fee of
/// 350.50 saved as 350.50 is the full fee, and 351 is more than it.
namespace PaymentRules
{

/// The first rule the payment breaks, as its message, or none:
///   1. no readable amount of 0 or more: "Enter 0 or more"
///   2. more than a fee above 0: "Cannot exceed fee ₹<fee>"
///   3. "paid" below a fee above 0: "Paid status needs full fee ₹<fee>"
///   4. "pending" with an amount above 0: "Pending means ₹0 — use Partial/Paid"
///   5. "partial" with 0, or with the whole fee or more: "Partial needs an amount between ₹1 and full fee"
/// <fee> is the fee as `fmtAmount` shows it: "Cannot exceed fee ₹350.50".
std::optional<QString> check(std::optional<double> amount, double fee, const QString &paymentStatus);

} // namespace PaymentRules
