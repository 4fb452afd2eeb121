/*
 * Tests the texts and tables for stock alerts and for the inventory summary. One small inventory
 * feeds both, and its summary counts differ on purpose from the lengths of its lists, so a figure
 * taken from the wrong place shows. A fixed moment stands in for the current time, which decides
 * what has expired and appears in the subtitles.
 */
#include "figures/inventory_summary_figures.h"
#include "figures/stock_alerts_figures.h"

#include <QTest>

namespace
{

// The batch is built from the first letter, so "Cetirizine" becomes "B-C". Without an expiry the
// table has to show a dash.
StockAlertRow alert(const char *name, int qty, int upp, std::optional<QString> expiry = std::nullopt)
{
    StockAlertRow r;
    r.itemName = QString::fromUtf8(name);
    r.batchNumber = QStringLiteral("B-") + r.itemName.left(1);
    r.qty = qty;
    r.unitsPerPack = upp;
    r.expiryDate = expiry;
    r.salesPrice = 42.5;
    return r;
}

InventoryReportData inventory()
{
    InventoryReportData d;
    // The summary says 7 low, 3 out and 9 expiring, while the lists below hold two, one and no
    // rows.
    d.summary = InventorySummary { 120, 5400, 80000, 100000, 7, 3, 9 };
    d.lowStock = { alert("Cetirizine", 25, 10, QStringLiteral("2026-03-31")), alert("Syrup", 7, 1) };
    d.outOfStock = { alert("Insulin", 0, 10) };
    return d;
}

// The milliseconds are set because the subtitles print them; a time without them would not test
// that.
const QDateTime at(QDate(2025, 1, 31), QTime(14, 5, 9, 123));

} // namespace

class TestStockReportFigures : public QObject
{
    Q_OBJECT

private slots:
    void qtyLabel_data()
    {
        QTest::addColumn<int>("qty");
        QTest::addColumn<int>("unitsPerPack");
        QTest::addColumn<QString>("label");
        // 25 / 10 gives 2 strips and 25 % 10 leaves 5 tabs. A zero part is still written out, as
        // the next two rows show.
        QTest::newRow("strips and loose tabs") << 25 << 10 << "2 st + 5 tab";
        QTest::newRow("whole strips") << 20 << 10 << "2 st + 0 tab";
        QTest::newRow("nothing left") << 0 << 10 << "0 st + 0 tab";
        QTest::newRow("less than a strip") << 7 << 15 << "0 st + 7 tab";
        // With one unit per pack there are no strips to count. A pack size of 0 takes the same
        // path, which also avoids dividing by zero.
        QTest::newRow("no pack size") << 7 << 1 << "7";
        QTest::newRow("pack size 0 read as none") << 7 << 0 << "7";
        // Division in C++ rounds toward zero, so -25 would split into -2 strips and -5 tabs.
        // Negative quantities are therefore printed as they are.
        QTest::newRow("below zero is the plain number") << -5 << 10 << "-5";
        QTest::newRow("below zero by more than a strip") << -25 << 10 << "-25";
    }
    void qtyLabel()
    {
        QFETCH(int, qty);
        QFETCH(int, unitsPerPack);
        QFETCH(QString, label);
        QCOMPARE(StockAlertsFigures::qtyLabel(qty, unitsPerPack), label);
    }

    void marginText_data()
    {
        QTest::addColumn<double>("stockValue");
        QTest::addColumn<double>("retailValue");
        QTest::addColumn<QString>("text");
        // The margin is measured against cost, not retail: (1250 - 1000) / 1000 = 25%. Against
        // retail it would be 20%.
        QTest::newRow("a quarter") << 1000.0 << 1250.0 << "25.0%";
        QTest::newRow("retail below cost") << 1000.0 << 965.0 << "-3.5%";
        // A cost of zero cannot be divided by, so the text falls back to 0.0% even with 500 of
        // retail value.
        QTest::newRow("no cost, whatever the retail value") << 0.0 << 500.0 << "0.0%";
        QTest::newRow("rounded to one decimal") << 300.0 << 400.0 << "33.3%";
    }
    void marginText()
    {
        QFETCH(double, stockValue);
        QFETCH(double, retailValue);
        QFETCH(QString, text);
        QCOMPARE(InventorySummaryFigures::marginText(stockValue, retailValue), text);
    }

