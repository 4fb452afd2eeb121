#include "inventory_summary_figures.h"
#include "stock_alerts_figures.h"

#include <QtTest>

class TestStockReportFigures : public QObject
{
    Q_OBJECT

private slots:
    void qtyLabel_data()
    {
        QTest::addColumn<int>("qty");
        QTest::addColumn<int>("unitsPerPack");
        QTest::addColumn<QString>("label");
        QTest::newRow("strips and loose tabs") << 25 << 10 << "2 st + 5 tab";
        QTest::newRow("whole strips") << 20 << 10 << "2 st + 0 tab";
        QTest::newRow("nothing left") << 0 << 10 << "0 st + 0 tab";
        QTest::newRow("less than a strip") << 7 << 15 << "0 st + 7 tab";
        QTest::newRow("no pack size") << 7 << 1 << "7";
        QTest::newRow("pack size 0 read as none") << 7 << 0 << "7";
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
        QTest::newRow("a quarter") << 1000.0 << 1250.0 << "25.0%";
        QTest::newRow("retail below cost") << 1000.0 << 965.0 << "-3.5%";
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
};

QTEST_GUILESS_MAIN(TestStockReportFigures)
#include "test_stock_report_figures.moc"
