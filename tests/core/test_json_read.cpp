#include "json_read.h"

#include <QtTest>

class TestJsonRead : public QObject
{
    Q_OBJECT

private slots:
    void toInt_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("present");
        QTest::newRow("int") << QJsonValue(12) << 12 << true;
        QTest::newRow("whole real") << QJsonValue(12.0) << 12 << true;
        QTest::newRow("real") << QJsonValue(12.5) << 0 << false;
        QTest::newRow("text") << QJsonValue(QStringLiteral("12")) << 12 << true;
        QTest::newRow("text blanks") << QJsonValue(QStringLiteral(" 12 ")) << 12 << true;
        QTest::newRow("real text") << QJsonValue(QStringLiteral("12.5")) << 0 << false;
        QTest::newRow("bool") << QJsonValue(true) << 0 << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0 << false;
        QTest::newRow("huge") << QJsonValue(1e300) << 0 << false;
    }
    void toInt()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QFETCH(bool, present);
        QCOMPARE(Json::toInt(value), expected);
        QCOMPARE(Json::toOptInt(value).has_value(), present);
    }

    void truncatedAndAmounts()
    {
        QCOMPARE(Json::toIntTruncated(QJsonValue(3.9)), 3);
        QCOMPARE(Json::toIntTruncated(QJsonValue(QStringLiteral("-2.5"))), -2);
        QCOMPARE(Json::toIntTruncated(QJsonValue(1e12)), 0);
        QCOMPARE(Json::toIntTruncated(QJsonValue(QStringLiteral("nan"))), 0);
        QCOMPARE(Json::toDouble(QJsonValue(QStringLiteral("12.50"))), 12.5);
        QCOMPARE(Json::toDouble(QJsonValue(QStringLiteral("inf"))), 0.0);
        QCOMPARE(Json::toDouble(QJsonValue(QStringLiteral("abc"))), 0.0);
        QVERIFY(!Json::toOptDouble(QJsonValue()).has_value());
    }

    void flagsTextsAndSuccess()
    {
        QVERIFY(Json::toFlag(QJsonValue(true)));
        QVERIFY(Json::toFlag(QJsonValue(1)));
        QVERIFY(Json::toFlag(QJsonValue(QStringLiteral("1"))));
        QVERIFY(!Json::toFlag(QJsonValue(QStringLiteral("true"))));
        QCOMPARE(Json::textForm(QJsonValue(12.0)), QStringLiteral("12"));
        QCOMPARE(Json::textForm(QJsonValue(12.5)), QStringLiteral("12.5"));
        QCOMPARE(Json::textForm(QJsonValue(), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(Json::isSuccess(QJsonObject{{QStringLiteral("success"), true}}));
        QVERIFY(!Json::isSuccess(QJsonObject{{QStringLiteral("success"), 1}}));
        QVERIFY(!Json::isSuccess(QJsonObject{{QStringLiteral("success"), QStringLiteral("true")}}));
    }
};

QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
