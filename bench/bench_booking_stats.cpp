/*
 * Times the application's reading of large report answers against hand-written loops over the same
 * data, and prints both. Each case builds its JSON answer in memory, parses it into an optional,
 * and checks that the parse gave a value before the later steps use the result. In the bookings
 * case the parsed list then feeds both the report statistics and the floor, and their figures are
 * compared so that the two times stand for the same work. A slow run fails nothing: only results
 * are checked.
 */
#include "bench_support.h"
#include "data/report_data.h"
#include "figures/report_stats.h"
#include "data/sales_report_data.h"
#include "figures/sales_summary_report.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

/// The booking statistics over 10,000 bookings and the reading of a sales
/// answer of 10,000 bills, each beside a floor measured in the same run. The
/// statistics' floor does the same work by hand in one pass: every figure
/// (money, dues, weekdays, days, hours, patients, cancellations, channels)
/// from the same bookings, dates read as fixed-width digits. The earlier
/// floor, one sum, did a tenth of the work.
namespace
{

/// Every statistic by hand in one pass, with the plainest containers.
struct Floor {
    double expected = 0, collected = 0, lost = 0;
    int dues = 0, cancelled = 0, noShow = 0, unique = 0, channels = 0;
    qsizetype days = 0;
    std::array<int, 7> weekdays {};
    std::array<int, 24> hours {};

    static Floor of(const QList<BookingModel> &bookings)
    {
        Floor f;
        QSet<QString> days;
        QHash<QString, int> patients;
        QHash<QString, int> sources;
        for (const BookingModel &b : bookings) {
            // Only the cancelled status takes a booking out of the money figures. A no-show still
            // adds its fee, its payment and any due.
            const bool cancelled = b.status == QLatin1String("cancelled");
            if (!cancelled) {
                f.expected += b.consultationFee.value_or(0);
                f.collected += b.paidAmount.value_or(0);
                // A missing fee or payment counts as 0. A fee of 400 with 300 paid is one due; 300
                // with 300 paid is none.
                f.dues += b.consultationFee.value_or(0) - b.paidAmount.value_or(0) > 0 ? 1 : 0;
            } else {
                ++f.cancelled;
                f.lost += b.consultationFee.value_or(0);
            }
            f.noShow += b.status == QLatin1String("no_show") ? 1 : 0;
            const QString &t = b.bookingDate;
            // The length check keeps every index below in range. The separators at 4 and 7 are
            // skipped without being looked at.
            if (t.size() == 10) {
                const auto digit = [&t](int i) { return t.at(i).unicode() - u'0'; };
                const QDate d(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                    digit(8) * 10 + digit(9));
                // Qt numbers Monday 1 to Sunday 7, so 2025-06-01, a Sunday, lands at index 6. An
                // invalid date gives 0, which would index outside the array.
                if (d.isValid())
                    ++f.weekdays[size_t(d.dayOfWeek() - 1)];
            }
            // Days are told apart by their text, so a date that failed the checks above still
            // counts as a day.
            days.insert(t);
            if (b.bookingTime && b.bookingTime->size() >= 2) {
                const int h = (b.bookingTime->at(0).unicode() - u'0') * 10 + (b.bookingTime->at(1).unicode() - u'0');
                // Characters that are not digits can give a number outside the day, so the range
                // is checked before indexing. "08:15" gives 8.
                if (h >= 0 && h < 24)
                    ++f.hours[size_t(h)];
            }
            // A patient is known by mobile number, or by lower-cased name when there is none.
            // Cancelled bookings count here too.
            ++patients[b.patientMobile.isEmpty() ? b.patientName.toLower() : b.patientMobile];
            ++sources[b.bookingSource];
        }
        QSet<QString> channels;
        // Sources that read alike are one channel, as the report labels them.
        for (auto it = sources.cbegin(); it != sources.cend(); ++it)
            channels.insert(ReportStats::channelLabel(it.key()));
        f.days = days.size();
        f.unique = int(patients.size());
        f.channels = int(channels.size());
        return f;
    }
};

} // namespace

// Qt Test runs each private slot as a case of its own, so neither uses data the other made.
class BenchReportStats : public QObject
{
    Q_OBJECT

    struct Timing {
        // Both are in nanoseconds until report() divides them by 1e6 to print milliseconds.
        qint64 median = 0;
        qint64 worst = 0;
    };

    /// Median and worst of `runs` runs.
    static Timing best(const std::function<void()> &run, int runs = 9)
    {
        if (BenchSupport::shortRun())
            runs = 1;
        QList<qint64> ns;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            run();
            ns.append(t.nsecsElapsed());
        }
        std::sort(ns.begin(), ns.end());
        // Needs at least one run. With 9 runs the median is index 4, with 21 it is index 10; a
        // single run is both median and worst.
        return { ns.at(ns.size() / 2), ns.last() };
    }

    static void report(const char *what, Timing figure, Timing floor)
    {
        qInfo("%s: median %.2f ms, worst %.2f ms; floor median %.2f ms, worst %.2f ms", what, figure.median / 1e6,
            figure.worst / 1e6, floor.median / 1e6, floor.worst / 1e6);
    }

