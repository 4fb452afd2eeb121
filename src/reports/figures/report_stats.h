#pragma once

#include "booking_model.h"

#include <QList>
#include <QString>

/// The figures the booking reports compute from the held bookings. Pure:
/// none changes its input. Where figures are ranked, equal ones keep the
/// order in which they first appear in the list, so every run lists (and
/// colours) them the same way.
namespace ReportStats
{

/// Counts for money unless the status is exactly "cancelled" ("no_show" and
/// unknown statuses count).
bool _countable(const BookingModel &b);

/// Sum of fees over the countable bookings; a missing fee is 0.
double totalExpected(const QList<BookingModel> &bookings);
/// Sum of paid amounts over the countable bookings; a missing amount is 0.
double totalCollected(const QList<BookingModel> &bookings);
/// Collected / expected × 100, clamped to 0..100; 0 when expected is 0 or less.
///   fees 500, 300 (paid 300), 200 cancelled -> 37.5
double collectionRate(const QList<BookingModel> &bookings);
/// "37.5%": one decimal.
QString percentText(double rate);

/// Fee minus paid, each 0 when missing; may be negative.
double dueOf(const BookingModel &b);
/// The countable bookings with a due above 0, largest due first (equal dues
/// in list order).
QList<BookingModel> dueBookings(const QList<BookingModel> &bookings);
/// The size of `dueBookings`, without copying a booking (the list's badge).
int dueCount(const QList<BookingModel> &bookings);

struct WeekdayStat {
    QString label;
    int count = 0;
    bool operator==(const WeekdayStat &) const = default;
};
struct HourStat {
    int hour = 0;
    QString label;
    int count = 0;
    bool operator==(const HourStat &) const = default;
};
struct Repeater {
    QString name;
    QString mobile;
    int visits = 0;
    bool operator==(const Repeater &) const = default;
};
struct RetentionStat {
    int unique = 0;
    int repeat = 0;
    int repeatBookings = 0;
    double avgVisits = 0;
    /// At most 5.
    QList<Repeater> top;
};
struct CancelStat {
    int total = 0;
    int cancelled = 0;
    int noShow = 0;
    double lostRevenue = 0;
};
struct ChannelStat {
    QString label;
    int count = 0;
    bool operator==(const ChannelStat &) const = default;
};
/// The chart colour a channel keeps whatever its rank in a period: the known
/// channels in their order, then one for every other source and the last for
/// "Unknown". "Counter (Manual)" 0, "QR Scan" 1, "Patient App" 2,
/// "Online (Self)" 3, "Walk-in" 4, "Unknown" 5.
int channelColorIndex(const QString &label);

/// Seven records "Mon".."Sun"; dates that do not read as ISO dates are skipped.
QList<WeekdayStat> weekdayStats(const QList<BookingModel> &bookings);
/// The first weekday with the most bookings, "—" when there are none.
QString busiestWeekday(const QList<BookingModel> &bookings);
/// Bookings per distinct booking date text; 0 without bookings.
double avgPerDay(const QList<BookingModel> &bookings);
/// Hours that have bookings, 0 to 23, from the first two characters of the
/// time ("09:30" is hour 9; "9:30" is skipped).
QList<HourStat> peakHours(const QList<BookingModel> &bookings);
/// 0 -> "12 AM", 9 -> "9 AM", 12 -> "12 PM", 15 -> "3 PM".
QString hourLabel(int hour);
/// Patients keyed by mobile ("m:<mobile>") or, without one, by name in
/// lower case ("n:<name>"); the top list holds the five largest repeat
/// groups, each named as its first booking.
RetentionStat retentionStats(const QList<BookingModel> &bookings);
CancelStat cancelStats(const QList<BookingModel> &bookings);
/// One row per channel label, most bookings first: sources that read alike
/// ("online" and "self" as "Online (Self)", "QR" and "qr") are one channel.
QList<ChannelStat> channelStats(const QList<BookingModel> &bookings);
/// Every figure above from one pass over the bookings, each date read once.
struct BookingStats {
    double expected = 0;
    double collected = 0;
    double rate = 0;
    int dueCount = 0;
    QList<WeekdayStat> weekdays;
    QString busiestWeekday;
    double avgPerDay = 0;
    QList<HourStat> hours;
    RetentionStat retention;
    CancelStat cancel;
    QList<ChannelStat> channels;
};
BookingStats bookingStats(const QList<BookingModel> &bookings);

/// 1 (Monday) to 7 for a booking date that reads as "yyyy-MM-dd", alone or
/// followed by an ISO time ("2025-06-02 10:00:00", "2025-06-02T09:30"); 0
/// for anything else ("2025-13-01", "02/06/2025", "").
int isoWeekday(const QString &text);

/// "manual" -> "Counter (Manual)", "qr" -> "QR Scan", "app" -> "Patient App",
/// "online"/"self" -> "Online (Self)" (any case); others trimmed, first
/// letter upper-cased (" walk-in " -> "Walk-in"), empty -> "Unknown".
QString channelLabel(const QString &source);

} // namespace ReportStats
