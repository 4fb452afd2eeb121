/*
 * Checks how bookings are summed into one DoctorStat per doctor id, and how those become the rows
 * and footer of the export. Cancelled bookings count in the totals but bring no money, while the
 * other statuses add both fee and payment. The grouping tests go through the booking fixture, and
 * the rate and table tests build their stats directly.
 */
#include "figures/doctor_stat.h"

#include "report_bookings_fixture.h"

#include <QTest>

using namespace ReportFixture;

Q_DECLARE_METATYPE(QList<BookingModel>)
Q_DECLARE_METATYPE(QList<DoctorStat>)

namespace
{

// The three ints and two doubles are easy to swap unnoticed: total, completed, cancelled, then
// expected, collected.
DoctorStat stat(const char *name, int total, int completed, int cancelled, double expected, double collected)
{
    return DoctorStat { QString::fromUtf8(name), total, completed, cancelled, expected, collected };
}

// The copies are equal here. They become separate bookings once the fixture gives each its own id.
QList<B> repeat(int n, B b)
{
    return QList<B>(n, b);
}

} // namespace

class TestDoctorPerformanceFigures : public QObject
{
    Q_OBJECT

private slots:
    void doctorStats_data()
    {
        QTest::addColumn<QList<BookingModel>>("input");
        QTest::addColumn<QList<DoctorStat>>("expected");

        QTest::newRow("no bookings") << QList<BookingModel> {} << QList<DoctorStat> {};

        // Seven completed bookings bring 700 expected and 700 collected. The no-show adds its fee
        // of 100, making 800 expected, and the two cancelled ones add to the count alone.
        QList<B> ten = repeat(7, B { .status = "completed", .fee = 100, .paid = 100 });
        ten << B { .status = "cancelled", .fee = 100 } << B { .status = "cancelled", .fee = 100 }
            << B { .status = "no_show", .fee = 100 };
        QTest::newRow("cancelled count, the no-show counts for money")
            << bookings(ten) << QList<DoctorStat> { stat("Asha Rao", 10, 7, 2, 800, 700) };

        QTest::newRow("pending and confirmed are neither done nor cancelled")
            << bookings({ { .status = "pending", .fee = 300 }, { .status = "confirmed", .fee = 300, .paid = 100 } })
            << QList<DoctorStat> { stat("Asha Rao", 2, 0, 0, 600, 100) };

        // The id decides the group, not the name. Id 1 sums 200 + 100 = 300 under the name seen
        // first, and id 2 stands above it with 500.
        QTest::newRow("same name, two ids: two rows; one id, two names: the first name")
            << bookings({ { .fee = 200, .paid = 200, .doctorId = 1, .doctor = "Asha Rao" },
                   { .fee = 500, .paid = 500, .doctorId = 2, .doctor = "Asha Rao" },
                   { .fee = 100, .paid = 100, .doctorId = 1, .doctor = "A. Rao" } })
            << QList<DoctorStat> { stat("Asha Rao", 1, 1, 0, 500, 500), stat("Asha Rao", 2, 2, 0, 300, 300) };

        // Even the 400 paid on a cancelled booking is left out of the collected sum.
        QTest::newRow("all cancelled: nothing expected, 100 % cancelled")
            << bookings({ { .status = "cancelled", .fee = 400, .paid = 400 }, { .status = "cancelled", .fee = 400 } })
            << QList<DoctorStat> { stat("Asha Rao", 2, 0, 2, 0, 0) };

        // The first booking's name is empty and stays so, though a later one in the group has a
        // name.
        QTest::newRow("bookings without a doctor form one group of id 0")
            << bookings({ { .fee = 100, .paid = 50, .doctorId = 0, .doctor = "" },
                   { .fee = 100, .paid = 50, .doctorId = 0, .doctor = "Walk-in desk" } })
            << QList<DoctorStat> { stat("", 2, 2, 0, 200, 100) };

        // C, B and D tie at 100 and keep the order of the input, which is neither by id nor by
        // name. An unstable sort could break this.
        QTest::newRow("most collected first, equal collections in order of first appearance")
            << bookings({ { .paid = 100, .doctorId = 3, .doctor = "C" }, { .paid = 900, .doctorId = 1, .doctor = "A" },
                   { .paid = 100, .doctorId = 2, .doctor = "B" }, { .paid = 100, .doctorId = 4, .doctor = "D" } })
            << QList<DoctorStat> { stat("A", 1, 1, 0, 0, 900), stat("C", 1, 1, 0, 0, 100), stat("B", 1, 1, 0, 0, 100),
                   stat("D", 1, 1, 0, 0, 100) };
    }
    void doctorStats()
    {
        QFETCH(QList<BookingModel>, input);
        QFETCH(QList<DoctorStat>, expected);
        QCOMPARE(::doctorStats(input), expected);
    }

