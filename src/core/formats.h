#pragma once

#include <QString>

/// Whole rupees with international digit groups: 1234567.89 -> "₹1,234,568",
/// -1234.5 -> "-₹1,235", -0.4 -> "₹0". Halves round away from zero.
/// An amount that is not a finite number shows as "₹0".
QString fmtMoney(double amount);

/// "2024-03-05" and "2024-03-05 14:20:00" -> "05/03/2024"; texts shorter
/// than 10 characters, or whose first 10 do not split into three parts at
/// "-", come back unchanged.
QString fmtDate(const QString &text);
