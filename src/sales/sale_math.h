#pragma once

#include "sale_totals.h"

#include <QString>

#include <optional>

/// The text written into an MRP field: whole numbers without a fraction,
/// others with at most four decimals and no trailing zeros:
///   120.0 -> "120", 12.5 -> "12.5", 10/3 -> "3.3333", 12.00004 -> "12"
QString _numStr(double x);

/// A decimal typed into a field: trimmed, finite; none when empty or not a number.
std::optional<double> parseAmountText(const QString &text);

/// What the bill records as paid, the Paid field read by the money rule
/// (money_input.h). An empty or unreadable Paid field means the
/// whole total was paid, except on credit, where it means nothing was paid
/// and the whole total stays due.
double effectivePaid(const QString &paidText, const QString &paymentMethod, double total);
