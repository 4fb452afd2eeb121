#pragma once

#include "booking_model.h"

#include <QJsonObject>
#include <QList>

#include <optional>

/// One page of bookings as "/bookings.php" answers it.
struct PaginatedBookings {
    /// In the order of the answer.
    QList<BookingModel> bookings;
    /// How many bookings match the request on the server.
    int totalCount = 0;

    /// "bookings" missing or null is an empty page; "total_count" is lenient
    /// ("12" -> 12, missing -> 0). "success" is not read. A "bookings" that
    /// is not a list, an entry that is not an object or an unreadable
    /// booking, or a booking listed twice, gives none and an `error` text.
    static std::optional<PaginatedBookings> fromJson(const QJsonObject &answer, QString *error = nullptr);
};
