/*
 * Checks the two free functions behind the sale form's numbers: _numStr turns a quantity or price
 * into short text, and effectivePaid decides how much of a bill counts as paid from the typed text
 * and the payment method.
 */
#include "sale_math.h"

#include "test_platform.h"

#include <QTest>

class TestSaleMath : public QObject
{
    Q_OBJECT

private slots:
    // At most four decimals are kept and trailing zeros are dropped: 10/3 gives "3.3333", while
    // 12.00004 rounds to 12.0000 and so reads "12".
    void numStr_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 120.0 << "120";
        QTest::newRow("one decimal") << 12.5 << "12.5";
        QTest::newRow("third") << 10.0 / 3 << "3.3333";
        QTest::newRow("tiny fraction") << 12.00004 << "12";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("per tab") << 3.55 << "3.55";
    }
    void numStr()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(_numStr(x), text);
    }

    // The bill total is 56 in every row. Without a usable amount, credit counts as nothing paid
    // and the other methods as paid in full.
    void effectivePaid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("paid");
        QTest::newRow("cash empty is paid in full") << "" << "cash" << 56.0;
        QTest::newRow("upi blank is paid in full") << "  " << "upi" << 56.0;
        QTest::newRow("card unreadable is paid in full") << "abc" << "card" << 56.0;
        QTest::newRow("credit empty is nothing paid") << "" << "credit" << 0.0;
        QTest::newRow("credit with an amount") << "20" << "credit" << 20.0;
        QTest::newRow("typed amount") << " 100 " << "cash" << 100.0;
        QTest::newRow("a negative is no amount: the total") << "-5" << "cash" << 56.0;
    }
    void effectivePaid()
    {
        QFETCH(QString, text);
        QFETCH(QString, method);
        QFETCH(double, paid);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        QCOMPARE(::effectivePaid(text, method, 56.0), paid);
    }
};

QTEST_GUILESS_MAIN(TestSaleMath)
#include "test_sale_math.moc"
