/*
 * Feeds canned sales and booking answers to a fake backend, builds a report panel from them, then
 * reads back its tiles, tables, chart and export. The sales tests go through `salesPanel`, which
 * registers the answer, loads the period, then builds and shows the panel; the collection test
 * makes the same steps itself. The load has to finish before the panel is made, because the range
 * label handed to the panel is read from the provider at that moment. Qt Test runs a slot once per
 * row of its `_data` twin.
 */
#include "reports_section_fixture.h"

#include "views/collection_panel.h"
#include "views/figure_tile_grid.h"
#include "views/sales_summary_panel.h"

#include "views/report_charts.h"

#include "full_width_table.h"

#include <QAbstractItemModel>
#include <QLabel>

using namespace ReportsTest;

namespace
{

// The amounts hold together: 60 paid and 40 due make the total of 100. Tests below count on the
// 40, both in an invoice row and summed over a day, so changing it moves their expected figures.
QJsonObject invoice(int n, const QString &status = QStringLiteral("completed"))
{
    return QJsonObject { { "invoice_no", QStringLiteral("INV-%1").arg(n) }, { "sale_date", "2025-06-02 10:00:00" },
        { "customer_name", "Walk-in" }, { "payment_method", "cash" }, { "grand_total", 100 }, { "paid_amount", 60 },
        { "due_amount", 40 }, { "status", status } };
}

// Reads the source model, not the view, so row and column count as the panel filled them. An index
// outside the model yields an empty string, which then fails the comparison.
QString cell(const FullWidthTable *table, int row, int column)
{
    const QAbstractItemModel *m = table->sourceModel();
    return m->data(m->index(row, column)).toString();
}

// A cell without a foreground colour gives an invalid `QColor`, so it cannot pass for a coloured
// one.
QColor cellColor(const FullWidthTable *table, int row, int column)
{
    const QAbstractItemModel *m = table->sourceModel();
    return m->data(m->index(row, column), Qt::ForegroundRole).value<QColor>();
}

} // namespace

// The helper is a plain private function and not a slot, since Qt Test would run a private slot as
// a test of its own.
class TestReportPanels : public QObject
{
    Q_OBJECT

    /// A sales summary panel over `answer`, shown at `width`.
    static std::unique_ptr<SalesSummaryPanel> salesPanel(Session &s, const QJsonObject &answer, int width = 1000)
    {
        // The answer must be registered before `loadSales`, which sends the request it belongs to.
        // Calling the helper twice on one session registers a second answer for the same route.
        s.backend.on("POST", "/sales_reports.php", Reply::json(answer));
        // A load that fails or does not settle gives a null panel, so the caller checks the
        // pointer before reading from it.
        if (!settle(s.business().loadSales(12, s.reports().start(), s.reports().end())))
            return nullptr;
        auto panel = std::make_unique<SalesSummaryPanel>(
            ReportPanelInputs { s.reports(), s.business(), s.business().salesRangeLabel() });
        panel->resize(width, 800);
        panel->show();
        // Runs the event loop briefly so that showing and layout take place; the tests on chart
        // bars and chip positions read real geometry.
        QTest::qWait(20);
        return panel;
    }

private slots:
    void averageBill_data()
    {
        // 1000 over 4 bills is ₹250.00. With 0 bills the revenue of 500 has nothing to be divided
        // by, and the tile has to read ₹0.00.
        QTest::addColumn<int>("bills");
        QTest::addColumn<double>("revenue");
        QTest::addColumn<QString>("average");
        QTest::newRow("4 bills of 1000") << 4 << 1000.0 << "₹250.00";
        QTest::newRow("no bills") << 0 << 500.0 << "₹0.00";
    }
    void averageBill()
    {
        QFETCH(int, bills);
        QFETCH(double, revenue);
        Session s;
        auto panel = salesPanel(s, salesAnswer(bills, revenue));
        QVERIFY(panel);
        // The average is looked for in the last tile, and its caption is checked first, so a
        // reordering of the tiles fails with a clear message.
        const QList<FigureTile> tiles = panel->findChild<FigureTileGrid *>()->tiles();
        QCOMPARE(tiles.last().caption, QStringLiteral("Avg bill"));
        QTEST(tiles.last().value, "average");
    }

