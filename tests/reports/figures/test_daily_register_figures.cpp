/*
 * Groups bookings by their date text into one DayStat a day, then checks the headline and the
 * export table made from such days. The grouping cases compare whole lists, so the order of the
 * days is tested along with the sums. The table cases start from hand-written days and don't
 * depend on the grouping.
 */
#include "figures/day_stat.h"

#include "report_bookings_fixture.h"

#include <QTest>

using namespace ReportFixture;

// QTest keeps column values by metatype, so the list types are declared before addColumn and
// QFETCH use them.
Q_DECLARE_METATYPE(QList<BookingModel>)
Q_DECLARE_METATYPE(QList<DayStat>)

class TestDailyRegisterFigures : public QObject
{
    Q_OBJECT

private slots:
    void dailyStats_data()
    {
        QTest::addColumn<QList<BookingModel>>("input");
        QTest::addColumn<QList<DayStat>>("expected");

        QTest::newRow("no bookings") << QList<BookingModel> {} << QList<DayStat> {};
        QTest::newRow("newest date first")
            << bookings({ { .paid = 100, .date = "2025-05-30" }, { .paid = 200, .date = "2025-06-02" },
                   { .paid = 300, .date = "2025-06-01" } })
            << QList<DayStat> { { "2025-06-02", 1, 200 }, { "2025-06-01", 1, 300 }, { "2025-05-30", 1, 100 } };
        // On 1 June the cancelled 500 is left out and the no-show's 50 stays, giving two bookings
        // and 50. A day with nothing but a cancelled booking still gets its row, with 0 collected.
        QTest::newRow("cancelled bookings count as bookings, their payments do not")
            << bookings({ { .status = "cancelled", .paid = 500, .date = "2025-06-01" },
                   { .status = "no_show", .paid = 50, .date = "2025-06-01" },
                   { .status = "cancelled", .paid = 70, .date = "2025-06-03" } })
            << QList<DayStat> { { "2025-06-03", 1, 0 }, { "2025-06-01", 2, 50 } };
        // A date with a time behind it is a different text and so a day of its own, ahead of the
        // shorter one. The two empty dates share a row, where the missing payment adds nothing to
        // the 10.
        QTest::newRow("dates compared as texts, the empty date last")
            << bookings({ { .paid = 10, .date = "" }, { .paid = 20, .date = "2025-06-01 10:00" },
                   { .paid = 30, .date = "2025-06-01" }, { .date = "" } })
            << QList<DayStat> { { "2025-06-01 10:00", 1, 20 }, { "2025-06-01", 1, 30 }, { "", 2, 10 } };
    }
    void dailyStats()
    {
        QFETCH(QList<BookingModel>, input);
        QFETCH(QList<DayStat>, expected);
        QCOMPARE(::dailyStats(input), expected);
    }

    void table_andHeadline()
    {
        // The undated day counts towards the totals: 1200.4 + 0 + 300 = 1500.40, and 3 + 1 + 2 = 6
        // bookings.
        const QList<DayStat> days { { "2025-06-02", 3, 1200.4 }, { "2025-06-01", 1, 0 }, { "", 2, 300 } };
        QCOMPARE(DailyRegisterReport::headline(days), QStringLiteral("Day-wise collection • Total ₹1,500.40"));
        const ExportTable t = DailyRegisterReport::table(days, "sub");
        QCOMPARE(t.title, QStringLiteral("Daily Register"));
        QCOMPARE(t.headers, (QStringList { "Date", "Bookings", "Collected" }));
        // Columns count from 0, so 2 is Collected. Its cells hold plain digits, without the
        // currency sign and grouping of the headline.
        QCOMPARE(t.moneyColumns, (QSet<int> { 2 }));
        QCOMPARE(t.rows,
            (QList<QStringList> {
                { "02/06/2025", "3", "1200.40" }, { "01/06/2025", "1", "0.00" }, { "", "2", "300.00" } }));
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "6", "1500.40" }));
    }

    void table_withoutBookings_hasAZeroFooter()
    {
        QCOMPARE(DailyRegisterReport::headline({}), QStringLiteral("Day-wise collection • Total ₹0.00"));
        const ExportTable t = DailyRegisterReport::table({}, "sub");
        QVERIFY(t.rows.isEmpty());
        // With no days the footer is still present and filled with zeros.
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "0", "0.00" }));
    }
};

QTEST_GUILESS_MAIN(TestDailyRegisterFigures)
#include "test_daily_register_figures.moc"
