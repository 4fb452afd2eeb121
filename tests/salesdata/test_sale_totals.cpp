/*
 * Checks the rounding helper `_r2` and the sale arithmetic with tables of cases. Qt Test runs a
 * `_data` slot first and then the slot of the same name once per row, so each QFETCH must match a
 * column's name and type. The totals are compared one field at a time, so a failure names the
 * amount that is off.
 */
#include "sale_totals.h"

#include "test_platform.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<SaleLine>)
Q_DECLARE_METATYPE(SaleTotals)

class TestSaleTotals : public QObject
{
    Q_OBJECT

private slots:
    void r2_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up") << 0.125 << 0.13;
        // The double nearest 1.005 is about 1.00499999999999989, under the half, so it goes down;
        // 0.125 is exact in binary and goes up.
        QTest::newRow("below half by representation") << 1.005 << 1.0;
        QTest::newRow("negative half away from zero") << -0.125 << -0.13;
        QTest::newRow("already two places") << 56.0 << 56.0;
        QTest::newRow("9.995 as a double") << 9.995 << 9.99;
        QTest::newRow("third of ten") << 10.0 / 3 << 3.33;
    }
    void r2()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(_r2(x), expected);
    }

    void saleTotals_data()
    {
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("paid");
        QTest::addColumn<SaleTotals>("expected");
        const QList<SaleLine> one { { 12, 5.0, 10 } };
        QTest::newRow("one line, nothing paid") << one << 0.0 << 0.0 << SaleTotals { 50, 6, 56, 56 };
        QTest::newRow("part paid") << one << 0.0 << 20.0 << SaleTotals { 50, 6, 56, 36 };
        QTest::newRow("overpaid") << one << 0.0 << 100.0 << SaleTotals { 50, 6, 56, 0 };
        QTest::newRow("discount beyond total") << one << 60.0 << 0.0 << SaleTotals { 50, 6, 0, 0 };
        QTest::newRow("empty") << QList<SaleLine> {} << 0.0 << 0.0 << SaleTotals { 0, 0, 0, 0 };
        QTest::newRow("empty with discount") << QList<SaleLine> {} << 5.0 << 0.0 << SaleTotals { 0, 0, 0, 0 };
        // 199.90 * 5 / 100 is held just below 9.995, so the tax is 9.99, not 10.00, and paying
        // 209.89 leaves nothing due.
        QTest::newRow("gst rounded after the division")
            << QList<SaleLine> { { 5, 199.90, 1 } } << 0.0 << 209.89 << SaleTotals { 199.9, 9.99, 209.89, 0 };
        // Each line is rounded before adding: three times 3.33 is 9.99, where rounding the sum
        // would give 10.00.
        QTest::newRow("per-line rounding adds up") << QList<SaleLine> { { 12, 10.0 / 3, 1 }, { 12, 10.0 / 3, 1 },
            { 12, 10.0 / 3, 1 } } << 0.0 << 0.0 << SaleTotals { 9.99, 1.2, 11.19, 11.19 };
        QTest::newRow("strip priced per tab")
            << QList<SaleLine> { { 12, 3.55, 20 } } << 1.0 << 0.0 << SaleTotals { 71, 8.52, 78.52, 78.52 };
        QTest::newRow("large quantity does not wrap")
            << QList<SaleLine> { { 0, 1.0, 3000000000LL } } << 0.0 << 0.0 << SaleTotals { 3e9, 0, 3e9, 3e9 };
    }
    void saleTotals()
    {
        QFETCH(QList<SaleLine>, lines);
        QFETCH(double, discount);
        QFETCH(double, paid);
        QFETCH(SaleTotals, expected);
        // The leading :: is needed, as this slot's own name hides the free function inside the
        // class.
        const SaleTotals t = ::saleTotals(lines, discount, paid);
        QCOMPARE(t.subtotal, expected.subtotal);
        QCOMPARE(t.gst, expected.gst);
        QCOMPARE(t.total, expected.total);
        QCOMPARE(t.due, expected.due);
    }
};

QTEST_GUILESS_MAIN(TestSaleTotals)
#include "test_sale_totals.moc"
