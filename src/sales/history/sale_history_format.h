#pragma once

#include <QColor>
#include <QString>

/// The texts and colours the bill history, its detail dialog and its export
/// share, as pure functions.
namespace SaleHistoryFormat {

/// A bill's sale date as day/month/year when it reads as a date or a date and
/// time; otherwise the text itself when shorter than 10 characters, else its
/// first 10 characters.
///   "2024-03-05 14:20:00" -> "05/03/2024", "2024-03-05T14:20:00Z" -> "05/03/2024",
///   "yesterday" -> "yesterday", "sometime in March" -> "sometime i", "2024-02-30" -> "2024-02-30"
QString billDate(const QString &saleDate);

/// "Cash", "UPI", "Card", "Credit" (compared lower-cased), any other method as
/// it is, and "—" for an empty one.
QString paymentLabel(const QString &method);
/// Green, blue, teal and amber for the four methods, grey for any other.
QColor paymentColor(const QString &method);

/// "₹" and the whole rupees, halves away from zero, without digit groups:
///   1499.5 -> "₹1500", 12345.4 -> "₹12345"
QString wholeRupees(double amount);
/// "₹" and two decimals: 12.5 -> "₹12.50".
QString rupees2(double amount);

/// A due amount this small is a rounding rest, not money owed.
inline constexpr double kDueEpsilon = 0.005;
/// Whether a bill row shows its due in amber: above the rounding rest and not cancelled.
bool showsDue(double dueAmount, bool cancelled);

} // namespace SaleHistoryFormat
