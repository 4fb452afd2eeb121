/*
 * Computes booking figures: money, dues, weekdays, hours, repeat patients, cancellations and
 * channels. Each figure has its own function, and bookingStats gathers them in a single pass; both
 * routes go through the same small helpers, so they agree as long as a rule is changed in the
 * helper or in both places. Counting fills arrays or position indexes first, and labels and
 * rankings are made afterwards. Rankings use a stable sort, which is what keeps equal entries in
 * order of first appearance.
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

namespace
{

double rateOf(double expected, double collected)
{
    // Written as a negation so that a NaN is turned away along with zero and negative sums. Past
    // it the division is defined, and the clamp handles overpayment: 600 collected of 500 expected
    // is 120, shown as 100.
    if (!(expected > 0))
        return 0;
    return std::clamp(collected / expected * 100.0, 0.0, 100.0);
}

} // namespace

double collectionRate(const QList<BookingModel> &bookings)
{
    return rateOf(totalExpected(bookings), totalCollected(bookings));
}

QString percentText(double rate)
{
    return QString::number(rate, 'f', 1) + QLatin1Char('%');
}

double dueOf(const BookingModel &b)
{
    // In paise, as the clinic's list and detail work it: one booking owes one amount.
    return double(b.duePaise()) / 100.0;
}

QList<BookingModel> dueBookings(const QList<BookingModel> &bookings)
{
    // Holds the due beside a pointer into the caller's list, so each due is worked out once and
    // the sort moves small pairs instead of whole bookings. The pointers are used only within this
    // call, while the list is unchanged.
    QList<std::pair<double, const BookingModel *>> due;
    for (const BookingModel &b : bookings) {
        const double d = dueOf(b);
        if (_countable(b) && d > 0)
            due.append({ d, &b });
    }
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<BookingModel> out;
    out.reserve(due.size());
    for (const auto &entry : due)
        out.append(*entry.second);
    return out;
}

int dueCount(const QList<BookingModel> &bookings)
{
    // Must keep the same condition as dueBookings, or the count and the list would disagree.
    return int(std::count_if(
        bookings.cbegin(), bookings.cend(), [](const BookingModel &b) { return _countable(b) && dueOf(b) > 0; }));
}

namespace
{

// Reads two ASCII digits as a number, '0' and '9' giving 9; -1 if either is something else, which
// callers test for.
int twoDigits(QChar a, QChar b)
{
    const char16_t x = a.unicode(), y = b.unicode();
    if (x < u'0' || x > u'9' || y < u'0' || y > u'9')
        return -1;
    return (x - u'0') * 10 + (y - u'0');
}

// The hour of "09:30": its first two characters, when both are digits.
int hourOf(const std::optional<QString> &time)
{
    if (!time || time->size() < 2)
        return -1;
    const int hour = twoDigits(time->at(0), time->at(1));
    // A -1 from twoDigits passes through unchanged, and 24 to 99 become -1 too, so a result of 0
    // or more fits the 24 counters.
    return hour <= 23 ? hour : -1;
}

const std::array<const char *, 7> kWeekdays { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };

QList<WeekdayStat> weekdayList(const std::array<int, 7> &counts)
{
    QList<WeekdayStat> out;
    out.reserve(7);
    for (size_t i = 0; i < 7; ++i)
        out.append({ QString::fromLatin1(kWeekdays[i]), counts[i] });
    return out;
}

QString busiestOf(const std::array<int, 7> &counts)
{
    // Starting at 0 with a strict comparison means a weekday without bookings cannot win, so the
    // dash stays when all counts are 0. A tie keeps the earlier day: Monday 4 and Wednesday 4 give
    // "Mon".
    int best = 0;
    QString label = QStringLiteral("\u2014");
    for (size_t i = 0; i < 7; ++i) {
        if (counts[i] > best) {
            best = counts[i];
            label = QString::fromLatin1(kWeekdays[i]);
        }
    }
    return label;
}

QList<HourStat> hourList(const std::array<int, 24> &counts)
{
    QList<HourStat> out;
    for (int h = 0; h < 24; ++h) {
        if (counts[size_t(h)] > 0)
            out.append({ h, hourLabel(h), counts[size_t(h)] });
    }
    return out;
}

/// Patients grouped as they first appear: by mobile, or by lower-cased name without one.
class PatientGroups
{
public:
    void add(const BookingModel &b)
    {
        // Two indexes keep a name from ever matching a mobile with the same text; both store
        // positions in the one _groups list. Bookings with neither mobile nor name share the empty
        // name key and so form one group.
        QHash<QString, qsizetype> &index = b.patientMobile.isEmpty() ? _byName : _byMobile;
        const QString key = b.patientMobile.isEmpty() ? b.patientName.toLower() : b.patientMobile;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, _groups.size());
            // Keeps the address of the booking, so the list it comes from must outlive this object
            // and stay unmodified.
            _groups.append({ &b, 1 });
        } else {
            ++_groups[*it].size;
        }
    }

    RetentionStat stats(qsizetype bookings) const
    {
        RetentionStat r;
        r.unique = int(_groups.size());
        // The argument must be the number of bookings added: then a count above 0 means at least
        // one group, and the divisor is not 0. Ten bookings by four patients give 2.5.
        r.avgVisits = bookings == 0 ? 0.0 : double(bookings) / double(_groups.size());
        QList<Group> repeats;
        for (const Group &g : _groups) {
            if (g.size >= 2) {
                repeats.append(g);
                // Counts all visits of a repeat patient, the first included: groups of 3, 2 and 1
                // give repeat 2 and repeatBookings 5.
                r.repeatBookings += g.size;
            }
        }
        r.repeat = int(repeats.size());
        std::stable_sort(
            repeats.begin(), repeats.end(), [](const Group &a, const Group &b) { return a.size > b.size; });
        for (qsizetype i = 0; i < repeats.size() && i < 5; ++i)
            r.top.append({ repeats[i].first->patientName, repeats[i].first->patientMobile, repeats[i].size });
        return r;
    }

private:
    struct Group {
        const BookingModel *first = nullptr;
        int size = 0;
    };
    QHash<QString, qsizetype> _byMobile;
    QHash<QString, qsizetype> _byName;
    QList<Group> _groups;
};

/// Bookings per channel label, in order of first appearance. The few
/// sources as sent are remembered, so most bookings need no labelling.
class SourceCounts
{
public:
    void add(const QString &source)
    {
        // Two steps lead to a row: the source as sent, then its label. "QR" and "qr" get separate
        // entries in _asSent, but both point at the single "QR Scan" row.
        auto seen = _asSent.constFind(source);
        if (seen == _asSent.constEnd()) {
            // One row per label a reader sees: "online" and "self" both read
            // "Online (Self)", so they are one channel (one colour too).
            const QString key = channelLabel(source);
            auto it = _byKey.constFind(key);
            // The comma runs the insert first, so the size it stores is the position the appended
            // row then takes.
            if (it == _byKey.constEnd())
                it = _byKey.insert(key, _counts.size()), _counts.append({ key, 0 });
            seen = _asSent.insert(source, *it);
        }
        ++_counts[*seen].second;
    }

    QList<ChannelStat> stats() const
    {
        // Sorts a copy, because both indexes hold positions in _counts that reordering would make
        // wrong.
        QList<std::pair<QString, int>> counts = _counts;
        std::stable_sort(
            counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        QList<ChannelStat> out;
        out.reserve(counts.size());
        for (const auto &[label, count] : counts)
            out.append({ label, count });
        return out;
    }

private:
    QHash<QString, qsizetype> _asSent;
    QHash<QString, qsizetype> _byKey;
    QList<std::pair<QString, int>> _counts;
};

// Leaves total to the caller. A no-show is counted but adds nothing to lostRevenue, in line with
// _countable, which still counts its fee as expected.
void countCancel(CancelStat &c, const BookingModel &b)
{
    if (b.status == QLatin1String("cancelled")) {
        ++c.cancelled;
        c.lostRevenue += b.consultationFee.value_or(0.0);
    } else if (b.status == QLatin1String("no_show")) {
        ++c.noShow;
    }
}

} // namespace

int isoWeekday(const QString &text)
{
    // "yyyy-MM-dd" is fixed width: read by hand, without a format parser.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return 0;
    // "2025-06-02" gives century 20, year 25, month 6 and day 2, a Monday, so the result is 1.
    const int century = twoDigits(text.at(0), text.at(1)), year = twoDigits(text.at(2), text.at(3));
    const int month = twoDigits(text.at(5), text.at(6)), day = twoDigits(text.at(8), text.at(9));
    // Has to come before the date is built: with "20x5" the year part is -1, and 20 * 100 - 1
    // would pass as the year 1999.
    if (century < 0 || year < 0 || month < 0 || day < 0)
        return 0;
    const QDate d(century * 100 + year, month, day);
    if (!d.isValid())
        return 0;
    if (text.size() > 10) {
        // A time after the date must read as an ISO time (rare in an answer).
        const QChar sep = text.at(10);
        if (sep != u'T' && sep != u' ' && sep != u't')
            return 0;
        // The second attempt puts a T at position 10, for a separator the parser does not accept
        // as it stands.
        if (!QDateTime::fromString(text, Qt::ISODateWithMs).isValid()
            && !QDateTime::fromString(QString(text).replace(10, 1, u'T'), Qt::ISODateWithMs).isValid())
            return 0;
    }
    return d.dayOfWeek();
}

QList<WeekdayStat> weekdayStats(const QList<BookingModel> &bookings)
{
    std::array<int, 7> counts {};
    for (const BookingModel &b : bookings) {
        // 0 marks an unreadable date and is skipped; 1 to 7 become array positions 0 to 6.
        if (const int day = isoWeekday(b.bookingDate))
            ++counts[size_t(day - 1)];
    }
    return weekdayList(counts);
}

QString busiestWeekday(const QList<BookingModel> &bookings)
{
    std::array<int, 7> counts {};
    for (const BookingModel &b : bookings) {
        if (const int day = isoWeekday(b.bookingDate))
            ++counts[size_t(day - 1)];
    }
    return busiestOf(counts);
}

double avgPerDay(const QList<BookingModel> &bookings)
{
    if (bookings.isEmpty())
        return 0;
    // Distinct texts, not parsed dates: unreadable dates count as days here, and "2025-06-01" and
    // "2025-06-01 10:00" are two.
    QSet<QString> days;
    for (const BookingModel &b : bookings)
        days.insert(b.bookingDate);
    return double(bookings.size()) / double(days.size());
}

QList<HourStat> peakHours(const QList<BookingModel> &bookings)
{
    std::array<int, 24> counts {};
    for (const BookingModel &b : bookings) {
        if (const int hour = hourOf(b.bookingTime); hour >= 0)
            ++counts[size_t(hour)];
    }
    return hourList(counts);
}

QString hourLabel(int hour)
{
    if (hour == 0)
        return QStringLiteral("12 AM");
    if (hour < 12)
        return QString::number(hour) + QStringLiteral(" AM");
    if (hour == 12)
        return QStringLiteral("12 PM");
    return QString::number(hour - 12) + QStringLiteral(" PM");
}

RetentionStat retentionStats(const QList<BookingModel> &bookings)
{
    PatientGroups groups;
    for (const BookingModel &b : bookings)
        groups.add(b);
    return groups.stats(bookings.size());
}

CancelStat cancelStats(const QList<BookingModel> &bookings)
{
    CancelStat c;
    c.total = int(bookings.size());
    for (const BookingModel &b : bookings)
        countCancel(c, b);
    return c;
}

QList<ChannelStat> channelStats(const QList<BookingModel> &bookings)
{
    SourceCounts counts;
    for (const BookingModel &b : bookings)
        counts.add(b.bookingSource);
    return counts.stats();
}

// Repeats the conditions of the single-figure functions inside one loop, so a change to one of
// those conditions belongs here as well. The rate, labels and rankings need complete counts and
// therefore follow the loop.
BookingStats bookingStats(const QList<BookingModel> &bookings)
{
    BookingStats s;
    std::array<int, 7> weekdays {};
    std::array<int, 24> hours {};
    QSet<QString> days;
    days.reserve(64);
    PatientGroups patients;
    SourceCounts sources;
    // Set here because countCancel adds to the other fields but not to total.
    s.cancel.total = int(bookings.size());
    for (const BookingModel &b : bookings) {
        if (_countable(b)) {
            s.expected += b.consultationFee.value_or(0.0);
            s.collected += b.paidAmount.value_or(0.0);
            s.dueCount += dueOf(b) > 0 ? 1 : 0;
        }
        if (const int day = isoWeekday(b.bookingDate))
            ++weekdays[size_t(day - 1)];
        days.insert(b.bookingDate);
        if (const int hour = hourOf(b.bookingTime); hour >= 0)
            ++hours[size_t(hour)];
        patients.add(b);
        countCancel(s.cancel, b);
        sources.add(b.bookingSource);
    }
    s.rate = rateOf(s.expected, s.collected);
    s.weekdays = weekdayList(weekdays);
    s.busiestWeekday = busiestOf(weekdays);
    s.avgPerDay = bookings.isEmpty() ? 0.0 : double(bookings.size()) / double(days.size());
    s.hours = hourList(hours);
    s.retention = patients.stats(bookings.size());
    s.channels = sources.stats();
    return s;
}

QString channelLabel(const QString &source)
{
    // The lowered copy serves the comparisons alone; the fallback below works on the source
    // itself, so capitals after the first letter survive.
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

int channelColorIndex(const QString &label)
{
    // The position in this list is the colour number, so reordering recolours the channels. The
    // texts must match those channelLabel returns, or a known channel falls through to 4.
    static const QStringList known { QStringLiteral("Counter (Manual)"), QStringLiteral("QR Scan"),
        QStringLiteral("Patient App"), QStringLiteral("Online (Self)") };
    const qsizetype at = known.indexOf(label);
    if (at >= 0)
        return int(at);
    return label == QLatin1String("Unknown") ? 5 : 4;
}

} // namespace ReportStats
