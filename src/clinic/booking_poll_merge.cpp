#include "booking_poll_merge.h"

BookingPollMerge BookingPollMerge::merge(const QList<BookingModel> &current, const QList<BookingModel> &polled,
    const QSet<int> &knownIds, const BookingFilters &filters, const QSet<int> &changedLocally)
{
    BookingPollMerge out;
    out.bookings = current;
    out.knownIds = knownIds;
    for (const BookingModel &b : polled) {
        if (!knownIds.contains(b.bookingId))
            out.newIds.insert(b.bookingId);
        out.knownIds.insert(b.bookingId);
    }
    if (out.newIds.isEmpty())
        return out;
    for (const BookingModel &b : polled) {
        const auto listed = std::find_if(out.bookings.begin(), out.bookings.end(),
            [&b](const BookingModel &x) { return x.bookingId == b.bookingId; });
        if (listed == out.bookings.end()) {
            if (!out.newIds.contains(b.bookingId))
                continue;
            out.bookings.prepend(b);
            ++out.inserted;
            if (filters.matches(b))
                ++out.insertedMatching;
            out.changed = true;
        } else if (listed->status != b.status && !changedLocally.contains(b.bookingId)) {
            *listed = b;
            out.changed = true;
        }
    }
    return out;
}
