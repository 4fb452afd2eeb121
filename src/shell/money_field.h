#pragma once

#include "money_input.h"

class QLineEdit;

/// The field side of the one money rule (money_input.h): a field that takes
/// what may become an amount and nothing else, and reads its text by the rule.
namespace MoneyField
{

/// Lets `field` hold only what may still become an amount ("₹", digits,
/// digit-group commas, two decimals), with the number keyboard, and marks it
/// a money field (the property "moneyField").
void install(QLineEdit *field);

/// The field's text by the rule.
MoneyInput::Reading read(const QLineEdit *field, const QString &what = QStringLiteral("amount"));

} // namespace MoneyField
