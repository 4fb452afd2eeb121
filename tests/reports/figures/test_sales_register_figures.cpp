/*
 * Tests the day-wise sales register: the due of a day, the sorted days, the exported table with
 * its footer, and the note under it. A day's due comes from the server's figure, or from the
 * listed bills when that figure is zero and the list is complete. The days built that way feed the
 * headline and the table, so the main test follows the same data through all three and checks that
 * the amounts still add up.
 */
#include "figures/sales_register_report.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<SaleInvoiceRow>)
Q_DECLARE_METATYPE(QList<DailySales>)

namespace
{

// The status defaults to completed, so a test names it only where it matters.
SaleInvoiceRow bill(const char *date, double due, const char *status = "completed")
{
    SaleInvoiceRow r;
    r.saleDate = QString::fromUtf8(date);
    r.dueAmount = due;
    r.status = QString::fromUtf8(status);
    return r;
}

} // namespace

class TestSalesRegisterFigures : public QObject
{
    Q_OBJECT

private slots:
    void dueOf_data()
    {
        QTest::addColumn<double>("serverDue");
        QTest::addColumn<QList<SaleInvoiceRow>>("invoices");
        QTest::addColumn<bool>("capped");
        QTest::addColumn<double>("due");

        // For 2024-05-01 the usable bills are 40 and 60. The 500 is cancelled and the 70 belongs
        // to the next day, so either one leaking in changes the sum visibly.
        const QList<SaleInvoiceRow> owing { bill("2024-05-01", 40), bill("2024-05-01 18:20:00", 60),
            bill("2024-05-01", 500, "cancelled"), bill("2024-05-02", 70) };
        // The bills would give 100, so 150 shows that a server figure other than zero is taken
        // without looking at them.
        QTest::newRow("the server's due wins") << 150.0 << owing << false << 150.0;
        QTest::newRow("no invoice rows: the server's figure") << 0.0 << QList<SaleInvoiceRow> {} << false << 0.0;
        QTest::newRow("derived from the day's bills, the cancelled one left out, dates cut to ten characters")
            << 0.0 << owing << false << 100.0;
        QTest::newRow("no bill of that day: the server's figure")
            << 0.0 << QList<SaleInvoiceRow> { bill("2024-05-02", 70) } << false << 0.0;
        QTest::newRow("only cancelled bills of that day count as none")
            << 0.0 << QList<SaleInvoiceRow> { bill("2024-05-01", 500, "cancelled") } << false << 0.0;
        // As in the row above, only the status differs from a normal bill, but the match is
        // case-sensitive and the 25 stays in.
        QTest::newRow("\"Cancelled\" in another case is not cancelled")
            << 0.0 << QList<SaleInvoiceRow> { bill("2024-05-01", 25, "Cancelled") } << false << 25.0;
        // These are the bills that gave 100 above. With a capped list their sum could be too low,
        // so the day keeps the server's 0.
        QTest::newRow("a capped list takes the server's figure, not the partial bills") << 0.0 << owing << true << 0.0;
    }
    void dueOf()
    {
        QFETCH(double, serverDue);
        QFETCH(QList<SaleInvoiceRow>, invoices);
        QFETCH(bool, capped);
        QFETCH(double, due);
        SalesReportData data;
        data.invoices = invoices;
        data.invoicesCapped = capped;
        // A capped list holds fewer rows than the total count, so the count is raised to keep the
        // data consistent.
        data.invoiceCount = static_cast<int>(invoices.size()) + (capped ? 10 : 0);
        QCOMPARE(SalesRegisterReport::dueOf(DailySales { "2024-05-01", 3, 1000, serverDue }, data), due);
    }

