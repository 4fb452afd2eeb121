/*
 * Computes the booking insights once and formats them as texts and as an export table.
 * InsightFigures::of takes the statistics from ReportStats::bookingStats and adds the highest
 * weekday and hour counts; the text methods derive percentages from the stored counts on each
 * call. table uses those same methods, so its rates read the same as theirs.
 */
#include "booking_insights_report.h"

#include "formats.h"

#include <algorithm>

namespace
{

QString oneDecimal(double x)
{
    return QString::number(x, 'f', 1);
}

} // namespace

InsightFigures InsightFigures::of(const QList<BookingModel> &bookings)
{
    InsightFigures f;
    f.total = static_cast<int>(bookings.size());
    // One call yields the whole set of statistics; the lists and texts are then moved out of this
    // local, which must not be read for them afterwards.
    ReportStats::BookingStats stats = ReportStats::bookingStats(bookings);
    f.channels = std::move(stats.channels);
    f.cancel = stats.cancel;
    f.retention = std::move(stats.retention);
    f.hours = std::move(stats.hours);
    f.weekdays = std::move(stats.weekdays);
    f.avgPerDay = stats.avgPerDay;
    f.busiestWeekday = std::move(stats.busiestWeekday);
    // Both maxima start at 0, so an empty list leaves 0 and a caller that divides by one has to
    // check for it.
    for (const ReportStats::WeekdayStat &w : f.weekdays)
        f.maxWeekday = std::max(f.maxWeekday, w.count);
    for (const ReportStats::HourStat &h : f.hours)
        f.maxHour = std::max(f.maxHour, h.count);
    return f;
}

QList<double> InsightFigures::channelFractions() const
{
    QList<double> out;
    // The conversion to double comes before the division, so 3 of 4 bookings give 0.75 and not 0;
    // without bookings each channel still gets an entry, 0.0.
    for (const ReportStats::ChannelStat &c : channels)
        out.append(total > 0 ? double(c.count) / total : 0.0);
    return out;
}

QString InsightFigures::shareText(int count) const
{
    return oneDecimal(total > 0 ? count * 100.0 / total : 0.0) + u'%';
}

QString InsightFigures::cancelRateText() const
{
    // The factor 100.0 makes this a floating-point division: 2 cancelled and 1 no-show of 10 give
    // 30.0. An empty period gives 0.0 instead of dividing by zero.
    const double rate = cancel.total > 0 ? (cancel.cancelled + cancel.noShow) * 100.0 / cancel.total : 0.0;
    return oneDecimal(rate) + u'%';
}

QString InsightFigures::repeatRateText() const
{
    const double rate = retention.unique > 0 ? retention.repeat * 100.0 / retention.unique : 0.0;
    return oneDecimal(rate) + u'%';
}

QString InsightFigures::footfallSubtitle() const
{
    return QStringLiteral("Visits \u2022 %1/day avg \u2022 busiest: %2").arg(oneDecimal(avgPerDay), busiestWeekday);
}

QString InsightFigures::retentionSubtitle() const
{
    // Passing both values in one arg call replaces the markers in a single pass, so the percent
    // sign inside the first value cannot be mistaken for a marker.
    return QStringLiteral("%1 patients visited 2+ times \u2022 avg %2 visits")
        .arg(repeatRateText(), oneDecimal(retention.avgVisits));
}

namespace BookingInsightsReport
{

QString noSourceNote()
{
    return QStringLiteral(
        "Channel data needs the updated reports.php on the server \u2014 upload it to enable this chart.");
}

ExportTable table(const InsightFigures &f, bool hasSource, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Booking Insights");
    t.subtitle = subtitle;
    t.headers = { QStringLiteral("Metric"), QStringLiteral("Value"), QStringLiteral("Note") };
    auto marker = [&t](const char *text) { t.rows.append({ QString::fromUtf8(text), QString(), QString() }); };
    auto row = [&t](const QString &metric, const QString &value, const QString &note = QString()) {
        t.rows.append({ metric, value, note });
    };

    marker("--- Channel share ---");
    // The note appears only when there are bookings whose channel is unknown; an empty period
    // lists its channels as usual.
    if (!hasSource && f.total > 0) {
        row(noSourceNote(), QString());
    } else {
        for (const ReportStats::ChannelStat &c : f.channels)
            row(c.label, QString::number(c.count), f.shareText(c.count));
    }

    marker("--- Footfall ---");
    row(QStringLiteral("Total visits"), QString::number(f.total));
    row(QStringLiteral("Avg per day"), oneDecimal(f.avgPerDay));
    row(QStringLiteral("Busiest day"), f.busiestWeekday);

    marker("--- Cancellation ---");
    row(QStringLiteral("Cancelled"), QString::number(f.cancel.cancelled));
    row(QStringLiteral("No-show"), QString::number(f.cancel.noShow));
    row(QStringLiteral("Cancel + no-show rate"), f.cancelRateText());
    // The size is read before the append because it is then the index of the row about to be
    // added. That index varies with the channel part: 13 with four channels, 10 when the note
    // takes their place. Inserting a row between these two lines would mark the wrong one.
    t.moneyRows.insert(int(t.rows.size()));
    row(QStringLiteral("Lost revenue"), plainPaise(toPaise(f.cancel.lostRevenue)));

    marker("--- Retention ---");
    row(QStringLiteral("Unique patients"), QString::number(f.retention.unique));
    row(QStringLiteral("Repeat patients"), QString::number(f.retention.repeat));
    row(QStringLiteral("Repeat rate"), f.repeatRateText());
    row(QStringLiteral("Avg visits / patient"), oneDecimal(f.retention.avgVisits));

    marker("--- Peak hours ---");
    for (const ReportStats::HourStat &h : f.hours)
        row(h.label, QString::number(h.count), QStringLiteral("bookings"));
    return t;
}

} // namespace BookingInsightsReport
