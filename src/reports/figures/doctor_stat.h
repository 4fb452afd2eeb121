#pragma once

#include "booking_model.h"
#include "export_table.h"

#include <QList>
#include <QString>

/// One doctor's bookings and fees in the period.
struct DoctorStat {
    QString name;
    /// Every status included.
    int total = 0;
    int completed = 0;
    int cancelled = 0;
    /// Fees and payments of the bookings that are not cancelled.
    double expected = 0;
    double collected = 0;

    /// Cancelled share of the bookings, 0..100; 0 without bookings.
    double cancelRate() const;
    double due() const { return expected - collected; }

    bool operator==(const DoctorStat &other) const = default;
};

/// One row per doctor id (bookings without one share id 0), named after the
/// group's first booking, the doctor who collected most first; equal
/// collections keep the order in which the doctors first appear.
QList<DoctorStat> doctorStats(const QList<BookingModel> &bookings);

namespace DoctorPerformanceReport
{

QStringList headers();
/// The table as it is saved and printed: names without "Dr. ", a footer of
/// the sums with the "Cancel %" cell left empty.
ExportTable table(const QList<DoctorStat> &stats, const QString &subtitle);

} // namespace DoctorPerformanceReport
