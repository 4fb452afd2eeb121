#pragma once

#include "booking_model.h"

#include <QList>
#include <QString>

#include <optional>

/// The four filters of the bookings list. The same criteria go to the
/// backend and are applied again to the loaded rows, which hides what local
/// changes and polled inserts brought in.
struct BookingFilters {
    /// "all", "pending", "pending_confirmed", "confirmed", "completed" or "cancelled".
    QString status = QStringLiteral("pending_confirmed");
    QString search;
    /// None or 0: every doctor.
    std::optional<int> doctorId;
    /// Year-month-day; none or empty: every date.
    std::optional<QString> date;

    /// What "status" the backend gets: "all" none, "pending_confirmed"
    /// "pending,confirmed", any other filter unchanged.
    std::optional<QString> serverStatus() const;

    /// Status, doctor, date, then the search: the lower-cased query inside
    /// the lower-cased patient name, mobile, booking code or doctor name.
    bool matches(const BookingModel &b) const;

    /// The matching bookings by slot number; those without one come last,
    /// equal numbers keep the list's order.
    QList<BookingModel> apply(const QList<BookingModel> &bookings) const;

    bool operator==(const BookingFilters &other) const = default;
};
