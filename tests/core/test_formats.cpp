#include "formats.h"

#include <QtTest>

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void fmtMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("\u20B90");
        QTest::newRow("999.4") << 999.4 << QStringLiteral("\u20B9999");
        QTest::newRow("999.5") << 999.5 << QStringLiteral("\u20B91,000");
        QTest::newRow("millions") << 1234567.89 << QStringLiteral("\u20B91,234,568");
        QTest::newRow("negative half") << -1234.5 << QStringLiteral("-\u20B91,235");
        QTest::newRow("small negative") << -0.4 << QStringLiteral("\u20B90");
        QTest::newRow("lakh") << 100000.0 << QStringLiteral("\u20B9100,000");
        QTest::newRow("2.5") << 2.5 << QStringLiteral("\u20B93");
        QTest::newRow("nan") << qQNaN() << QStringLiteral("\u20B90");
    }
    void fmtMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(::fmtMoney(amount), text);
    }

    void fmtDate_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("date") << QStringLiteral("2024-03-05") << QStringLiteral("05/03/2024");
        QTest::newRow("date-time") << QStringLiteral("2024-03-05 14:20:00") << QStringLiteral("05/03/2024");
        QTest::newRow("slashes") << QStringLiteral("05/03/2024") << QStringLiteral("05/03/2024");
        QTest::newRow("short") << QStringLiteral("2024-3-5") << QStringLiteral("2024-3-5");
        QTest::newRow("empty") << QString() << QString();
    }
    void fmtDate()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(::fmtDate(in), out);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
