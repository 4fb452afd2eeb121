#pragma once

#include <QColor>
#include <QString>

namespace BookingStatus
{

/// The theme's colour of a status (booking_status.h) wherever a booking is
/// drawn: amber, blue, green, red; grey for any other value.
QColor color(const QString &status);

} // namespace BookingStatus
