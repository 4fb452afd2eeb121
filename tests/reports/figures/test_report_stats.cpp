/*
 * Pins down the booking figures of ReportStats: money expected and collected, dues, weekdays,
 * hours, returning patients, cancellations and channels. Small helpers build bookings that differ
 * only in the fields a test looks at, and the _data slots feed rows to the slot of the same name.
 * The closing test sends a generated list and an empty one through the single-pass bookingStats
 * and through the separate functions, so a rule changed in one place but not in the other fails
 * there.
 */
#include "figures/report_stats.h"
#include "reports_test_support.h"

#include "formats.h"

#include <QTest>

using namespace ReportStats;

using Bookings = QList<BookingModel>;
Q_DECLARE_METATYPE(Bookings)
Q_DECLARE_METATYPE(ReportStats::Repeater)

namespace
{

// The bookings carry neither a fee nor a payment, so only the date text can change the result.
Bookings onDates(const QStringList &dates)
{
    Bookings out;
    for (const QString &d : dates)
        out.append(reportBooking(std::nullopt, std::nullopt, QStringLiteral("completed"), d));
    return out;
}

// A nullopt entry becomes a booking without a time, which peakHours has to skip.
Bookings atTimes(const QList<std::optional<QString>> &times)
{
    Bookings out;
    for (const auto &t : times) {
        BookingModel b;
        b.bookingTime = t;
        out.append(b);
    }
    return out;
}

// Keeps the order channelStats returned, because the tests check the ranking as well as the
// counts.
QList<std::pair<QString, int>> channels(const Bookings &bookings)
{
    QList<std::pair<QString, int>> out;
    for (const ChannelStat &c : channelStats(bookings))
        out.append({ c.label, c.count });
    return out;
}

} // namespace

class TestReportStats : public QObject
{
    Q_OBJECT

private slots:
    void collectionFigures_data()
    {
        QTest::addColumn<Bookings>("bookings");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("rate");

        // 500 + 300 = 800 is expected and 300 collected, so 500 is due and the rate is 300 / 800 =
        // 37.5%. The cancelled booking adds to neither sum, although it was paid in full.
        QTest::newRow("cancelled left out") << Bookings { reportBooking(500, std::nullopt), reportBooking(300, 300),
            reportBooking(200, 200, QStringLiteral("cancelled")) }
                                            << "₹800"
                                            << "₹300"
                                            << "₹500"
                                            << "37.5%";
        // 600 / 500 would be 120%, so the rate is held at 100%. The due is not held at zero and
        // goes to -₹100.
        QTest::newRow("overpaid gives a negative due and 100%") << Bookings { reportBooking(500, 600) } << "₹500"
                                                                << "₹600"
                                                                << "-₹100"
                                                                << "100.0%";
        // With nothing expected the rate is 0 instead of a division by zero, while the payment
        // still counts as collected.
        QTest::newRow("no fee: collected only, rate 0") << Bookings { reportBooking(std::nullopt, 250) } << "₹0"
                                                        << "₹250"
                                                        << "-₹250"
                                                        << "0.0%";
        // A status the figures do not know, here "odd", counts too: 400 + 100 = 500 expected, 100
        // + 100 = 200 collected, and 200 / 500 = 40%.
        QTest::newRow("no_show counts like any other") << Bookings { reportBooking(400, 100, QStringLiteral("no_show")),
            reportBooking(100, 100, QStringLiteral("odd")) }
                                                       << "₹500"
                                                       << "₹200"
                                                       << "₹300"
                                                       << "40.0%";
        QTest::newRow("no bookings") << Bookings {} << "₹0"
                                     << "₹0"
                                     << "₹0"
                                     << "0.0%";
    }
    void collectionFigures()
    {
        QFETCH(Bookings, bookings);
        const double expected = totalExpected(bookings);
        const double collected = totalCollected(bookings);
        QTEST(fmtMoney(expected), "expected");
        QTEST(fmtMoney(collected), "collected");
        QTEST(fmtMoney(expected - collected), "due");
        QTEST(percentText(collectionRate(bookings)), "rate");
    }

