/*
 * Decides which bookings the list shows: serverStatus() puts the status filter into the backend's
 * form, matches() tests one row against all the filters, and apply() keeps the matching rows and
 * sorts them.
 */
#include "booking_filters.h"

#include "booking_status.h"

#include <algorithm>

std::optional<QString> BookingFilters::serverStatus() const
{
    if (status == QLatin1String("all"))
        return std::nullopt;
    if (status == QLatin1String("pending_confirmed"))
        return QStringLiteral("pending,confirmed");
    return status;
}

bool BookingFilters::matches(const BookingModel &b) const
{
    // The combined filter is no status a booking itself carries, so it is handled before the plain
    // comparison, which would reject every row.
    if (status == QLatin1String("pending_confirmed")) {
        if (b.status != BookingStatus::pending && b.status != BookingStatus::confirmed)
            return false;
    } else if (status != QLatin1String("all") && b.status != status) {
        return false;
    }
    if (doctorId && *doctorId > 0 && b.doctorId != *doctorId)
        return false;
    if (date && !date->isEmpty() && b.bookingDate != *date)
        return false;
    if (!search.isEmpty()) {
        const QString q = search.toLower();
        const bool found = b.patientName.toLower().contains(q) || b.patientMobile.toLower().contains(q)
            || (b.bookingCode && b.bookingCode->toLower().contains(q)) || b.doctorName.toLower().contains(q);
        if (!found)
            return false;
    }
    return true;
}

QList<BookingModel> BookingFilters::apply(const QList<BookingModel> &bookings) const
{
    QList<BookingModel> out;
    for (const BookingModel &b : bookings) {
        if (matches(b))
            out.append(b);
    }
    std::stable_sort(out.begin(), out.end(), [](const BookingModel &a, const BookingModel &b) {
        // If a number is missing, a numbered row goes before an unnumbered one and two unnumbered
        // rows tie: slots none, 3, 1 become 1, 3, none.
        if (!a.slotNumber || !b.slotNumber)
            return a.slotNumber.has_value() && !b.slotNumber.has_value();
        return *a.slotNumber < *b.slotNumber;
    });
    return out;
}
