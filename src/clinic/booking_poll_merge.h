#pragma once

#include "booking_filters.h"
#include "booking_model.h"

#include <QList>
#include <QSet>

#include <optional>

/// What one answer of the new-booking poll does to the list, as a pure
/// function of the list, the answer and the highest booking id the session
/// has seen.
///
/// Booking ids grow with creation, so a pending booking is news only when
/// its id is above every id seen before: the poll asks for the 20 newest
/// pending bookings, and an older one slides into that window whenever a
/// newer one is confirmed or cancelled, however many pages the list holds.
/// Such an older booking is left where it is (a later page brings it) and
/// never touches the total. When nothing is new, nothing changes (a status
/// that differs waits for the next tick that brings news). Otherwise each
/// new booking missing from the list goes to the top (so the answer's last
/// new booking ends up first), and a listed booking whose status differs
/// takes the polled copy, unless it was changed here after the tick was sent.
struct BookingPollMerge {
    QList<BookingModel> bookings;
    /// The highest id seen once this answer is read: the one before, or the answer's highest.
    std::optional<int> highestSeen;
    /// The new ids: the alert sounds when there is one.
    QSet<int> newIds;
    /// Inserted bookings that the active filters show; only these raise the total.
    int insertedMatching = 0;
    int inserted = 0;
    bool changed = false;

    /// The pending bookings of `page` above `highestSeen`; none before anything was seen.
    static QSet<int> news(const QList<BookingModel> &page, std::optional<int> highestSeen);
    /// `highestSeen` raised to the highest id of `page`.
    static std::optional<int> raised(std::optional<int> highestSeen, const QList<BookingModel> &page);

    static BookingPollMerge merge(const QList<BookingModel> &current, const QList<BookingModel> &polled,
        std::optional<int> highestSeen, const BookingFilters &filters, const QSet<int> &changedLocally = {});
};