    void cancelRate_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<double>("rate");
        // Zero bookings give a rate of 0 instead of a division by zero.
        QTest::newRow("no bookings") << 0 << 0 << 0.0;
        QTest::newRow("2 of 10") << 10 << 2 << 20.0;
        QTest::newRow("all") << 3 << 3 << 100.0;
    }
    void cancelRate()
    {
        QFETCH(int, total);
        QFETCH(int, cancelled);
        QFETCH(double, rate);
        QCOMPARE(stat("X", total, 0, cancelled, 0, 0).cancelRate(), rate);
    }

    void table_rowsAndFooter()
    {
        // The table keeps the order it is given: the first row has collected less than the second.
        const QList<DoctorStat> stats { stat("Asha Rao", 3, 2, 1, 1000, 600), stat("Vikram Sen", 5, 5, 0, 1500, 1500.4),
            stat("Noor Ali", 2, 0, 2, 0, 0) };
        const ExportTable t = DoctorPerformanceReport::table(stats, "01/06/2025 → 10/06/2025 • Generated x");
        QCOMPARE(t.title, QStringLiteral("Doctor Performance"));
        QCOMPARE(t.subtitle, QStringLiteral("01/06/2025 → 10/06/2025 • Generated x"));
        QCOMPARE(t.headers,
            (QStringList { "Doctor", "Bookings", "Done", "Cancelled", "Cancel %", "Expected", "Collected", "Due" }));
        QCOMPARE(t.rows.at(0), (QStringList { "Asha Rao", "3", "2", "1", "33.3%", "1000.00", "600.00", "400.00" }));
        // An overpayment gives a negative due, 1500 - 1500.40 = -0.40, and is not cut off at zero.
        QCOMPARE(t.rows.at(1), (QStringList { "Vikram Sen", "5", "5", "0", "0.0%", "1500.00", "1500.40", "-0.40" }));
        QCOMPARE(t.rows.at(2), (QStringList { "Noor Ali", "2", "0", "2", "100.0%", "0.00", "0.00", "0.00" }));
        // Stops the test before the footer is dereferenced below.
        QVERIFY(t.footer);
        // Each column adds up to its footer, the due too.
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "10", "7", "3", "", "2500.00", "2100.40", "399.60" }));
        // Counted from 0, these are Expected, Collected and Due. The percent column is no money
        // column, and its footer cell stays empty.
        QCOMPARE(t.moneyColumns, (QSet<int> { 5, 6, 7 }));
    }

    void table_withoutBookings_hasAZeroFooter()
    {
        const ExportTable t = DoctorPerformanceReport::table({}, "s");
        QVERIFY(t.rows.isEmpty());
        // The footer keeps its eight cells without doctors, so it still lines up with the headers.
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "0", "0", "0", "", "0.00", "0.00", "0.00" }));
    }
};

QTEST_GUILESS_MAIN(TestDoctorPerformanceFigures)
#include "test_doctor_performance_figures.moc"