    /// The revenue tile, the daily table's footer, the export and the
    /// printout read one figure: the days' real revenues added and shown
    /// once, to the paisa, a negative one (a period of refunds) with its sign.
    void salesSummary_tileFooterExportAndPrintoutAgree_data()
    {
        // `shown` is the money text with sign and thousands commas, `exported` the bare number for
        // the same sum: 200.25 + 150.25 gives "₹350.50" on screen and "350.50" in the export.
        QTest::addColumn<QList<double>>("days");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("exported");
        QTest::newRow("350.50") << QList<double> { 200.25, 150.25 } << "₹350.50"
                                << "350.50";
        QTest::newRow("0.60") << QList<double> { 0.25, 0.35 } << "₹0.60"
                              << "0.60";
        QTest::newRow("1000") << QList<double> { 1000 } << "₹1,000.00"
                              << "1000.00";
        // Counter revenue counts completed bills and is never below zero (an
        // answer with one is unreadable); a negative figure is read on the
        // Inventory Summary's stock value.
        QTest::newRow("553846.85") << QList<double> { 300000.35, 153846.25, 100000.25 } << "₹553,846.85"
                                   << "553846.85";
    }
    void salesSummary_tileFooterExportAndPrintoutAgree()
    {
        QFETCH(QList<double>, days);
        QFETCH(QString, shown);
        QFETCH(QString, exported);
        QJsonObject answer = salesAnswer();
        QJsonArray daily;
        double total = 0;
        // The date pattern has a fixed 0 before the day number, so a row may hold at most nine
        // days.
        for (int i = 0; i < days.size(); ++i) {
            daily.append(QJsonObject {
                { "date", QStringLiteral("2025-06-0%1").arg(i + 1) }, { "bills", 1 }, { "revenue", days.at(i) } });
            total += days.at(i);
        }
        answer.insert("daily", daily);
        // `toObject` hands out a copy, so the changed summary must be inserted into the answer
        // again to take effect.
        QJsonObject summary = answer.value("summary").toObject();
        // The summary carries the same sum as the days; without this the tile and the footer could
        // differ because of the data alone.
        summary.insert("revenue", total);
        answer.insert("summary", summary);
        Session s;
        auto panel = salesPanel(s, answer);
        QVERIFY(panel);
        const QList<FigureTile> tiles = panel->findChild<FigureTileGrid *>()->tiles();
        QCOMPARE(tiles.at(1).caption, QStringLiteral("Revenue"));
        QCOMPARE(tiles.at(1).value, shown);
        const QAbstractItemModel *footer = panel->dailyTable()->footerView()->model();
        QCOMPARE(footer->data(footer->index(0, 2)).toString(), shown);
        const ExportTable table = panel->exportTable();
        // The row is searched by its caption, so other rows may be added or moved; -1 remains when
        // no row is called Revenue.
        int revenueRow = -1;
        for (int r = 0; r < table.rows.size(); ++r)
            if (table.rows.at(r).value(0) == QStringLiteral("Revenue"))
                revenueRow = r;
        QVERIFY(revenueRow >= 0);
        QCOMPARE(table.rows.at(revenueRow).at(1), exported);
        // The printout turns the bare export figure back into money text: "1000.00" in the row
        // becomes "₹1,000.00" in the printed row.
        QCOMPARE(table.printedRow(revenueRow).at(1), shown);
    }

