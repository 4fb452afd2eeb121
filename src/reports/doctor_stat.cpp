/*
 * Sums bookings per doctor and lays the result out as the Doctor Performance export. doctorStats
 * goes through the bookings once, finding a doctor's entry by id, and then sorts by money
 * collected; table keeps that order and adds a totals row. Cancelled bookings count towards the
 * totals and the cancel rate but not towards the money.
 */
#include "doctor_stat.h"

#include "booking_status.h"
#include "formats.h"

#include <QHash>

#include <algorithm>

double DoctorStat::cancelRate() const
{
    // Avoids dividing by zero for a doctor without bookings; otherwise 1 cancelled of 8 gives
    // 12.5.
    if (total <= 0)
        return 0;
    return std::clamp(cancelled * 100.0 / total, 0.0, 100.0);
}

QList<DoctorStat> doctorStats(const QList<BookingModel> &bookings)
{
    QList<DoctorStat> stats;
    // Maps a doctor's id to a position in stats, not to a pointer, since append may move the
    // entries. The positions hold only until the sort below.
    QHash<int, qsizetype> indexOfDoctor;
    for (const BookingModel &b : bookings) {
        auto found = indexOfDoctor.constFind(b.doctorId);
        if (found == indexOfDoctor.cend()) {
            found = indexOfDoctor.insert(b.doctorId, stats.size());
            DoctorStat fresh;
            // The name comes from the doctor's first booking; a different spelling in a later one
            // is ignored, as the id alone decides the group.
            fresh.name = b.doctorName;
            stats.append(fresh);
        }
        DoctorStat &s = stats[*found];
        ++s.total;
        if (b.status == BookingStatus::completed)
            ++s.completed;
        if (b.status == BookingStatus::cancelled) {
            ++s.cancelled;
            continue;
        }
        s.expected += b.consultationFee.value_or(0);
        s.collected += b.paidAmount.value_or(0);
    }
    // Being stable, the sort leaves doctors with equal collections in the order of their first
    // bookings.
    std::stable_sort(
        stats.begin(), stats.end(), [](const DoctorStat &a, const DoctorStat &b) { return a.collected > b.collected; });
    return stats;
}

namespace DoctorPerformanceReport
{

QStringList headers()
{
    return { QStringLiteral("Doctor"), QStringLiteral("Bookings"), QStringLiteral("Done"), QStringLiteral("Cancelled"),
        QStringLiteral("Cancel %"), QStringLiteral("Expected"), QStringLiteral("Collected"), QStringLiteral("Due") };
}

ExportTable table(const QList<DoctorStat> &stats, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Doctor Performance");
    t.subtitle = subtitle;
    t.headers = headers();
    qint64 total = 0, completed = 0, cancelled = 0;
    double expected = 0, collected = 0, due = 0;
    for (const DoctorStat &s : stats) {
        t.rows.append({ s.name, QString::number(s.total), QString::number(s.completed), QString::number(s.cancelled),
            QString::number(s.cancelRate(), 'f', 1) + u'%', fmtMoney(s.expected), fmtMoney(s.collected),
            fmtMoney(s.due()) });
        total += s.total;
        completed += s.completed;
        cancelled += s.cancelled;
        expected += s.expected;
        collected += s.collected;
        due += s.due();
    }
    // The empty cell stands under "Cancel %", which has no total here; without it the money totals
    // would move one column to the left.
    t.footer = QStringList { QStringLiteral("TOTAL"), QString::number(total), QString::number(completed),
        QString::number(cancelled), QString(), fmtMoney(expected), fmtMoney(collected), fmtMoney(due) };
    return t;
}

} // namespace DoctorPerformanceReport
