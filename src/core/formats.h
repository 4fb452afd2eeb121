#pragma once

#include <QString>

#include <QtGlobal>

/// An amount in whole paise: the double's nearest paisa, so a sum such as
/// 663.16 + 593.81 + 315.53 (1572.4999… as a double) is 157250 paise.
/// Not a finite number, or beyond what a report can hold, gives 0.
qint64 toPaise(double amount);

/// The amount in whole rupees as `fmtMoney` shows it, rounded once, halves
/// away from zero: 1.499 -> 1, 1572.50 -> 1573, -2.5 -> -3. A sum of shown
/// amounts adds these, so a footer equals the rows above it.
qint64 wholeRupees(double amount);
/// Whole rupees with international digit groups: 1234568 -> "₹1,234,568", -3 -> "-₹3".
QString fmtRupees(qint64 rupees);

/// Whole rupees with international digit groups, the amount rounded once
/// (`wholeRupees`): 1234567.89 -> "₹1,234,568", 1572.50 -> "₹1,573",
/// 1.499 -> "₹1", -1234.5 -> "-₹1,235", -0.4 -> "₹0". An amount that is not
/// a finite number shows as "₹0".
QString fmtMoney(double amount);

/// Rupees and paise with digit groups: 157250 -> "₹1,572.50", -10000 -> "-₹100.00".
QString fmtPaise(qint64 paise);
inline QString fmtMoneyPaise(double amount)
{
    return fmtPaise(toPaise(amount));
}

/// An amount as the clerk typed it and reads it back: rupees with digit
/// groups, and the paise whenever the amount has them. Fees, payments, dues,
/// bounds in messages and the questions that quote an amount use it.
///   35050 -> "₹350.50", 60 -> "₹0.60", 100000 -> "₹1,000",
///   -123450 -> "-₹1,234.50", 55384685 -> "₹553,846.85"
QString fmtAmountPaise(qint64 paise);
inline QString fmtAmount(double amount)
{
    return fmtAmountPaise(toPaise(amount));
}
/// The same digits without the rupee sign, as a money field is filled again
/// (the field's rule reads them back): 35050 -> "350.50", 100000 -> "1,000".
QString amountDigits(qint64 paise);

/// Paise as a plain number a spreadsheet sums: 150000 -> "1500.00", -5 -> "-0.05".
QString plainPaise(qint64 paise);

/// "2024-03-05" and "2024-03-05 14:20:00" -> "05/03/2024"; texts shorter
/// than 10 characters, or whose first 10 do not split into three parts at
/// "-", come back unchanged.
QString fmtDate(const QString &text);
