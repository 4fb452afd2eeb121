#pragma once

#include "booking_filters.h"
#include "booking_model.h"

#include <QList>
#include <QSet>

/// What one answer of the new-booking poll does to the list, as a pure
/// function of the list, the answer and the ids the poll already knew.
///
/// The poll asks for the 20 newest pending bookings of every doctor and
/// date. Only ids never seen before in the session are new (an older pending
/// booking that slides into the newest 20 when a newer one is confirmed was
/// seen long ago, and is no news); when
/// there are none, nothing changes (a status that differs waits for the next
/// tick that brings a new id). Otherwise each new booking missing from the
/// list goes to the top (so the answer's last new booking ends up first),
/// and a listed booking whose status differs takes the polled copy, unless
/// it was changed here after the tick was sent.
struct BookingPollMerge {
    QList<BookingModel> bookings;
    /// The ids the poll knows after this answer: those it knew and all of the answer's.
    QSet<int> knownIds;
    /// The new ids: the alert sounds when there is one.
    QSet<int> newIds;
    /// Inserted bookings that the active filters show; only these raise the total.
    int insertedMatching = 0;
    int inserted = 0;
    bool changed = false;

    static BookingPollMerge merge(const QList<BookingModel> &current, const QList<BookingModel> &polled,
        const QSet<int> &knownIds, const BookingFilters &filters, const QSet<int> &changedLocally = {});
};
