/*
 * Reads a page of bookings all or nothing, because a list that silently lacked or doubled a row
 * would falsify what is counted from it.
 */
#include "paginated_bookings.h"

#include "json_read.h"
#include "read_answer.h"

std::optional<PaginatedBookings> PaginatedBookings::fromJson(const QJsonObject &answer, QString *error)
{
    PaginatedBookings page;
    if (!ReadAnswer::readRows(answer, QStringLiteral("bookings"), QStringLiteral("booking"), page.bookings, error))
        return std::nullopt;
    // Read leniently, so an odd total doesn't reject rows that were read.
    page.totalCount = Json::toInt(answer.value(QStringLiteral("total_count")));
    // 25 bookings repeated to 5,000 rows would be counted and summed 200 times over.
    if (ReadAnswer::repeatsId(page.bookings, [](const BookingModel &b) { return b.bookingId; })) {
        if (error)
            *error = QStringLiteral("a booking is listed twice");
        return std::nullopt;
    }
    return page;
}
