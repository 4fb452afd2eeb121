/*
 * Checks which bookings are still owed money, in what order, and how they are worded and exported.
 * ReportStats::dueBookings filters and sorts first, and DueListReport then takes that list for the
 * headline or the table. The due is the fee less the payment, with a missing payment counted as
 * zero.
 */
#include "figures/due_list_report.h"
#include "figures/report_stats.h"

#include "report_bookings_fixture.h"

#include <QTest>

using namespace ReportFixture;

Q_DECLARE_METATYPE(QList<BookingModel>)

class TestDueListFigures : public QObject
{
    Q_OBJECT

private slots:
    void dueList_data()
    {
        QTest::addColumn<QList<BookingModel>>("input");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("headline");

        QTest::newRow("cancelled with a fee and nothing paid is never listed")
            << bookings({ { .status = "cancelled", .fee = 500, .patient = "A" } }) << QStringList {}
            << "0 pending • Total due ₹0.00";
        // A has paid 100 but has no fee, so there is nothing to owe. C has no payment, so the
        // whole 500 is due.
        QTest::newRow("no fee is never listed, a fee without payment is")
            << bookings({ { .paid = 100, .patient = "A" }, { .patient = "B" }, { .fee = 500, .patient = "C" } })
            << QStringList { "C" } << "1 pending • Total due ₹500.00";
        // The 100 overpaid by B is not set against anyone's due: the total stays at zero instead
        // of going negative.
        QTest::newRow("paid in full or overpaid is not listed")
            << bookings({ { .fee = 500, .paid = 500, .patient = "A" }, { .fee = 500, .paid = 600, .patient = "B" } })
            << QStringList {} << "0 pending • Total due ₹0.00";
        // The small due must not be rounded to whole rupees anywhere, or A would drop off the list
        // or show as ₹0.
        QTest::newRow("a due of 0.4 is listed and written in paise")
            << bookings({ { .fee = 100.4, .paid = 100, .patient = "A" } }) << QStringList { "A" }
            << "1 pending • Total due ₹0.40";
        QTest::newRow("largest due first") << bookings(
            { { .fee = 200, .patient = "A" }, { .fee = 800, .patient = "B" }, { .fee = 500, .patient = "C" } })
                                           << QStringList { "B", "C", "A" } << "3 pending • Total due ₹1,500.00";
        // D owes 500 - 200 = 300, the same as A and C, so the three follow B in input order. The
        // total is 900 + 3 x 300 = 1,800.
        QTest::newRow("equal dues keep the list's order")
            << bookings({ { .fee = 300, .patient = "A" }, { .fee = 900, .patient = "B" },
                   { .fee = 300, .patient = "C" }, { .fee = 500, .paid = 200, .patient = "D" } })
            << QStringList { "B", "A", "C", "D" } << "4 pending • Total due ₹1,800.00";
    }
    void dueList()
    {
        QFETCH(QList<BookingModel>, input);
        QFETCH(QStringList, listed);
        QFETCH(QString, headline);
        // The headline gets the filtered list, so its count is the number of dues and not of
        // bookings.
        const QList<BookingModel> dues = ReportStats::dueBookings(input);
        QStringList names;
        for (const BookingModel &b : dues)
            names << b.patientName;
        QCOMPARE(names, listed);
        QCOMPARE(DueListReport::headline(dues), headline);
    }

    void table_rowsWithoutTheDoctorPrefix_andTheTotal()
    {
        // Both bookings owe 300, 500 - 200 and 300 - 0, so they stay in the order written here.
        // The comma in the first name must reach its cell unchanged.
        const QList<BookingModel> dues = ReportStats::dueBookings(bookings({ { .fee = 500,
                                                                                 .paid = 200,
                                                                                 .doctor = "Asha Rao",
                                                                                 .date = "2025-06-02",
                                                                                 .patient = "Ravi, K",
                                                                                 .mobile = "9876543210" },
            { .fee = 300, .doctor = "Vikram Sen", .date = "2025-06-01", .patient = "Meena", .mobile = "" } }));
        const ExportTable t = DueListReport::table(dues, "01/06/2025 → 10/06/2025 • Generated x");
        QCOMPARE(t.title, QStringLiteral("Due List"));
        QCOMPARE(t.headers, (QStringList { "Patient", "Mobile", "Doctor", "Date", "Fee", "Paid", "Due" }));
        QCOMPARE(t.rows,
            (QList<QStringList> { { "Ravi, K", "9876543210", "Asha Rao", "02/06/2025", "500.00", "200.00", "300.00" },
                { "Meena", "", "Vikram Sen", "01/06/2025", "300.00", "0.00", "300.00" } }));
        // Only the due is totalled. The footer cells under Fee and Paid stay empty, though both
        // are money columns.
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "", "", "", "", "", "600.00" }));
        QCOMPARE(t.moneyColumns, (QSet<int> { 4, 5, 6 }));
    }

    void table_withoutDues_hasHeadersAndAZeroFooter()
    {
        const ExportTable t = DueListReport::table({}, "s");
        // An empty list still exports the full set of headers, with a footer of the same width.
        QCOMPARE(t.headers.size(), 7);
        QVERIFY(t.rows.isEmpty());
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "", "", "", "", "", "0.00" }));
    }
};

QTEST_GUILESS_MAIN(TestDueListFigures)
#include "test_due_list_figures.moc"
