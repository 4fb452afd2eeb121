/*
 * Reads a page of slots or rejects it whole, checking the rows, the total and then repeated ids.
 */
#include "paginated_slots.h"

#include "clinic_json.h"
#include "read_answer.h"

std::optional<PaginatedSlots> PaginatedSlots::fromJson(const QJsonObject &answer, QString *error)
{
    PaginatedSlots page;
    if (!ReadAnswer::readRows(answer, QStringLiteral("slots"), QStringLiteral("slot"), page.slotList, error))
        return std::nullopt;
    // The text "12" rejects the page here, whereas a page of bookings reads it as 12.
    if (!ClinicJson::strictCount(answer, QStringLiteral("total_count"), page.totalCount, error))
        return std::nullopt;
    if (ReadAnswer::repeatsId(page.slotList, [](const SlotModel &s) { return s.slotId; })) {
        if (error)
            *error = QStringLiteral("a slot is listed twice");
        return std::nullopt;
    }
    return page;
}