private slots:
    void statistics_of10000Bookings_besideTheirFloor()
    {
        // The two spellings of QR share a label, and so do online and self, so these six sources
        // make four channels.
        static const char *sources[] = { "manual", "qr", "app", "online", "self", "QR" };
        static const char *statuses[] = { "completed", "pending", "cancelled", "no_show", "confirmed" };
        QJsonArray list;
        for (int i = 0; i < 10000; ++i) {
            list.append(QJsonObject { { "booking_id", i + 1 }, { "status", statuses[i % 5] },
                { "consultation_fee", 300 + i % 5 * 100 }, { "paid_amount", i % 3 ? 300 : 0 },
                { "booking_date", QStringLiteral("2025-06-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')) },
                { "booking_time", QStringLiteral("%1:15").arg(8 + i % 12, 2, 10, QLatin1Char('0')) },
                { "patient_name", QStringLiteral("Patient %1").arg(i % 3000) },
                { "patient_mobile", i % 4 ? QStringLiteral("98%1").arg(i % 3000, 8, 10, QLatin1Char('0')) : QString() },
                { "doctor_id", 1 + i % 6 }, { "doctor_name", "Mehta" }, { "booking_source", sources[i % 6] } });
        }
        const QJsonObject answer { { "summary", QJsonObject { { "total", 10000 } } }, { "bookings", list } };

        std::optional<ReportData> data;
        const Timing read = best([&] { data = ReportData::fromJson(answer); });
        qint64 touched = 0;
        const Timing readFloor = best([&] {
            for (const QJsonValue &v : answer.value(QStringLiteral("bookings")).toArray())
                touched += v.toObject().value(QStringLiteral("booking_id")).toInt();
        });
        QVERIFY(data);
        QCOMPARE(data->bookings.size(), 10000);
        QVERIFY(touched > 0);

        // Refers into data, so data must not be read again while the statistics are being timed.
        const QList<BookingModel> &bookings = data->bookings;
        ReportStats::BookingStats all;
        const Timing stats = best([&] { all = ReportStats::bookingStats(bookings); }, 21);
        // What the reports asked for before the one pass: each figure on its own.
        int checks = 0;
        const Timing separately = best(
            [&] {
                using namespace ReportStats;
                // Plain assignment restarts the sum on each run; the lines after it add to it, so
                // every result is used.
                checks = int(totalExpected(bookings) > 0) + int(totalCollected(bookings) > 0);
                checks += int(collectionRate(bookings) > 0) + dueCount(bookings);
                checks += int(weekdayStats(bookings).size()) + int(busiestWeekday(bookings).size());
                checks += int(avgPerDay(bookings)) + int(peakHours(bookings).size());
                checks += retentionStats(bookings).unique + cancelStats(bookings).total;
                checks += int(channelStats(bookings).size());
            },
            21);
        Floor floor;
        const Timing statsFloor = best([&] { floor = Floor::of(bookings); }, 21);
        QVERIFY(checks > 0);
        QCOMPARE(all.channels.size(), 4); // manual, QR, app, Online (Self)
        // 3000 is a multiple of 4, so a patient either has a mobile in every booking or in none:
        // 2250 are known by number and 750 by name.
        QCOMPARE(all.retention.unique, 3000);
        QCOMPARE(floor.unique, all.retention.unique);
        QCOMPARE(floor.channels, int(all.channels.size()));
        QCOMPARE(floor.days, qsizetype(28));
        QCOMPARE(floor.dues, all.dueCount);
        // Whole fees add up exactly in a double: 2000 bookings each at 300, 400, 600 and 700 make
        // 4,000,000.
        QCOMPARE(floor.expected, all.expected);
        for (int d = 0; d < 7; ++d)
            QCOMPARE(floor.weekdays[size_t(d)], all.weekdays.at(d).count);
        report("reading 10000 bookings", read, readFloor);
        report("every booking statistic over 10000 bookings, one pass", stats, statsFloor);
        report("every booking statistic over 10000 bookings, each on its own", separately, statsFloor);
    }

    void salesAnswer_of10000Bills_besideItsFloor()
    {
        QJsonArray invoices;
        QJsonArray daily;
        for (int i = 0; i < 10000; ++i) {
            // Each total is its paid and due parts together: bill 3 is 103.5, with 100 paid and
            // 3.5 due.
            invoices.append(QJsonObject { { "invoice_no", QStringLiteral("INV-%1").arg(i) },
                { "sale_date", "2025-06-02 10:00:00" }, { "customer_name", "Walk-in" },
                { "payment_method", i % 2 ? "upi" : "cash" }, { "grand_total", 100.5 + i }, { "paid_amount", 100 },
                { "due_amount", 0.5 + i }, { "status", i % 13 ? "completed" : "cancelled" } });
        }
        for (int d = 1; d <= 30; ++d)
            daily.append(QJsonObject { { "date", QStringLiteral("2025-06-%1").arg(d, 2, 10, QLatin1Char('0')) },
                { "bills", 333 }, { "revenue", 33333.3 } });
        const QJsonObject answer { { "summary", QJsonObject { { "bills", 10000 }, { "revenue", 1e6 } } },
            { "daily", daily }, { "invoices", invoices }, { "invoice_count", 10000 } };

        std::optional<SalesReportData> data;
        // Covers parsing and building the export table, whose result is dropped because only its
        // cost matters.
        const Timing read = best([&] {
            data = SalesReportData::fromJson(answer);
            (void)SalesSummaryReport::table(*data, QStringLiteral("01/06/2025 \u2192 30/06/2025"), QDateTime());
        });
        qint64 touched = 0;
        const Timing floor = best([&] {
            for (const QJsonValue &v : answer.value(QStringLiteral("invoices")).toArray())
                touched += v.toObject().value(QStringLiteral("invoice_no")).toString().size();
        });
        QVERIFY(data);
        QCOMPARE(data->invoices.size(), 10000);
        QVERIFY(!data->invoicesCapped);
        QVERIFY(touched > 0);
        report("reading a sales answer of 10000 bills and its export", read, floor);
    }
};

// Starts without a GUI application, so nothing timed here may need fonts or windows.
QTEST_GUILESS_MAIN(BenchReportStats)
#include "bench_booking_stats.moc"
