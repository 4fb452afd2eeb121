#pragma once

#include "booking_filter.h"

#include <QDateTime>
#include <QFont>
#include <QString>

/// The home's texts and grid rules, as pure functions of their inputs.
namespace HomeText
{

/// Before 12 "Good morning", 12 to 16 "Good afternoon", from 17 "Good evening".
QString greeting(const QTime &time);
/// "Fri, 5 Jan 2024": English names whatever the system's language.
QString dateLine(const QDate &date);
/// 4 columns from 740 pixels (a 1024 x 768 screen), 2 from 500, else 1.
int tileColumns(int width);
/// The point size, from 24 down to 16, at which `text` in `font` (its
/// weight and family; its size is replaced) fits `width` px on one line;
/// 16 when even that does not fit (the label then wraps).
int greetingPointSize(const QFont &font, const QString &text, int width);
/// floor(width / 170), kept within 2 to 6.
int doctorColumns(int width);
/// "1 booking", "2 bookings".
QString bookingPill(int count);
/// "No bookings today", "No bookings this week".
QString noBookings(BookingFilter filter);
/// The badge letter: the name's first letter in upper case, "D" for no name.
QString initial(const QString &doctorName);

} // namespace HomeText
