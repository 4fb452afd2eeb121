/*
 * Folds a polled page into a copy of the loaded list. merge() has news() pick the new pending ids
 * against the old mark before raised() moves it, then inserts those rows and replaces listed ones
 * whose status differs.
 */
#include "booking_poll_merge.h"

#include "booking_status.h"

QSet<int> BookingPollMerge::news(const QList<BookingModel> &page, std::optional<int> highestSeen)
{
    QSet<int> ids;
    // The first read of the session is the list as it stands: nothing in it is news.
    if (!highestSeen)
        return ids;
    for (const BookingModel &b : page) {
        if (b.status == BookingStatus::pending && b.bookingId > *highestSeen)
            ids.insert(b.bookingId);
    }
    return ids;
}

std::optional<int> BookingPollMerge::raised(std::optional<int> highestSeen, const QList<BookingModel> &page)
{
    for (const BookingModel &b : page) {
        if (!highestSeen || b.bookingId > *highestSeen)
            highestSeen = b.bookingId;
    }
    return highestSeen;
}

BookingPollMerge BookingPollMerge::merge(const QList<BookingModel> &current, const QList<BookingModel> &polled,
    std::optional<int> highestSeen, const BookingFilters &filters, const QSet<int> &changedLocally)
{
    BookingPollMerge out;
    out.bookings = current;
    out.newIds = news(polled, highestSeen);
    out.highestSeen = raised(highestSeen, polled);
    // Without news the list stays as it is, even where a status differs; only the mark may have
    // risen.
    if (out.newIds.isEmpty())
        return out;
    for (const BookingModel &b : polled) {
        const auto listed = std::find_if(out.bookings.begin(), out.bookings.end(),
            [&b](const BookingModel &x) { return x.bookingId == b.bookingId; });
        if (listed == out.bookings.end()) {
            // With the mark at 10, an unlisted confirmed 11 beside a pending 12 is skipped, and
            // once the mark is 12 it can't become news.
            if (!out.newIds.contains(b.bookingId))
                continue;
            // Each insert goes to the front, so new ids polled as 12, 11 end up as 11, 12.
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
