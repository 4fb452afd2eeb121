#pragma once

#include "future.h"
#include "paginated_bookings.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class ApiService;

/// What a bookings list asks for; unset criteria are not sent.
struct BookingQuery {
    /// Not sent when "all"; one status or the pair "pending,confirmed".
    std::optional<QString> status;
    /// Not sent when empty.
    std::optional<QString> search;
    /// Year-month-day; not sent when empty.
    std::optional<QString> date;
    /// Not sent unless greater than 0.
    std::optional<int> doctorId;
    std::optional<int> patientId;
    int limit = 200;
    int offset = 0;
};

/// The client of the booking endpoints. It keeps no state and checks no
/// "success": the state holder judges the answers of the changes.
class BookingService final
{
public:
    BookingService();

    /// The text of a failure to read a page; the holder shows its own words for it.
    static QString unreadableAnswer();

    /// GET "/bookings.php" with "pharmacy_id", "limit", "offset", then the
    /// criteria that are set. A refusal fails with its message; an answer
    /// without "bookings" (unless it says "success": true), an unreadable
    /// page or one that cannot be true (see `ReadAnswer::pageContradicts`)
    /// fails with `unreadableAnswer()`.
    Future<PaginatedBookings> getBookings(int pharmacyId, const BookingQuery &query = {}) const;
    /// The same request, its answer unread (the poll judges "success" itself).
    Future<QJsonObject> getBookingsAnswer(int pharmacyId, const BookingQuery &query = {}) const;

    /// The answers of the changes come back unchanged.
    Future<QJsonObject> deleteBooking(int bookingId, int pharmacyId) const;
    Future<QJsonObject> updateStatus(int bookingId, int pharmacyId, const QString &status) const;
    /// "paid_amount" goes as a real: 300 is sent as 300.0.
    Future<QJsonObject> updatePayment(
        int bookingId, const QString &paymentStatus, int pharmacyId, double paidAmount) const;
    /// "slot_id" is left out, not null, when no slot is given.
    Future<QJsonObject> rescheduleBooking(const QString &bookingDate, int bookingId, const QString &bookingTime,
        int pharmacyId, std::optional<int> slotId = std::nullopt) const;

private:
    ApiService &_api;
};
