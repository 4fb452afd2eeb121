#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The checks and suggestions of the doctor form, free of widgets.
namespace DoctorFormRules
{

/// The specializations offered, in the order shown.
const QStringList &specializations();

/// The offered specializations containing the typed text, case aside and
/// untrimmed; all of them for an empty text. "derm" -> {"Dermatologist"}
QStringList suggestions(const QString &typed);

/// "Name is required" for a name of blanks.
std::optional<QString> nameProblem(const QString &name);

/// An empty number is fine; otherwise 10 to 15 digits, other characters
/// aside: "98765 43210" and "+91 98765 43210" pass, "12345" does not.
std::optional<QString> mobileProblem(const QString &mobile);

/// The fee typed by the application's one money rule (money_input.h), or
/// its message under the field. An empty field is 0; at most two decimals,
/// so it reads back from the backend as it was typed: "500", "250.5", ".5",
/// "1,000" and "₹500" pass; "abc", "-5", "1.234", "1e3" do not.
struct Fee {
    double value = 0;
    std::optional<QString> problem;
};
Fee parseFee(const QString &text);

/// A fee as the form shows it again: 500 -> "500", 250.5 -> "250.5".
QString feeFieldText(double fee);

/// A fee beside a doctor's name: 500 -> "₹500", 250.5 -> "₹250.50".
QString feeLabel(double fee);

} // namespace DoctorFormRules