    void days_newestFirst_collectedPlusDueIsRevenue_andTheTable_data()
    {
        QTest::addColumn<QList<DailySales>>("daily");
        // The second day brings its own due of 150. The first has 0 and takes its due from the
        // bills, and the third has 0 and no bills, so it stays at 0.
        const DailySales first { "2024-05-01", 2, 1000, 0 }, second { "2024-05-02", 1, 250.4, 150 },
            third { "2024-05-03", 4, 2000, 0 };
        // Three input orders must give one and the same result, so days has to sort and cannot
        // just reverse the list.
        QTest::newRow("oldest first") << QList<DailySales> { first, second, third };
        QTest::newRow("newest first") << QList<DailySales> { third, second, first };
        QTest::newRow("mixed") << QList<DailySales> { second, third, first };
    }
    void days_newestFirst_collectedPlusDueIsRevenue_andTheTable()
    {
        QFETCH(QList<DailySales>, daily);
        SalesReportData data;
        data.daily = daily;
        data.invoices = { bill("2024-05-01 10:00:00", 40), bill("2024-05-01", 60.5) };
        data.invoiceCount = 2;
        const QList<RegisterDay> days = SalesRegisterReport::days(data);
        // The first day's due is 40 + 60.5 = 100.5, one of the bills carrying a time that has to
        // be cut off.
        QCOMPARE(days,
            (QList<RegisterDay> {
                { "2024-05-03", 4, 2000, 0 }, { "2024-05-02", 1, 250.4, 150 }, { "2024-05-01", 2, 1000, 100.5 } }));
        // Compared in whole paise, where the sum is exact; as doubles, 100.40 + 150 need not equal
        // 250.40.
        for (const RegisterDay &d : days)
            QCOMPARE(d.collectedPaise() + d.duePaise(), d.revenuePaise());
        QCOMPARE(SalesRegisterReport::headline(days), QStringLiteral("Day-wise counter sales • Total ₹3,250.40"));

        const ExportTable t = SalesRegisterReport::table(days, "sub");
        QCOMPARE(t.title, QStringLiteral("Sales Register"));
        QCOMPARE(t.headers, (QStringList { "Date", "Bills", "Revenue", "Collected", "Due" }));
        QCOMPARE(t.rows,
            (QList<QStringList> { { "03/05/2024", "4", "2000.00", "2000.00", "0.00" },
                { "02/05/2024", "1", "250.40", "100.40", "150.00" },
                { "01/05/2024", "2", "1000.00", "899.50", "100.50" } }));
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "7", "3250.40", "2999.90", "250.50" }));
        QCOMPARE(t.moneyColumns, (QSet<int> { 2, 3, 4 }));
        // As numbers: every column adds up to its footer, and collected plus due is revenue on every row.
        for (int c = 2; c <= 4; ++c) {
            qint64 sum = 0;
            // Rounding after the multiplication matters, since a text such as 250.40 has no exact
            // double and truncation could lose a paisa.
            for (const QStringList &row : t.rows)
                sum += qRound64(row.at(c).toDouble() * 100);
            QCOMPARE(sum, qRound64(t.footer->at(c).toDouble() * 100));
        }
        for (const QStringList &row : t.rows + QList<QStringList> { *t.footer })
            QCOMPARE(qRound64(row.at(3).toDouble() * 100) + qRound64(row.at(4).toDouble() * 100),
                qRound64(row.at(2).toDouble() * 100));
    }

    void withoutSales_theTableHasAZeroFooter()
    {
        // The footer is there even without days, and the dereference below relies on that.
        const ExportTable t = SalesRegisterReport::table({}, "sub");
        QVERIFY(t.rows.isEmpty());
        QCOMPARE(*t.footer, (QStringList { "TOTAL", "0", "0.00", "0.00", "0.00" }));
    }

    void note_data()
    {
        QTest::addColumn<bool>("capped");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole list") << false
                                    << "Revenue counts completed invoices only. Due is derived from invoices in the "
                                       "period.";
        QTest::newRow("capped list") << true
                                     << "Revenue counts completed invoices only (server totals). Invoice list shows "
                                        "latest 2 of 250 — due per day comes from server totals.";
    }
    void note()
    {
        QFETCH(bool, capped);
        QFETCH(QString, text);
        SalesReportData data;
        // The note takes its "2" from the number of rows held and its "250" from invoiceCount, so
        // the two differ only in the capped case.
        data.invoices = { bill("2024-05-01", 0), bill("2024-05-01", 0) };
        data.invoiceCount = capped ? 250 : 2;
        data.invoicesCapped = capped;
        QCOMPARE(SalesRegisterReport::note(data), text);
    }
};

QTEST_GUILESS_MAIN(TestSalesRegisterFigures)
#include "test_sales_register_figures.moc"