    // The ids follow input order except for the cancelled booking, so the expected list shows the
    // sorting directly. Bookings 5, 6 and 7 drop out: one is cancelled, one has no fee and one is
    // fully paid.
    void dueBookings_largestFirstCountableOnly()
    {
        BookingModel a = reportBooking(400, 200); // 200
        a.bookingId = 1;
        BookingModel b = reportBooking(800, std::nullopt); // 800
        b.bookingId = 2;
        BookingModel c = reportBooking(500, 0); // 500
        c.bookingId = 3;
        BookingModel tieA = reportBooking(700, 500); // 200, after a
        tieA.bookingId = 4;
        BookingModel cancelled = reportBooking(900, std::nullopt, QStringLiteral("cancelled"));
        cancelled.bookingId = 5;
        BookingModel noFee = reportBooking(std::nullopt, std::nullopt);
        noFee.bookingId = 6;
        BookingModel paidUp = reportBooking(300, 300);
        paidUp.bookingId = 7;
        // 0.4 is more than zero, so this booking is due and counted even though its amount prints
        // as ₹0.
        BookingModel tiny = reportBooking(0.4, std::nullopt);
        tiny.bookingId = 8;
        const Bookings input { a, cancelled, b, noFee, c, paidUp, tieA, tiny };
        QList<int> ids;
        for (const BookingModel &d : dueBookings(input))
            ids.append(d.bookingId);
        // Dues run 800, 500, 200, 200, 0.4. Bookings 1 and 4 tie at 200 and must stay in input
        // order, which an unstable sort would not promise.
        QCOMPARE(ids, (QList<int> { 2, 3, 1, 4, 8 }));
        QCOMPARE(dueCount(input), 5);
        QCOMPARE(fmtMoney(dueOf(tiny)), QStringLiteral("₹0"));
        // Overpayment gives a negative due here as well, so a caller cannot take the result to be
        // zero or more.
        QCOMPARE(dueOf(reportBooking(500, 600)), -100.0);
        QCOMPARE(input.first().bookingId, 1);
    }

    void weekdays_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QString>("busiest");
        QTest::addColumn<QList<int>>("counts");

