#pragma once

#include <QString>
#include <QStringList>

/// The text vocabularies a booking carries: its status, its payment status
/// and its source. Values are the backend's texts; no enumeration holds them,
/// so a value the desk does not know ("no_show") passes through unchanged.
/// A status's colour is the views' (booking_status_look.h).
namespace BookingStatus
{

inline const QString pending = QStringLiteral("pending");
inline const QString confirmed = QStringLiteral("confirmed");
inline const QString completed = QStringLiteral("completed");
inline const QString cancelled = QStringLiteral("cancelled");

/// "Pending" … "Cancelled"; any other value comes back unchanged.
QString label(const QString &status);
/// Material glyph of list rows: clock, outlined check, filled check, cross; a question mark otherwise.
char32_t glyph(const QString &status);
/// What the desk offers from a status: pending -> confirmed, cancelled;
/// confirmed -> completed, cancelled; anything else -> nothing.
QStringList nextStatuses(const QString &status);

} // namespace BookingStatus

namespace BookingPaymentStatus
{

inline const QString pending = QStringLiteral("pending");
inline const QString partial = QStringLiteral("partial");
inline const QString paid = QStringLiteral("paid");

/// "Pending", "Partial", "Paid"; none reads as pending; another value comes back unchanged.
QString label(const QString &paymentStatus);

} // namespace BookingPaymentStatus

namespace BookingSource
{

inline const QString manual = QStringLiteral("manual");
inline const QString qr = QStringLiteral("qr");
inline const QString app = QStringLiteral("app");
inline const QString online = QStringLiteral("online");
inline const QString self = QStringLiteral("self");

/// Every source in the order the reports list them.
QStringList all();

} // namespace BookingSource
