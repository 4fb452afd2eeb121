#pragma once

#include <QString>

#include <optional>

/// How a clerk types an amount of money, one rule for every money field of
/// the application: blanks around it, an optional leading "₹", digit groups
/// in either style ("1,000", "1,50,000", "15,00,000.50"), at most two
/// decimals, and 0 or more.
///   "500" -> 500, " ₹ 1,50,000.50 " -> 150000.5, ".5" -> 0.5, "" -> empty
///   "12a", "1,00", "1,,000", "1e3", "nan" -> not a number; "-100" -> below 0;
///   "10.255" -> more than two decimals
namespace MoneyInput
{

struct Reading {
    /// The amount; none when the text is empty or refused.
    std::optional<double> value;
    /// The words under the field when the text is refused.
    std::optional<QString> problem;
    bool empty = false;

    bool refused() const { return problem.has_value(); }
};

/// `what` names the amount in the message, as in "Enter the paid amount as
/// a number, such as 500 or 1,000".
Reading read(const QString &text, const QString &what = QStringLiteral("amount"));

/// What a field may hold while the clerk is still typing toward an amount:
/// the characters of the rule in their places ("₹", a minus sign that the
/// rule will refuse with its own words, digits, commas, one point and two
/// decimals at most). "₹1,0" may still become an amount; "12a" never.
bool mayBecomeAmount(const QString &text);

/// An amount as a field shows it again, the digits of `fmtAmount`:
/// 250 -> "250", 350.5 -> "350.50", 1500 -> "1,500".
QString fieldText(double amount);

} // namespace MoneyInput
