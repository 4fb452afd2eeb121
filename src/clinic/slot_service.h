#pragma once

#include "future.h"
#include "paginated_slots.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class ApiService;

/// Which of a doctor's slots to list: the expired ones, one date, or an
/// inclusive range of dates.
struct SlotQuery {
    /// Year-month-day; sent as null when neither date is given.
    std::optional<QString> date;
    std::optional<QString> dateTo;
    /// Wins over the dates: "expired": 1 and no date key.
    bool expired = false;
    int offset = 0;
};

/// The client of the three slot endpoints. It keeps no state: every view
/// makes its own and keeps the records itself.
class SlotService final
{
public:
    static constexpr int kPageSize = 200;

    SlotService();

    /// The text of a failure to read a page.
    static QString unreadableAnswer();

    /// POST "/slots.php". A refusal fails with its message; an answer without
    /// "slots" (unless it says "success": true), an unreadable page or one
    /// that cannot be true (see `ReadAnswer::pageContradicts`) fails with
    /// `unreadableAnswer()`.
    Future<PaginatedSlots> getSlots(int doctorId, int pharmacyId, const SlotQuery &query = {}) const;

    /// POST "/add_slots.php". The answer comes back unchanged when "success"
    /// is true; false fails with its "message", else "Failed to add slots";
    /// anything else fails as of unknown outcome.
    Future<QJsonObject> addSlots(int doctorId, int pharmacyId, const QString &slotDate, int slotDurationMinutes,
        const QString &startTime, const QString &endTime) const;

    /// POST "/delete_slots.php"; fails as `addSlots` does, else "Failed to delete slots".
    Future<QJsonObject> deleteSlots(int doctorId, int pharmacyId, const QList<int> &slotIds) const;

private:
    ApiService &_api;
};
