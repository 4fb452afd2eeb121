/*
 * Turns booking calls into requests to the backend: one GET for lists and a POST with a JSON body
 * for each change. `getBookingsAnswer` returns the raw list answer, and `getBookings` adds the
 * checks and the parsing on top of it. Answers to changes pass through unjudged, so callers must
 * read "success" themselves.
 */
#include "booking_service.h"

#include "api_service.h"
#include "read_answer.h"

BookingService::BookingService()
    : _api(ApiService::instance())
{
}

// Also serves as a marker: `BookingProvider` compares messages with this text to recognise an
// unreadable page, so both sides must take it from here.
QString BookingService::unreadableAnswer()
{
    return QStringLiteral("Invalid booking data from server");
}

// The pharmacy, limit and offset always go out; a default query sends limit 200 and offset 0 and
// no criteria.
Future<QJsonObject> BookingService::getBookingsAnswer(int pharmacyId, const BookingQuery &query) const
{
    QueryParams params;
    params.add(QStringLiteral("pharmacy_id"), pharmacyId);
    params.add(QStringLiteral("limit"), query.limit);
    params.add(QStringLiteral("offset"), query.offset);
    if (query.status && *query.status != QLatin1String("all"))
        params.add(QStringLiteral("status"), *query.status);
    if (query.search && !query.search->isEmpty())
        params.add(QStringLiteral("search"), *query.search);
    if (query.date && !query.date->isEmpty())
        params.add(QStringLiteral("date"), *query.date);
    if (query.doctorId && *query.doctorId > 0)
        params.add(QStringLiteral("doctor_id"), *query.doctorId);
    if (query.patientId && *query.patientId > 0)
        params.add(QStringLiteral("patient_id"), *query.patientId);
    return _api.get(QStringLiteral("/bookings.php"), params);
}

Future<PaginatedBookings> BookingService::getBookings(int pharmacyId, const BookingQuery &query) const
{
    // Copied because the lambda runs when the answer arrives, when the caller's query may be gone.
    const int offset = query.offset;
    return getBookingsAnswer(pharmacyId, query).map([offset](const QJsonObject &answer) {
        // Checked before parsing, so that a refusal keeps the backend's message instead of ending
        // as an unreadable page.
        if (auto fault = ReadAnswer::listFault(answer, QStringLiteral("bookings"), unreadableAnswer()))
            return Future<PaginatedBookings>::failed(*fault);
        auto page = PaginatedBookings::fromJson(answer);
        // A page that parses can still fail here, when its row count, total and offset don't fit
        // together.
        if (!page || ReadAnswer::pageContradicts(answer, page->bookings.size(), page->totalCount, offset))
            return Future<PaginatedBookings>::failed(ApiException(unreadableAnswer()));
        return Future<PaginatedBookings>::resolved(*page);
    });
}

Future<QJsonObject> BookingService::deleteBooking(int bookingId, int pharmacyId) const
{
    return _api.post(QStringLiteral("/delete_booking.php"),
        OrderedJson::object(
            { { QStringLiteral("pharmacy_id"), pharmacyId }, { QStringLiteral("booking_id"), bookingId } }));
}

Future<QJsonObject> BookingService::updateStatus(int bookingId, int pharmacyId, const QString &status) const
{
    return _api.post(QStringLiteral("/update_booking_status.php"),
        OrderedJson::object({ { QStringLiteral("pharmacy_id"), pharmacyId },
            { QStringLiteral("booking_id"), bookingId }, { QStringLiteral("status"), status } }));
}

// Shares its endpoint with `rescheduleBooking`; the "action" field tells the backend which of the
// two is meant.
Future<QJsonObject> BookingService::updatePayment(
    int bookingId, const QString &paymentStatus, int pharmacyId, double paidAmount) const
{
    return _api.post(QStringLiteral("/update_booking.php"),
        OrderedJson::object({ { QStringLiteral("action"), "payment" }, { QStringLiteral("pharmacy_id"), pharmacyId },
            { QStringLiteral("booking_id"), bookingId }, { QStringLiteral("paid_amount"), paidAmount },
            { QStringLiteral("payment_status"), paymentStatus } }));
}

Future<QJsonObject> BookingService::rescheduleBooking(const QString &bookingDate, int bookingId,
    const QString &bookingTime, int pharmacyId, std::optional<int> slotId) const
{
    OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), "reschedule" },
        { QStringLiteral("pharmacy_id"), pharmacyId }, { QStringLiteral("booking_id"), bookingId },
        { QStringLiteral("booking_date"), bookingDate }, { QStringLiteral("booking_time"), bookingTime } });
    // Added only when given, so the body never carries a null slot.
    if (slotId)
        body.insert(QStringLiteral("slot_id"), *slotId);
    return _api.post(QStringLiteral("/update_booking.php"), body);
}
