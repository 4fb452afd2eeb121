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

/// Fee and paid cut to whole rupees (none is 0); clear when fee − paid is below 1.
struct Money {
    qint64 fee = 0;
    qint64 paid = 0;
    bool clear = true;
    /// "Fee ₹500 • Paid ₹499 • ".
    QString prefix() const;
    /// "Clear ✓" or "Due ₹1".
    QString state() const;
};
Money money(const BookingModel &b);

/// The detail pane's due: the list row's figure (fee and paid cut to whole
/// rupees, then the one from the other), "₹0" when clear. Fee 12500 and paid
/// 9999.5 owe "₹2501" in both places; fee 500 and paid 499.5 owe "₹1".
struct Due {
    QString text;
    bool owing = false;
};
Due due(const BookingModel &b);

} // namespace BookingRowText
