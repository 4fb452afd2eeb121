/*
 * Computes report figures from a list of bookings in plain functions that keep nothing between
 * calls. The money totals and dues leave out bookings whose status is "cancelled", while the
 * weekday, daily, hourly, channel and retention counts do not look at the status. A missing fee or
 * paid amount counts as 0. Patients and channels are grouped through a hash that maps a key to a
 * position in a list, which keeps first-seen order; the stable sort that follows then leaves ties
 * in that order.
 */
#include "report_stats.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

namespace ReportStats
{

// The match is exact and case-sensitive. A "no_show" booking passes, so its fee still adds to the
// expected money and to the dues.
bool _countable(const BookingModel &b)
{
    return b.status != QLatin1String("cancelled");
}

double totalExpected(const QList<BookingModel> &bookings)
{
    double sum = 0;
    for (const BookingModel &b : bookings) {
        if (_countable(b))
            sum += b.consultationFee.value_or(0.0);
    }
    return sum;
}

double totalCollected(const QList<BookingModel> &bookings)
{
    double sum = 0;
    for (const BookingModel &b : bookings) {
        if (_countable(b))
            sum += b.paidAmount.value_or(0.0);
    }
    return sum;
}

double collectionRate(const QList<BookingModel> &bookings)
{
    const double expected = totalExpected(bookings);
    // The negated comparison also catches NaN, so the division below runs only with a positive
    // total.
    if (!(expected > 0))
        return 0;
    // 750 collected of 1000 expected gives 75. Overpayment, such as 1200 of 1000, would give 120
    // and is held at 100.
    return std::clamp(totalCollected(bookings) / expected * 100.0, 0.0, 100.0);
}

QString percentText(double rate)
{
    return QString::number(rate, 'f', 1) + QLatin1Char('%');
}

// Negative when more was paid than the fee; callers test for a value above 0, so an overpaid
// booking is not due and does not offset another one.
double dueOf(const BookingModel &b)
{
    return b.consultationFee.value_or(0.0) - b.paidAmount.value_or(0.0);
}

QList<BookingModel> dueBookings(const QList<BookingModel> &bookings)
{
    // Sorting pairs of amount and pointer avoids moving whole bookings. The pointers refer to
    // elements of `bookings`, which must stay unchanged until they are copied out below.
    QList<std::pair<double, const BookingModel *>> due;
    for (const BookingModel &b : bookings) {
        const double d = dueOf(b);
        if (_countable(b) && d > 0)
            due.append({ d, &b });
    }
    // Largest due first; equal dues keep the order of the input.
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<BookingModel> out;
    out.reserve(due.size());
    for (const auto &entry : due)
        out.append(*entry.second);
    return out;
}

// Uses the same test as `dueBookings`, so the count equals the length of that list. Change both
// together.
int dueCount(const QList<BookingModel> &bookings)
{
    return int(std::count_if(
        bookings.cbegin(), bookings.cend(), [](const BookingModel &b) { return _countable(b) && dueOf(b) > 0; }));
}

namespace
{

// Gives the date part only if the whole text parses. The time is checked but not used, and no time
// zone is applied: "2025-06-01T23:30:00Z" stays on 1 June.
std::optional<QDate> isoDate(const QString &text)
{
    // "2025-06-01", optionally followed by a time ("2025-06-01 10:00:00", "…T10:00").
    if (text.size() < 10)
        return std::nullopt;
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    if (text.size() == 10)
        return d;
    const QChar sep = text.at(10);
    if (sep != QLatin1Char('T') && sep != QLatin1Char(' ') && sep != QLatin1Char('t'))
        return std::nullopt;
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (dt.isValid())
        return d;
    // Second attempt with the separator at position 10 written as a capital "T", for a text that
    // did not parse as it stands.
    const QDateTime spaced = QDateTime::fromString(QString(text).replace(10, 1, QLatin1Char('T')), Qt::ISODateWithMs);
    return spaced.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

QList<WeekdayStat> weekdayStats(const QList<BookingModel> &bookings)
{
    static const std::array<const char *, 7> labels { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    std::array<int, 7> counts {};
    for (const BookingModel &b : bookings) {
        // QDate numbers Monday 1 to Sunday 7, so subtracting 1 gives the index into `labels`. A
        // booking with an unreadable date is left out of the counts.
        if (auto d = isoDate(b.bookingDate))
            ++counts[size_t(d->dayOfWeek() - 1)];
    }
    QList<WeekdayStat> out;
    for (size_t i = 0; i < 7; ++i)
        out.append({ QString::fromLatin1(labels[i]), counts[i] });
    return out;
}

QString busiestWeekday(const QList<BookingModel> &bookings)
{
    int best = 0;
    QString label = QStringLiteral("\u2014");
    for (const WeekdayStat &w : weekdayStats(bookings)) {
        // The strict comparison lets the earlier weekday win a tie, and keeps the dash when no
        // booking has a readable date.
        if (w.count > best) {
            best = w.count;
            label = w.label;
        }
    }
    return label;
}

// Averages over the days that have bookings, told apart by the text of `bookingDate`; days without
// any do not lower the result. Five bookings on two dates give 2.5.
double avgPerDay(const QList<BookingModel> &bookings)
{
    // Past this check at least one date is inserted, so the divisor is never 0.
    if (bookings.isEmpty())
        return 0;
    QSet<QString> days;
    for (const BookingModel &b : bookings)
        days.insert(b.bookingDate);
    return double(bookings.size()) / double(days.size());
}

QList<HourStat> peakHours(const QList<BookingModel> &bookings)
{
    std::array<int, 24> counts {};
    for (const BookingModel &b : bookings) {
        if (!b.bookingTime || b.bookingTime->size() < 2)
            continue;
        const QString head = b.bookingTime->left(2);
        // Both characters must be digits: "09:30" counts under hour 9, while "9:30" is skipped
        // because its second character is a colon.
        if (!head.at(0).isDigit() || !head.at(1).isDigit())
            continue;
        const int hour = head.toInt();
        if (hour >= 0 && hour <= 23)
            ++counts[size_t(hour)];
    }
    QList<HourStat> out;
    // Walking the hours upwards gives the result in clock order; hours without bookings are left
    // out.
    for (int h = 0; h < 24; ++h) {
        if (counts[size_t(h)] > 0)
            out.append({ h, hourLabel(h), counts[size_t(h)] });
    }
    return out;
}

QString hourLabel(int hour)
{
    if (hour == 0)
        return QStringLiteral("12 AM");
    if (hour < 12)
        return QString::number(hour) + QStringLiteral(" AM");
    if (hour == 12)
        return QStringLiteral("12 PM");
    // Hours 13 to 23 land here, so 13 becomes "1 PM".
    return QString::number(hour - 12) + QStringLiteral(" PM");
}

RetentionStat retentionStats(const QList<BookingModel> &bookings)
{
    struct Group {
        const BookingModel *first = nullptr;
        int size = 0;
    };
    QHash<QString, qsizetype> index;
    QList<Group> groups;
    for (const BookingModel &b : bookings) {
        // The mobile number identifies a patient, and the name, ignoring case, stands in when
        // there is none. The prefixes keep a name from ever matching a number.
        const QString key = b.patientMobile.isEmpty() ? QStringLiteral("n:") + b.patientName.toLower()
                                                      : QStringLiteral("m:") + b.patientMobile;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, groups.size());
            // The first booking of a group supplies the name and mobile shown for it, even if
            // later ones spell the name differently.
            groups.append({ &b, 1 });
        } else {
            ++groups[*it].size;
        }
    }
    RetentionStat r;
    r.unique = int(groups.size());
    r.avgVisits = bookings.isEmpty() ? 0.0 : double(bookings.size()) / double(groups.size());
    QList<Group> repeats;
    for (const Group &g : groups) {
        if (g.size >= 2) {
            repeats.append(g);
            // Counts all visits of a returning patient, the first included. Groups of 3, 2 and 1
            // bookings give 3 unique, 2 repeat, 5 repeat bookings and an average of 2.
            r.repeatBookings += g.size;
        }
    }
    r.repeat = int(repeats.size());
    std::stable_sort(repeats.begin(), repeats.end(), [](const Group &a, const Group &b) { return a.size > b.size; });
    for (qsizetype i = 0; i < repeats.size() && i < 5; ++i)
        r.top.append({ repeats[i].first->patientName, repeats[i].first->patientMobile, repeats[i].size });
    return r;
}

// `total` covers every booking, whatever its status. Lost revenue sums the fees of cancelled
// bookings only; a no-show is counted but adds no money.
CancelStat cancelStats(const QList<BookingModel> &bookings)
{
    CancelStat c;
    c.total = int(bookings.size());
    for (const BookingModel &b : bookings) {
        if (b.status == QLatin1String("cancelled")) {
            ++c.cancelled;
            c.lostRevenue += b.consultationFee.value_or(0.0);
        } else if (b.status == QLatin1String("no_show")) {
            ++c.noShow;
        }
    }
    return c;
}

QList<ChannelStat> channelStats(const QList<BookingModel> &bookings)
{
    QHash<QString, qsizetype> index;
    QList<std::pair<QString, int>> counts;
    for (const BookingModel &b : bookings) {
        // Lower-casing the key puts "QR" and "qr" in one group.
        const QString key = b.bookingSource.toLower();
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, counts.size());
            counts.append({ key, 1 });
        } else {
            ++counts[*it].second;
        }
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QList<ChannelStat> out;
    out.reserve(counts.size());
    for (const auto &[key, count] : counts)
        out.append({ channelLabel(key), count });
    return out;
}

// Known sources match in any case. Another source keeps its own text with the first letter raised,
// so "walk-in" becomes "Walk-in"; a blank one becomes "Unknown".
QString channelLabel(const QString &source)
{
    const QString lower = source.toLower();
    if (lower == QLatin1String("manual"))
        return QStringLiteral("Counter (Manual)");
    if (lower == QLatin1String("qr"))
        return QStringLiteral("QR Scan");
    if (lower == QLatin1String("app"))
        return QStringLiteral("Patient App");
    if (lower == QLatin1String("online") || lower == QLatin1String("self"))
        return QStringLiteral("Online (Self)");
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Unknown");
    return trimmed.left(1).toUpper() + trimmed.mid(1);
}

} // namespace ReportStats
