#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// The answer of a bulk date move, read tolerantly: the backend has already
/// moved what it could, so no odd entry may hide that from the desk.
struct BulkMoveAnswer {
    struct Failed {
        int bookingId = 0;
        QString reason;
    };

    bool success = false;
    std::optional<QString> message;
    /// The ids of "moved_ids" above 0 (integers or their texts).
    QSet<int> movedIds;
    /// Entries of "failed_ids": an object with "booking_id" and "reason"
    /// ("skipped" when none), or a bare id. Other kinds are left out.
    QList<Failed> failed;

    static BulkMoveAnswer fromJson(const QJsonObject &answer);

    enum class Outcome { moved, partial, nothingMoved };
    /// Nothing counts as a failure while anything moved; a success without
    /// moved ids and without failed entries is the backend's word for done.
    ///   moved 2, failed 1 -> partial; moved 0, failed 1 -> nothingMoved;
    ///   moved 0, failed 0 -> moved; moved 3, failed 0 -> moved
    Outcome outcome() const;

    /// The ids of the failed entries above 0, in order: ticked again after a partial move.
    QList<int> failedIds() const;
    /// "#13: Slot full, #14: skipped".
    QString failedDetails() const;
    /// "2 moved, 1 skipped (#13: Slot full)".
    QString summary() const;
    /// Nothing moved is an answer of its own, not a failure:
    /// "Nothing moved: 1 skipped (#13: Slot full)".
    QString nothingMovedText() const;
};