        // Without bookings there is no busiest day, so the text is a dash, but all seven rows are
        // still there with zeros.
        QTest::newRow("none") << QStringList {} << "\u2014" << QList<int> { 0, 0, 0, 0, 0, 0, 0 };
        // 2 June 2025 is a Monday, 6 June a Friday.
        QTest::newRow("tie goes to the earlier day") << QStringList { "2025-06-06", "2025-06-02", "2025-06-06",
            "2025-06-02", "2025-06-06 10:00:00", "2025-06-02T09:30" }
                                                     << "Mon" << QList<int> { 3, 0, 0, 0, 3, 0, 0 };
        // Of the four texts only 2025-06-08, a Sunday, is a date in the expected form. The others
        // must not land in some default weekday.
        QTest::newRow("unreadable dates skipped") << QStringList { "", "06/06/2025", "2025-13-01", "2025-06-08" }
                                                  << "Sun" << QList<int> { 0, 0, 0, 0, 0, 0, 1 };
    }
    void weekdays()
    {
        QFETCH(QStringList, dates);
        QFETCH(QList<int>, counts);
        const QList<WeekdayStat> stats = weekdayStats(onDates(dates));
        QList<int> got;
        QStringList labels;
        for (const WeekdayStat &w : stats) {
            got.append(w.count);
            labels.append(w.label);
        }
        // The labels are checked for every data row: the week starts on Monday and days without
        // bookings keep their place.
        QCOMPARE(labels, (QStringList { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" }));
        QCOMPARE(got, counts);
        QTEST(busiestWeekday(onDates(dates)), "busiest");
    }

    void avgPerDay_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<double>("average");
        QTest::newRow("none") << QStringList {} << 0.0;
        // Six bookings over two distinct dates give 6 / 2 = 3. The empty 2 June in between is not
        // a day in this average.
        QTest::newRow("five on one day, one on another") << QStringList { "2025-06-01", "2025-06-01", "2025-06-01",
            "2025-06-01", "2025-06-01", "2025-06-03" } << 3.0;
        // The date text is grouped as it stands, unlike in the weekday counts, which skip
        // unreadable dates. Three bookings over two groups, "" and 2025-06-01, give 1.5.
        QTest::newRow("empty text is a day of its own") << QStringList { "", "", "2025-06-01" } << 1.5;
    }
    void avgPerDay()
    {
        QFETCH(QStringList, dates);
        // The qualifier is needed: inside the class, avgPerDay alone names this slot and hides the
        // function under test.
        QTEST(ReportStats::avgPerDay(onDates(dates)), "average");
    }

    void peakHoursAndLabels()
    {
        // Only 13:45, 00:15 and 12:00 count. "9:30" and "7" lack a two-digit hour followed by
        // minutes, 24 is past the last hour of the day, and one booking has no time.
        const QList<HourStat> hours
            = peakHours(atTimes({ QStringLiteral("13:45"), QStringLiteral("00:15"), QStringLiteral("12:00"),
                QStringLiteral("9:30"), std::nullopt, QStringLiteral("24:00"), QStringLiteral("7") }));
        // Equal counts come out in hour order, not input order, and hours without bookings have no
        // row. Hours 0 and 12 are the two that a plain modulo 12 would label as 0.
        QCOMPARE(hours,
            (QList<HourStat> { { 0, QStringLiteral("12 AM"), 1 }, { 12, QStringLiteral("12 PM"), 1 },
                { 13, QStringLiteral("1 PM"), 1 } }));
        QCOMPARE(hourLabel(9), QStringLiteral("9 AM"));
        QCOMPARE(hourLabel(15), QStringLiteral("3 PM"));
        QCOMPARE(hourLabel(23), QStringLiteral("11 PM"));
        QVERIFY(peakHours({}).isEmpty());
    }

    void retention_data()
    {
        QTest::addColumn<Bookings>("bookings");
        QTest::addColumn<int>("unique");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("repeatBookings");
        QTest::addColumn<double>("avgVisits");
        QTest::addColumn<QList<Repeater>>("top");

        QTest::newRow("none") << Bookings {} << 0 << 0 << 0 << 0.0 << QList<Repeater> {};
        // The mobile number identifies the patient when there is one. One patient with two
        // bookings makes avgVisits 2 / 1 = 2, and the name from the first booking is the one
        // listed.
        QTest::newRow("same mobile, two names: first name kept")
            << Bookings { patientBooking("Asha", "98450"), patientBooking("Asha K", "98450") } << 1 << 1 << 2 << 2.0
            << QList<Repeater> { { "Asha", "98450", 2 } };
        // A booking with a mobile is never joined to one without, even under the same name. That
        // leaves two patients, one of them returning, and 3 / 2 = 1.5 visits on average.
        QTest::newRow("no mobile: names ignoring case")
            << Bookings { patientBooking("Ravi", ""), patientBooking("RAVI", ""), patientBooking("Ravi", "98000") } << 2
            << 1 << 2 << 1.5 << QList<Repeater> { { "Ravi", "", 2 } };
        Bookings seven;
        for (int p = 0; p < 7; ++p) {
            // Patient 3 comes three times; the others twice, in the order they first appear.
            const int visits = p == 3 ? 3 : 2;
            for (int v = 0; v < visits; ++v)
                seven.append(patientBooking(QStringLiteral("P%1").arg(p), QStringLiteral("9%1").arg(p)));
        }
        // Six patients with two visits and one with three make 6 * 2 + 3 = 15 bookings. P3 leads
        // on count, P0, P1, P2 and P4 follow in order of appearance, and P5 and P6 fall off the
        // list. The totals still cover all seven.
        QTest::newRow("seven repeaters, top five with ties in first order")
            << seven << 7 << 7 << 15 << 15.0 / 7
            << QList<Repeater> { { "P3", "93", 3 }, { "P0", "90", 2 }, { "P1", "91", 2 }, { "P2", "92", 2 },
                   { "P4", "94", 2 } };
    }
    void retention()
    {
        QFETCH(Bookings, bookings);
        const RetentionStat r = retentionStats(bookings);
        QTEST(r.unique, "unique");
        QTEST(r.repeat, "repeat");
        QTEST(r.repeatBookings, "repeatBookings");
        QTEST(r.avgVisits, "avgVisits");
        QTEST(r.top, "top");
    }

    void cancellations()
    {
        // Status text is matched with its case, so "Cancelled" raises the total to 4 but not the
        // cancelled count. Lost revenue is the 500 of the cancelled booking; the no-show's 400 is
        // not part of it.
        const CancelStat c = cancelStats({ reportBooking(500, std::nullopt, QStringLiteral("cancelled")),
            reportBooking(400, std::nullopt, QStringLiteral("no_show")), reportBooking(300, 300),
            reportBooking(std::nullopt, std::nullopt, QStringLiteral("Cancelled")) });
        QCOMPARE(c.total, 4);
        QCOMPARE(c.cancelled, 1);
        QCOMPARE(c.noShow, 1);
        QCOMPARE(c.lostRevenue, 500.0);
        // An empty list must give plain zeros, so callers can show the result without checking for
        // bookings first.
        const CancelStat none = cancelStats({});
        QCOMPARE(none.total + none.cancelled + none.noShow, 0);
        QCOMPARE(none.lostRevenue, 0.0);
    }

    void channels_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("counts");

        QTest::newRow("none") << QStringList {} << QStringList {} << QList<int> {};
        QTest::newRow("letter case is one channel")
            << QStringList { "QR", "manual", "qr", "Qr" } << QStringList { "QR Scan", "Counter (Manual)" }
            << QList<int> { 3, 1 };
        // Sources are grouped by the label they show, not by their raw text: two "self" and two
        // "online" make one row of 4.
        QTest::newRow("online and self read alike, so are one channel")
            << QStringList { "self", "online", "app", "online", "self", "app" }
            << QStringList { "Online (Self)", "Patient App" } << QList<int> { 4, 2 };
        QTest::newRow("ties keep the first order") << QStringList { "app", "qr", "qr", "app" }
                                                   << QStringList { "Patient App", "QR Scan" } << QList<int> { 2, 2 };
        // The source is trimmed before grouping, so " walk-in " joins "walk-in". Unknown appears
        // first in the input but ranks second, because the larger count goes first.
        QTest::newRow("unknown sources") << QStringList { "", " walk-in ", "walk-in" }
                                         << QStringList { "Walk-in", "Unknown" } << QList<int> { 2, 1 };
    }
    void channels()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, counts);
        Bookings bookings;
        for (const QString &s : sources)
            bookings.append(sourceBooking(s));
        QList<std::pair<QString, int>> expected;
        for (qsizetype i = 0; i < labels.size(); ++i)
            expected.append({ labels[i], counts[i] });
        // The leading :: reaches the helper above; plain channels would name this slot, which
        // takes no arguments.
        QCOMPARE(::channels(bookings), expected);
    }

    // Results run from 1 for Monday to 7 for Sunday, and 0 means the text is not a date. Anything
    // that indexes by weekday has to handle the 0 first.
    void isoWeekday_readsTheFixedWidthDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weekday");
        QTest::newRow("a Monday") << "2025-06-02" << 1;
        QTest::newRow("a Sunday") << "2025-06-08" << 7;
        QTest::newRow("leap day") << "2024-02-29" << 4;
        QTest::newRow("no leap day") << "2025-02-29" << 0;
        QTest::newRow("month 13") << "2025-13-01" << 0;
        QTest::newRow("day 0") << "2025-06-00" << 0;
        QTest::newRow("with a time") << "2025-06-06 10:00:00" << 5;
        QTest::newRow("with an ISO time") << "2025-06-02T09:30" << 1;
        QTest::newRow("with a lower-case t") << "2025-06-02t09:30" << 1;
        // A bad time spoils the whole text, although its first ten characters are a valid Monday.
        // Cutting the text to ten characters before reading it would break this row.
        QTest::newRow("an unreadable time") << "2025-06-02 25:00" << 0;
        QTest::newRow("another separator") << "2025-06-02/09:30" << 0;
        QTest::newRow("short month") << "2025-6-02" << 0;
        QTest::newRow("slashes") << "2025/06/02" << 0;
        QTest::newRow("day first") << "02-06-2025" << 0;
        // A general number parser could accept the sign here or the full-width digits below. Only
        // the ASCII digits 0 to 9 may fill the date positions.
        QTest::newRow("a sign") << "+025-06-02" << 0;
        QTest::newRow("wide digits") << QString::fromUtf8("２０２５-06-02") << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void isoWeekday_readsTheFixedWidthDate()
    {
        QFETCH(QString, text);
        QTEST(isoWeekday(text), "weekday");
    }

    // The one pass gives every figure exactly as its own function does.
    void bookingStats_matchEveryFigureOnItsOwn()
    {
        // The lists include spellings that must merge and spaces that must be trimmed, so the
        // grouping rules are exercised in both code paths.
        static const char *sources[] = { "manual", "qr", "app", "online", "self", "QR", " walk-in " };
        static const char *statuses[] = { "completed", "pending", "cancelled", "no_show", "confirmed" };
        Bookings bookings;
        // The fields repeat with different periods, so gaps in one field meet many values of the
        // others. Nothing is random, and a failure can be repeated.
        for (int i = 0; i < 700; ++i) {
            // Every seventh booking has no fee and every third no payment. The fee is 300 to 700
            // in step with the status, so a payment of 300 leaves completed bookings with a fee at
            // exactly zero due.
            BookingModel b = reportBooking(i % 7 ? std::optional<double>(300 + i % 5 * 100) : std::nullopt,
                i % 3 ? std::optional<double>(300) : std::nullopt, QString::fromLatin1(statuses[i % 5]),
                i % 11 ? QStringLiteral("2025-06-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')) : QStringLiteral("x"));
            // i % 26 runs up to 25, so "24:15" and "25:15" occur and both paths must reject them.
            // Every thirteenth booking has no time at all.
            b.bookingTime = i % 13
                ? std::optional<QString>(QStringLiteral("%1:15").arg(i % 26, 2, 10, QLatin1Char('0')))
                : std::nullopt;
            b.patientName = QStringLiteral("Patient %1").arg(i % 90);
            // Every fourth booking has no mobile and is matched by name; the rest share numbers
            // under differing names.
            b.patientMobile = i % 4 ? QStringLiteral("98%1").arg(i % 60, 8, 10, QLatin1Char('0')) : QString();
            b.bookingSource = QString::fromLatin1(sources[i % 7]);
            bookings.append(b);
        }
        // The second list is empty, which checks that both paths agree on their zero and dash
        // values as well.
        for (const Bookings &list : { bookings, Bookings {} }) {
            const BookingStats s = bookingStats(list);
            QCOMPARE(s.expected, ReportStats::totalExpected(list));
            QCOMPARE(s.collected, ReportStats::totalCollected(list));
            QCOMPARE(s.rate, ReportStats::collectionRate(list));
            QCOMPARE(s.dueCount, ReportStats::dueCount(list));
            QCOMPARE(s.weekdays, ReportStats::weekdayStats(list));
            QCOMPARE(s.busiestWeekday, ReportStats::busiestWeekday(list));
            QCOMPARE(s.avgPerDay, ReportStats::avgPerDay(list));
            QCOMPARE(s.hours, ReportStats::peakHours(list));
            const RetentionStat r = ReportStats::retentionStats(list);
            QCOMPARE(s.retention.unique, r.unique);
            QCOMPARE(s.retention.repeat, r.repeat);
            QCOMPARE(s.retention.repeatBookings, r.repeatBookings);
            QCOMPARE(s.retention.avgVisits, r.avgVisits);
            QCOMPARE(s.retention.top, r.top);
            const CancelStat c = ReportStats::cancelStats(list);
            QCOMPARE(s.cancel.total, c.total);
            QCOMPARE(s.cancel.cancelled, c.cancelled);
            QCOMPARE(s.cancel.noShow, c.noShow);
            QCOMPARE(s.cancel.lostRevenue, c.lostRevenue);
            QCOMPARE(s.channels, ReportStats::channelStats(list));
        }
        // "qr" and "QR" one row, "online" and "self" one "Online (Self)" row.
        QCOMPARE(bookingStats(bookings).channels.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestReportStats)
#include "test_report_stats.moc"
