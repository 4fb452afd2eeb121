#pragma once

#include <QString>

#include <optional>

/// The rules a payment must pass before it is sent, and the reading of a
/// typed amount. Amounts are compared exactly: a fee of 350.50 saved as
/// 350.50 is the full fee; only the messages show whole rupees.
namespace PaymentRules
{

/// A typed amount: a finite number of 0 or more, blanks around it allowed.
///   "350.50" -> 350.5, " 0 " -> 0, "-100", "nan", "inf", "", "12a" -> none
std::optional<double> parseAmount(const QString &text);

/// The booking form's paid amount, which may stay empty. Empty sends none.
/// A leading "₹" and digit groups are read as the number they show; any
/// other text is refused (`refused` true) rather than sent as 0, and so are
/// a negative and a non-finite number, so "-100", "nan" and "inf" never go out.
///   "" -> none, "200" -> 200, "1,000" -> 1000, "₹ 1,50,000.50" -> 150000.5,
///   "12a" -> refused, "1,00" -> refused, "-100" -> refused, "inf" -> refused
std::optional<double> formPaidAmount(const QString &text, bool *refused);
/// The words under the field for a refused `text`.
QString formPaidProblem(const QString &text);

/// The text a field starts with: the amount as it is, without a needless
/// fraction. 250 -> "250", 350.5 -> "350.5", 249.6 -> "249.6"; none -> "".
QString amountFieldText(std::optional<double> amount);

/// The first rule the payment breaks, as its message, or none:
///   1. no readable amount of 0 or more: "Enter 0 or more"
///   2. more than a fee above 0: "Cannot exceed fee ₹<fee>"
///   3. "paid" below a fee above 0: "Paid status needs full fee ₹<fee>"
///   4. "pending" with an amount above 0: "Pending means ₹0 — use Partial/Paid"
///   5. "partial" with 0, or with the whole fee or more: "Partial needs an amount between ₹1 and full fee"
/// <fee> is the fee rounded to whole rupees.
std::optional<QString> check(std::optional<double> amount, double fee, const QString &paymentStatus);

} // namespace PaymentRules
