#pragma once

#include <QColor>
#include <QString>

namespace BookingStatus
{

/// The theme's role for a status (booking_status.h): "bookingPending", "bookingConfirmed",
/// "bookingCompleted", "bookingCancelled"; "bookingOther" for any other value. For a style
/// sheet set with `AppTheme::setSheet`.
QString role(const QString &status);
/// The theme's colour of a status wherever a booking is drawn: amber, blue,
/// green, red; grey for any other value (the colour of `role`).
QColor color(const QString &status);

} // namespace BookingStatus
