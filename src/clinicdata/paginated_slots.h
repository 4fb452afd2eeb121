#pragma once

#include "slot_model.h"

#include <QJsonObject>
#include <QList>

#include <optional>

/// One page of a doctor's slots as "/slots.php" answers it.
struct PaginatedSlots {
    /// In the order of the answer ("slots" is a keyword of Qt).
    QList<SlotModel> slotList;
    /// How many slots the server holds for the whole request.
    int totalCount = 0;

    /// "slots" and "total_count" missing or null read as an empty page and
    /// 0; "success" is not read. A "slots" that is not a list, an entry that
    /// is not an object or unreadable, or a "total_count" that is not a JSON
    /// integer ("12" included), or a slot listed twice, gives none and an
    /// `error` text.
    static std::optional<PaginatedSlots> fromJson(const QJsonObject &answer, QString *error = nullptr);
};
