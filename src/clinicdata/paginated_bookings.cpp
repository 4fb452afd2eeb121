#include "paginated_bookings.h"

#include "json_read.h"
#include "read_answer.h"

#include <QJsonArray>

std::optional<PaginatedBookings> PaginatedBookings::fromJson(const QJsonObject &answer, QString *error)
{
    PaginatedBookings page;
    const QJsonValue list = answer.value(QStringLiteral("bookings"));
    if (list.isArray()) {
        const QJsonArray items = list.toArray();
        page.bookings.reserve(items.size());
        for (const QJsonValue &item : items) {
            if (!item.isObject()) {
                if (error)
                    *error = QStringLiteral("a booking entry is not an object");
                return std::nullopt;
            }
            auto booking = BookingModel::fromJson(item.toObject(), error);
            if (!booking)
                return std::nullopt;
            page.bookings.append(*booking);
        }
    } else if (!list.isUndefined() && !list.isNull()) {
        if (error)
            *error = QStringLiteral("\"bookings\" is not a list");
        return std::nullopt;
    }
    page.totalCount = Json::toInt(answer.value(QStringLiteral("total_count")));
    // 25 bookings repeated to 5,000 rows would be counted and summed 200 times over.
    if (ReadAnswer::repeatsId(page.bookings, [](const BookingModel &b) { return b.bookingId; })) {
        if (error)
            *error = QStringLiteral("a booking is listed twice");
        return std::nullopt;
    }
    return page;
}
