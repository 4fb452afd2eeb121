#pragma once

#include "booking_model.h"
#include "export_table.h"

#include <QList>
#include <QString>

/// The bookings of one booking date and what was paid on them.
struct DayStat {
    /// The booking date text exactly as the bookings carry it.
    QString date;
    /// Every status included.
    int bookings = 0;
    /// Payments of the bookings that are not cancelled.
    double collected = 0;

    bool operator==(const DayStat &other) const = default;
};

/// One row per distinct booking date text, compared as texts, the greatest
/// text first (newest year-month-day first, an empty date last).
///   "2025-06-01" and "2025-06-01 10:00" are two days.
QList<DayStat> dailyStats(const QList<BookingModel> &bookings);

namespace DailyRegisterReport
{

/// The sums of the rows, the collections as shown, in paise, so each
/// column adds up to its footer on screen and in the export alike.
struct Totals {
    qint64 bookings = 0;
    qint64 collected = 0;
};
Totals totals(const QList<DayStat> &days);

/// "Day-wise collection • Total ₹1,200.00"
QString headline(const QList<DayStat> &days);
QStringList headers();
ExportTable table(const QList<DayStat> &days, const QString &subtitle);

} // namespace DailyRegisterReport
