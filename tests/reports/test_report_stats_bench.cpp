/*
 * Times the booking statistics and the reading of large answers over generated data and prints
 * each figure beside that of a simple loop over the same data. `best` runs a piece of work several
 * times and keeps the shortest time; `report` prints the two times and their ratio. The checks
 * between them cover the results, not the speed, and also use what the loops compute. The data
 * follow from the loop index alone, so each run measures the same work.
 */
#include "data/report_data.h"
#include "data/sales_report_data.h"
#include "figures/sales_summary_report.h"
#include "report_stats.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <limits>

/// The report statistics over 10,000 bookings and the reading of a sales
/// answer of 10,000 bills, each beside a floor measured in the same run (one
/// plain pass over the same data). Benchmarks to watch, not pass/fail timings.
class BenchReportStats : public QObject
{
    Q_OBJECT

    static qint64 best(const std::function<void()> &run, int runs = 9)
    {
        // Starts at the largest value so that the first run replaces it. The minimum is kept
        // rather than the mean, because other work on the machine can only lengthen a run. With
        // `runs` at 0 the start value would be returned.
        qint64 out = std::numeric_limits<qint64>::max();
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            run();
            out = std::min(out, t.nsecsElapsed());
        }
        return out;
    }

    static void report(const char *what, qint64 figure, qint64 floor)
    {
        // Times come in nanoseconds and are printed in milliseconds: 6,000,000 against a floor of
        // 2,000,000 reads "6.00 ms; floor 2.00 ms; ratio 3.0". The floor counts as at least 1, so
        // an unmeasurably short loop does not divide by zero.
        qInfo("%s: %.2f ms; floor %.2f ms; ratio %.1f", what, figure / 1e6, floor / 1e6,
            double(figure) / double(std::max<qint64>(1, floor)));
    }

private slots:
    void statistics_of10000Bookings_besideTheirFloor()
    {
        // "qr" and "QR" differ in case only. The six spellings must come out as five channels,
        // which is checked after the timing.
        static const char *sources[] = { "manual", "qr", "app", "online", "self", "QR" };
        static const char *statuses[] = { "completed", "pending", "cancelled", "no_show", "confirmed" };
        QJsonArray list;
        // The remainders spread the bookings over statuses, fees of 300 to 700, days 1 to 28, and
        // hours 8 to 19. Patients repeat after 3000. As 3000 is a multiple of 4, a given patient
        // either has the mobile number each time or lacks it each time, so name and number never
        // split one patient in two.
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
        const qint64 read = best([&] { data = ReportData::fromJson(answer); });
        // Takes in what the floor loop reads and is checked later, so the loop cannot be dropped
        // as having no effect. It keeps adding up over the repeated runs, hence the check for more
        // than zero and not for an exact sum.
        qint64 touched = 0;
        const qint64 readFloor = best([&] {
            for (const QJsonValue &v : answer.value(QStringLiteral("bookings")).toArray())
                touched += v.toObject().value(QStringLiteral("booking_id")).toInt();
        });
        // A refused answer leaves the optional empty; this has to stand before the first
        // dereference.
        QVERIFY(data);
        QCOMPARE(data->bookings.size(), 10000);
        QVERIFY(touched > 0);

        // Refers into `data`, which must not be assigned again while the reference is in use.
        const QList<BookingModel> &bookings = data->bookings;
        int checks = 0;
        const qint64 stats = best([&] {
            using namespace ReportStats;
            // The first statement assigns and the rest add, so `checks` holds the result of one
            // run and does not grow over the nine.
            checks = int(dueBookings(bookings).size());
            checks += int(totalExpected(bookings) > 0) + int(collectionRate(bookings) > 0);
            checks += int(weekdayStats(bookings).size()) + int(busiestWeekday(bookings).size());
            checks += int(avgPerDay(bookings)) + int(peakHours(bookings).size());
            checks += retentionStats(bookings).unique + cancelStats(bookings).total;
            checks += int(channelStats(bookings).size());
        });
        // Fee less payment is never below zero in this data, the lowest fee and the highest
        // payment both being 300, so the sum must end up positive.
        double floorSum = 0;
        const qint64 statsFloor = best([&] {
            for (const BookingModel &b : bookings)
                floorSum += b.consultationFee.value_or(0) - b.paidAmount.value_or(0);
        });
        QVERIFY(checks > 0 && floorSum > 0);
        QCOMPARE(ReportStats::channelStats(bookings).size(), 5);
        QCOMPARE(ReportStats::retentionStats(bookings).unique, 3000);
        report("reading 10000 bookings", read, readFloor);
        report("every booking statistic over 10000 bookings", stats, statsFloor);
    }

    void salesAnswer_of10000Bills_besideItsFloor()
    {
        QJsonArray invoices;
        QJsonArray daily;
        for (int i = 0; i < 10000; ++i) {
            // One bill in thirteen is cancelled, beginning with the first, so both statuses are
            // read.
            invoices.append(QJsonObject { { "invoice_no", QStringLiteral("INV-%1").arg(i) },
                { "sale_date", "2025-06-02 10:00:00" }, { "customer_name", "Walk-in" },
                { "payment_method", i % 2 ? "upi" : "cash" }, { "grand_total", 100.5 + i }, { "paid_amount", 100 },
                { "due_amount", 0.5 + i }, { "status", i % 13 ? "completed" : "cancelled" } });
        }
        for (int d = 1; d <= 30; ++d)
            daily.append(QJsonObject { { "date", QStringLiteral("2025-06-%1").arg(d, 2, 10, QLatin1Char('0')) },
                { "bills", 333 }, { "revenue", 33333.3 } });
        // `invoice_count` equals the length of the list, so the answer counts as complete; the
        // check on `invoicesCapped` below depends on it.
        const QJsonObject answer { { "summary", QJsonObject { { "bills", 10000 }, { "revenue", 1e6 } } },
            { "daily", daily }, { "invoices", invoices }, { "invoice_count", 10000 } };

        std::optional<SalesReportData> data;
        const qint64 read = best([&] {
            // The export table is built inside the timed run, so the printed figure covers both
            // reading and export.
            data = SalesReportData::fromJson(answer);
            (void)SalesSummaryReport::table(*data, QStringLiteral("01/06/2025 \u2192 30/06/2025"), QDateTime());
        });
        qint64 touched = 0;
        const qint64 floor = best([&] {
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

// No widget is used here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(BenchReportStats)
#include "test_report_stats_bench.moc"
