#pragma once

#include "booking_model.h"
#include "export_table.h"

#include <QList>
#include <QString>

/// The due list's texts and table, over the due bookings in their order
/// (`ReportStats::dueBookings`).
namespace DueListReport
{

double totalDue(const QList<BookingModel> &dues);
/// "3 pending • Total due ₹1,500"
QString headline(const QList<BookingModel> &dues);
QStringList headers();
/// Doctor names without "Dr. "; a footer with the total due, ₹0 without dues.
ExportTable table(const QList<BookingModel> &dues, const QString &subtitle);

} // namespace DueListReport
