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

/// The detail pane's due: "₹" and the due cut to whole rupees when above 0,
/// else "₹0"; red (`owing`) whenever the real due is above 0, so 0.5 shows "₹0" in red.
struct Due {
    QString text;
    bool owing = false;
};
Due due(const BookingModel &b);

} // namespace BookingRowText
