#pragma once

#include "report_stats.h"

#include "booking_model.h"
#include "export_table.h"

#include <QList>
#include <QString>

/// Everything the insights page shows, computed once from the held bookings.
struct InsightFigures {
    int total = 0;
    QList<ReportStats::ChannelStat> channels;
    ReportStats::CancelStat cancel;
    ReportStats::RetentionStat retention;
    QList<ReportStats::HourStat> hours;
    QList<ReportStats::WeekdayStat> weekdays;
    double avgPerDay = 0;
    QString busiestWeekday;
    int maxWeekday = 0;
    int maxHour = 0;

    static InsightFigures of(const QList<BookingModel> &bookings);

    /// Each channel's share of all bookings, 0..1, in channel order.
    QList<double> channelFractions() const;
    /// "60.0%"; "0.0%" without bookings.
    QString shareText(int count) const;
    /// Cancelled and no-show bookings of all bookings: "30.0%".
    QString cancelRateText() const;
    /// Patients with two or more visits of all patients: "25.0%".
    QString repeatRateText() const;
    /// "Visits • 2.5/day avg • busiest: Mon"
    QString footfallSubtitle() const;
    /// "25.0% patients visited 2+ times • avg 1.3 visits"
    QString retentionSubtitle() const;
};

namespace BookingInsightsReport
{

/// The amber note the channel card shows when the backend reports no channels.
QString noSourceNote();

/// Marker rows ("--- Channel share ---") over three-column metric rows. When
/// the backend reports no channels, the channel part says so in the note's
/// words instead of crediting every booking to the counter.
ExportTable table(const InsightFigures &figures, bool hasSource, const QString &subtitle);

} // namespace BookingInsightsReport
