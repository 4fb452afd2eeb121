#include "paginated_slots.h"

#include "clinic_json.h"
#include "read_answer.h"

#include <QJsonArray>

std::optional<PaginatedSlots> PaginatedSlots::fromJson(const QJsonObject &answer, QString *error)
{
    PaginatedSlots page;
    const QJsonValue list = answer.value(QStringLiteral("slots"));
    if (list.isArray()) {
        const QJsonArray items = list.toArray();
        page.slotList.reserve(items.size());
        for (const QJsonValue &item : items) {
            if (!item.isObject()) {
                if (error)
                    *error = QStringLiteral("a slot entry is not an object");
                return std::nullopt;
            }
            auto slot = SlotModel::fromJson(item.toObject(), error);
            if (!slot)
                return std::nullopt;
            page.slotList.append(*slot);
        }
    } else if (!list.isUndefined() && !list.isNull()) {
        if (error)
            *error = QStringLiteral("\"slots\" is not a list");
        return std::nullopt;
    }
    if (!ClinicJson::strictCount(answer, QStringLiteral("total_count"), page.totalCount, error))
        return std::nullopt;
    if (ReadAnswer::repeatsId(page.slotList, [](const SlotModel &s) { return s.slotId; })) {
        if (error)
            *error = QStringLiteral("a slot is listed twice");
        return std::nullopt;
    }
    return page;
}
