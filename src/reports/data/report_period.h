#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

/// One period of local calendar time: its first and its last instant.
struct DateRange {
    QDateTime start;
    QDateTime end;

    bool operator==(const DateRange &other) const = default;
};

namespace ReportPeriod
{

/// The ten names of the "Period" list, in its order; the last is "Custom…"
/// with the one ellipsis character.
QStringList presetNames();
QString customPreset();
QString defaultPreset();

/// "01/06/2025 → 10/06/2025": each date DD/MM/YYYY, the year as its plain number.
QString rangeLabel(const QDateTime &start, const QDateTime &end);
QString rangeLabel(const DateRange &range);

/// A date-time as the backend takes it: "2025-06-04"; the time of day is dropped.
QString requestDate(const QDateTime &at);

/// "2025-01-31 14:05:09.123", the time a report's export was made.
QString generatedStamp(const QDateTime &at);

} // namespace ReportPeriod

/// The first and last instant of a preset at `now`. Steps are calendar days
/// and months, so a clock change inside the period neither skips nor repeats
/// a day; a day ends at 23:59:00. The name is compared exactly; an unknown
/// one (and "Custom…") gives the current month up to now.
///   "Last Week" on Mon 9 Jun 2025 or Sun 15 Jun 2025 -> 2 Jun 00:00 .. 8 Jun 23:59
///   "Last Month" on 31 Mar 2024 -> 1 Feb 00:00 .. 29 Feb 2024 23:59
///   "Last 7 Days" at 10 Jun 2025 14:30 -> 4 Jun 14:30 .. 10 Jun 14:30
DateRange presetRange(const QString &preset, const QDateTime &now);