    void tileColumns_followTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // 650 lies between the bounds 600 and 900 and gets 3 columns. 400 meets its bound exactly
        // and still gets 2, while 399 is below the last bound and falls to 1.
        QTest::newRow("900") << 900 << 4;
        QTest::newRow("650") << 650 << 3;
        QTest::newRow("400") << 400 << 2;
        QTest::newRow("399") << 399 << 1;
    }
    void tileColumns_followTheWidth()
    {
        QFETCH(int, width);
        // Each pair is a least width and its number of columns, widest first.
        QList<std::pair<int, int>> sales { { 900, 4 }, { 600, 3 }, { 400, 2 } };
        QTEST(figureTileColumns(width, sales), "columns");
    }

    void dueTile_redOnlyWhenOwed()
    {
        Session s;
        QJsonObject answer = salesAnswer();
        // The standard answer has an amount due, so its tile is red; the same answer with `due`
        // set to 0 must turn it green.
        auto owed = salesPanel(s, answer);
        QVERIFY(owed);
        QCOMPARE(owed->findChild<FigureTileGrid *>()->tiles().at(3).tone, ReportTone::danger);
        QJsonObject summary = answer.value("summary").toObject();
        summary.insert("due", 0);
        answer.insert("summary", summary);
        auto clear = salesPanel(s, answer);
        QCOMPARE(clear->findChild<FigureTileGrid *>()->tiles().at(3).tone, ReportTone::success);
    }

    void salesPanel_listsPaymentsTrendAndFirst50Invoices()
    {
        Session s;
        QJsonObject answer = salesAnswer();
        QJsonArray invoices;
        // Invoice 0 is cancelled and 1 to 119 are completed, which makes 120 invoices, more than
        // the table lists.
        invoices.append(invoice(0, QStringLiteral("cancelled")));
        for (int i = 1; i < 120; ++i)
            invoices.append(invoice(i));
        answer.insert("invoices", invoices);
        auto panel = salesPanel(s, answer);
        QVERIFY(panel);

        QStringList chips;
        for (QLabel *l : panel->findChildren<QLabel *>("methodLabel"))
            chips.append(l->text());
        // The labels are compared with their case, "Cash" but "wallet", so a change that
        // capitalises each method fails here.
        QCOMPARE(chips, (QStringList { "Cash", "wallet" }));
        QCOMPARE(
            panel->findChildren<QLabel *>("methodFigures").first()->text(), QStringLiteral("3 bills \u2022 ₹700.00"));

        const FullWidthTable *daily = panel->dailyTable();
        QVERIFY(daily);
        QCOMPARE(daily->sourceModel()->rowCount(), 2);
        QCOMPARE(cell(daily, 0, 0), QStringLiteral("02/06/2025"));
        QCOMPARE(cell(daily, 1, 2), QStringLiteral("₹300.00"));
        const QAbstractItemModel *footer = daily->footerView()->model();
        QCOMPARE(footer->data(footer->index(0, 1)).toString(), QStringLiteral("4"));
        QCOMPARE(footer->data(footer->index(0, 2)).toString(), QStringLiteral("₹1,000.00"));

        // Above the table, each day's collected and due as one bar, oldest day first.
        const DailyTrendChart *chart = panel->trendChart();
        QVERIFY(chart);
        QCOMPARE(chart->days().size(), 2);
        QCOMPARE(chart->days().at(0).date, QStringLiteral("2025-06-02"));
        // Chart amounts are whole paise: 70000 is ₹700.00, the first day's revenue. In the
        // description below, the due amount is 119 x 40 = ₹4,760.00, so the cancelled invoice is
        // left out, and collected is what remains: 700 - 4,760 = -₹4,060.00.
        QCOMPARE(chart->days().at(0).collected + chart->days().at(0).due, 70000);
        QCOMPARE(chart->days().at(1).collected + chart->days().at(1).due, 30000);
        // The 120 invoices of the first day owe more than its revenue.
        QCOMPARE(chart->accessibleDescription(),
            QStringLiteral(
                "02/06/2025: collected -₹4,060.00, due ₹4,760.00; 03/06/2025: collected ₹300.00, due ₹0.00"));
        // The larger day fills the scale, inside the chart.
        QVERIFY(chart->barRect(0).height() > chart->barRect(1).height());
        // The smaller day must still be drawn, not rounded away beside the larger one.
        QVERIFY(chart->barRect(1).height() > 0);
        QVERIFY(chart->rect().contains(chart->barRect(0).toRect()));

        const FullWidthTable *list = panel->invoiceTable();
        QCOMPARE(list->sourceModel()->rowCount(), 50);
        // Numbering starts at 0, so the fiftieth row is INV-49: the list keeps the answer's order
        // and cuts off the rest.
        QCOMPARE(cell(list, 49, 0), QStringLiteral("INV-49"));
        // Column 6 normally holds the due amount, as in row 1; for a cancelled invoice the word
        // takes its place, in red, while column 4 still shows the total.
        QCOMPARE(cell(list, 0, 6), QStringLiteral("Cancelled"));
        QCOMPARE(cellColor(list, 0, 6), QColor(0xEF, 0x44, 0x44));
        QCOMPARE(cell(list, 0, 4), QStringLiteral("₹100.00"));
        QCOMPARE(cell(list, 1, 6), QStringLiteral("₹40.00"));
        // The export holds the eight figures only.
        QCOMPARE(panel->exportTable().rows.size(), 8);
    }

    void salesPanel_paymentChipsWrapAsARow()
    {
        Session s;
        QJsonObject answer = salesAnswer();
        QJsonArray methods;
        for (const char *m : { "cash", "upi", "card", "credit", "wallet", "cheque" })
            methods.append(QJsonObject { { "method", m }, { "bills", 3 }, { "revenue", 1250.5 } });
        answer.insert("by_payment", methods);
        // Builds a fresh panel at the given width and counts the distinct heights at which the
        // chips stand. Chips on one line share a `y`, so the size of the set is the number of
        // lines.
        const auto rowsAt = [&](int width) {
            auto panel = salesPanel(s, answer, width);
            QSet<int> tops;
            for (QLabel *l : panel->findChildren<QLabel *>("methodLabel"))
                tops.insert(l->parentWidget()->y());
            return tops.size();
        };
        // Side by side while they fit, onto further lines as the pane narrows.
        QCOMPARE(rowsAt(1400), 1);
        QVERIFY(rowsAt(560) >= 2);
        // Fewer than six lines for six chips means that at least two share one: the chips wrap and
        // do not fall into a single column.
        QVERIFY(rowsAt(560) < 6);
    }

    void salesPanel_withEmptyListsShowsTilesOnly()
    {
        Session s;
        // The answer is valid but has no daily, invoice or payment list. The accessors then return
        // null, so code using them has to check first.
        auto panel = salesPanel(s, QJsonObject { { "success", true }, { "summary", QJsonObject { { "bills", 1 } } } });
        QVERIFY(panel);
        QVERIFY(panel->findChild<FigureTileGrid *>());
        QVERIFY(!panel->dailyTable());
        QVERIFY(!panel->invoiceTable());
        QVERIFY(panel->findChildren<QLabel *>("methodLabel").isEmpty());
    }

    void collectionPanel_dueColourAndProgress_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("red");
        QTest::addColumn<double>("fraction");
        // 300 of 800 paid fills 0.375 of the bar. In the next row 600 of 500 would be 1.2, which
        // is held at 1.0, and the due amount goes negative without turning red.
        QTest::newRow("owed") << 800.0 << 300.0 << "₹500.00" << true << 0.375;
        QTest::newRow("overpaid is green") << 500.0 << 600.0 << "-₹100.00" << false << 1.0;
    }
    void collectionPanel_dueColourAndProgress()
    {
        QFETCH(double, fee);
        QFETCH(double, paid);
        QFETCH(bool, red);
        Session s;
        s.backend.on("GET", "/reports.php",
            report(QJsonArray { booking(1, fee, paid) }, QJsonObject { { "total", 1 }, { "completed", 1 } }));
        // The bookings must be held before the panel is built, since its range label is that of
        // the held figures.
        QVERIFY(settle(s.reports().load(12)));
        CollectionPanel panel(ReportPanelInputs { s.reports(), s.business(), s.reports().heldRangeLabel() });
        const FigureTile due = panel.findChild<FigureTileGrid *>()->tiles().at(3);
        QTEST(due.value, "due");
        // Both sides are booleans, so the overpaid row checks just that the tone is not `danger`,
        // not which other tone it has.
        QCOMPARE(due.tone == ReportTone::danger, red);
        // The bar offers its filled share as a property, so the test needs neither its class nor
        // its pixels.
        QTEST(panel.findChild<QWidget *>("collectionBar")->property("fraction").toDouble(), "fraction");
    }
};

// The panels are widgets and need a full application object. The `.moc` include below follows the
// class because its `Q_OBJECT` stands in a source file.
QTEST_MAIN(TestReportPanels)
#include "test_report_panels.moc"