    void tileColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The widths here are before the 48 is taken off. 900 leaves 852, the smallest width with
        // four columns, and 899 leaves 851, which gets three.
        QTest::newRow("wide") << 900 << 4;
        QTest::newRow("just below wide") << 899 << 3;
        QTest::newRow("650") << 650 << 3;
        QTest::newRow("600") << 600 << 3;
        QTest::newRow("400") << 400 << 2;
        QTest::newRow("380") << 380 << 1;
    }
    void tileColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(figureTileColumns(width - 48, InventorySummaryFigures::tileBreakpoints()), columns);
    }

    void inventorySummary_tilesAndTable()
    {
        const InventoryReportData d = inventory();
        QStringList shown;
        // Caption and value are joined into one string, so a single comparison covers order,
        // wording and number format.
        for (const FigureTile &t : InventorySummaryFigures::tiles(d.summary))
            shown << t.caption + '=' + t.value;
        QCOMPARE(shown,
            (QStringList { "SKUs (batches)=120", "Total qty (tabs)=5400", "Stock value=₹80,000.00",
                "Retail value=₹100,000.00", "Low stock=7", "Out of stock=3", "Expiring ≤ 90d=9",
                "Potential margin=25.0%" }));
        // The table is not a copy of the tiles: money has no sign or separators, the margin stands
        // right after the retail value it is derived from, and two captions are longer. The margin
        // is (100000 - 80000) / 80000 = 25%.
        const ExportTable t = InventorySummaryFigures::table(d.summary, at);
        QCOMPARE(t.title, QStringLiteral("Inventory Summary"));
        QCOMPARE(t.subtitle, QStringLiteral("As of 2025-01-31 14:05:09.123"));
        QCOMPARE(t.headers, (QStringList { "Metric", "Value" }));
        QCOMPARE(t.rows,
            (QList<QStringList> { { "SKUs (batches)", "120" }, { "Total qty (tabs)", "5400" },
                { "Stock value (cost)", "80000.00" }, { "Retail value", "100000.00" }, { "Potential margin", "25.0%" },
                { "Low stock", "7" }, { "Out of stock", "3" }, { "Expiring ≤ 90 days", "9" } }));
        // Counts, money and a percentage share the value column, so a total would mean nothing.
        QVERIFY(!t.footer);
    }

    void stockAlerts_expiredBatchesMarked_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("expired");
        QTest::newRow("yesterday") << "2025-01-30"
                                   << "30/01/2025 (expired)" << true;
        QTest::newRow("with a time") << "2024-12-31 00:00:00"
                                     << "31/12/2024 (expired)" << true;
        // A batch expires only once its date lies before the given day, so the date itself still
        // counts as good.
        QTest::newRow("today still sells") << "2025-01-31"
                                           << "31/01/2025" << false;
        QTest::newRow("later") << "2026-03-31"
                               << "31/03/2026" << false;
        // Text that is no date is shown unchanged and never marked expired, since there is nothing
        // to compare.
        QTest::newRow("unreadable") << "soon"
                                    << "soon" << false;
    }
    void stockAlerts_expiredBatchesMarked()
    {
        QFETCH(QString, expiry);
        QFETCH(QString, shown);
        QFETCH(bool, expired);
        StockAlertRow row;
        row.itemName = "Amoxy";
        row.expiryDate = expiry;
        row.salesPrice = 20.5;
        QCOMPARE(StockAlertsFigures::isExpired(row, at.date()), expired);
        QCOMPARE(StockAlertsFigures::expiryText(row, at.date()), shown);
        InventoryReportData d;
        d.expiring = { row };
        const ExportTable t = StockAlertsFigures::table(StockAlertsFigures::expiring, d, at);
        // The MRP keeps its paise.
        QCOMPARE(t.rows.first().mid(3), (QStringList { shown, "20.50" }));
        // Column 4 is the rate, counted from zero; it has to move with the headers if a column is
        // added before it.
        QCOMPARE(t.moneyColumns, (QSet<int> { 4 }));
    }

    void stockAlerts_table_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("switchLabel");
        QTest::addColumn<QList<QStringList>>("rows");
        // Segments are plain numbers: 0 is low, 1 is out and 2 is expiring. They choose the title,
        // the list and the switch count together.
        QTest::newRow("low") << 0 << "Low Stock"
                             << "Less than 10 strips worth — reorder soon • As of 2025-01-31 14:05:09.123"
                             << "Low (7)"
                             << QList<QStringList> { { "Cetirizine", "B-C", "2 st + 5 tab", "31/03/2026", "42.50" },
                                    { "Syrup", "B-S", "7", "—", "42.50" } };
        QTest::newRow("out") << 1 << "Out of Stock"
                             << "Zero quantity left • As of 2025-01-31 14:05:09.123"
                             << "Out (3)" << QList<QStringList> { { "Insulin", "B-I", "0 st + 0 tab", "—", "42.50" } };
        // An empty list still gives a title, a subtitle and headers, only without rows.
        QTest::newRow("expiring, empty") << 2 << "Expiring Stock"
                                         << "Expiring within 90 days • As of 2025-01-31 14:05:09.123"
                                         << "Expiring (9)" << QList<QStringList> {};
    }
    void stockAlerts_table()
    {
        QFETCH(int, segment);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, switchLabel);
        QFETCH(QList<QStringList>, rows);
        const InventoryReportData d = inventory();
        const ExportTable t = StockAlertsFigures::table(segment, d, at);
        QCOMPARE(t.title, title);
        QCOMPARE(t.subtitle, subtitle);
        // The headers are the same for all three segments, so they are checked here and not given
        // as a data column.
        QCOMPARE(t.headers, (QStringList { "Medicine", "Batch", "Qty", "Expiry", "Rate" }));
        QCOMPARE(t.rows, rows);
        QVERIFY(!t.footer);
        // The switch shows the summary's counts, not the length of the lists.
        QCOMPARE(StockAlertsFigures::switchLabel(segment, d.summary), switchLabel);
    }
};

QTEST_GUILESS_MAIN(TestStockReportFigures)
#include "test_stock_report_figures.moc"
