/*
 * Groups bookings by doctor id and turns the groups into an export table. doctorStats makes one
 * pass, using a hash from id to row position, and sorts the finished rows; table takes such rows
 * in the order given and sums them for the footer. Cancelled bookings add to the counts but not to
 * the money.
 */
#include "doctor_stat.h"

#include "booking_status.h"
#include "formats.h"

#include <QHash>

#include <algorithm>

double DoctorStat::cancelRate() const
{
    // Without this guard a row with no bookings would divide by zero.
    if (total <= 0)
        return 0;
    return std::clamp(cancelled * 100.0 / total, 0.0, 100.0);
}

QList<DoctorStat> doctorStats(const QList<BookingModel> &bookings)
{
    QList<DoctorStat> stats;
    QHash<int, qsizetype> indexOfDoctor;
    for (const BookingModel &b : bookings) {
        auto found = indexOfDoctor.constFind(b.doctorId);
        if (found == indexOfDoctor.cend()) {
            // The size before the append is the new row's position. A position stays valid while
            // the list grows, whereas a pointer to a row might not.
            found = indexOfDoctor.insert(b.doctorId, stats.size());
            DoctorStat fresh;
            fresh.name = b.doctorName;
            stats.append(fresh);
        }
        DoctorStat &s = stats[*found];
        ++s.total;
        if (b.status == BookingStatus::completed)
            ++s.completed;
        if (b.status == BookingStatus::cancelled) {
            ++s.cancelled;
            // The booking is already in total and cancelled; leaving here keeps its fee and
            // payment out of both sums.
            continue;
        }
        s.expected += b.consultationFee.value_or(0);
        s.collected += b.paidAmount.value_or(0);
    }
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
    // In paise, so each column adds up to its footer and expected less
    // collected is the due on every row.
    qint64 expected = 0, collected = 0;
    for (const DoctorStat &s : stats) {
        const qint64 e = toPaise(s.expected), c = toPaise(s.collected);
        t.rows.append({ s.name, QString::number(s.total), QString::number(s.completed), QString::number(s.cancelled),
            QString::number(s.cancelRate(), 'f', 1) + u'%', plainPaise(e), plainPaise(c), plainPaise(e - c) });
        total += s.total;
        completed += s.completed;
        cancelled += s.cancelled;
        expected += e;
        collected += c;
    }
    t.footer = QStringList { QStringLiteral("TOTAL"), QString::number(total), QString::number(completed),
        QString::number(cancelled), QString(), plainPaise(expected), plainPaise(collected),
        plainPaise(expected - collected) };
    // Zero-based positions of Expected, Collected and Due in headers(); they must move with the
    // columns.
    t.moneyColumns = { 5, 6, 7 };
    return t;
}

} // namespace DoctorPerformanceReport
