#pragma once

#include "booking_model.h"
#include "export_table.h"

#include <QList>
#include <QString>

/// The due list's texts and table, over the due bookings in their order
/// (`ReportStats::dueBookings`).
namespace DueListReport
{

/// Fee less paid, in paise: a row's three amounts agree to the paisa.
qint64 duePaise(const BookingModel &booking);
/// The sum of the rows' dues, in paise.
qint64 totalDue(const QList<BookingModel> &dues);
/// "3 pending • Total due ₹1,500"
QString headline(const QList<BookingModel> &dues);
QStringList headers();
/// Doctor names without "Dr. "; plain amounts in the money columns; a footer
/// with the total due, 0.00 without dues.
ExportTable table(const QList<BookingModel> &dues, const QString &subtitle);

} // namespace DueListReport
