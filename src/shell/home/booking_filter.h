#pragma once

#include <QString>

/// The period of the home's quick booking.
enum class BookingFilter { today, tomorrow, thisWeek };

/// "Today", "Tomorrow", "This Week".
QString bookingFilterLabel(BookingFilter filter);
