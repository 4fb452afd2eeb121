#pragma once

#include "booking_model.h"

#include <QString>

/// The texts of a booking in the list and the detail pane.
namespace BookingRowText
{

/// The trimmed time cut to five characters when it has at least five:
/// "09:30:00" -> "09:30", " 9:30 " -> "9:30"; none or blank -> "".
QString shortTime(const std::optional<QString> &time);

/// "<mobile> • Dr. <doctor>".
QString contactLine(const BookingModel &b);

/// The date as day/month/year, the short time, "Slot #<n>" and the booking
/// code, those present joined by " • ".
QString scheduleLine(const BookingModel &b);

/// Fee, paid and due in paise (none is 0), as the reports work them; clear
/// when nothing is owed.
struct Money {
    qint64 feePaise = 0;
    qint64 paidPaise = 0;
    qint64 duePaise = 0;
    bool clear = true;
    /// "Fee ₹500.60 • Paid ₹500 • ".
    QString prefix() const;
    /// "Paid ₹500 • ": the line where the fee does not fit beside the state
    /// (the fee is in the detail pane).
    QString paidPrefix() const;
    /// "Clear ✓" or "Due ₹0.60".
    QString state() const;
};
Money money(const BookingModel &b);

/// The detail pane's due: the list row's figure, "₹0" when clear. Fee
/// 500.60 and paid 500 owe "₹0.60" in both places and in the Due List.
struct Due {
    QString text;
    bool owing = false;
};
Due due(const BookingModel &b);

} // namespace BookingRowText
