/*
 * Fixes how loosely typed JSON values become ints, doubles, flags and texts. The free functions in
 * Json are checked against written results and, for number texts, against what QString itself
 * makes of them. Json::Checked is checked for two things at once: the value it returns and ok(),
 * which turns false when a number is out of range and stays so. In the count and amount tests a
 * text row runs twice, as a QJsonValue and as a Scalar of UTF-8 bytes, and both must agree.
 */
#include "json_figures.h"
#include "json_read.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>

class TestJsonRead : public QObject
{
    Q_OBJECT

    // A text as the byte reader hands it on: its UTF-8 bytes, no QString.
    QByteArray _held;
    // The bytes go into _held because a local would be gone on return. The next call overwrites
    // them, so finish with one Scalar before making another.
    Json::Scalar heldAsBytes(const QJsonValue &v)
    {
        _held = v.toString().toUtf8();
        Json::Scalar s;
        s.kind = Json::Scalar::Kind::Text;
        s.utf8 = _held;
        // Where char is signed, a byte such as 0xE2 is -30 and would pass as below 0x80; the cast
        // to uchar prevents that. An empty text counts as ASCII.
        s.ascii = std::all_of(_held.begin(), _held.end(), [](char c) { return uchar(c) < 0x80; });
        return s;
    }

private slots:
    void toInt_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        // toInt gives 0 when there is no int to read, which looks like a real 0. This column is
        // for toOptInt, which tells the two apart.
        QTest::addColumn<bool>("present");
        QTest::newRow("int") << QJsonValue(12) << 12 << true;
        QTest::newRow("whole real") << QJsonValue(12.0) << 12 << true;
        // A fraction is refused here, not cut; toIntTruncated is the function that cuts.
        QTest::newRow("real") << QJsonValue(12.5) << 0 << false;
        QTest::newRow("text") << QJsonValue(QStringLiteral("12")) << 12 << true;
        QTest::newRow("text blanks") << QJsonValue(QStringLiteral(" 12 ")) << 12 << true;
        QTest::newRow("real text") << QJsonValue(QStringLiteral("12.5")) << 0 << false;
        QTest::newRow("bool") << QJsonValue(true) << 0 << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0 << false;
        // Converting a double outside the range of int is undefined in C++, so the range has to be
        // tested before the cast.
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

    // The plain decimals the backend sends are read without Qt's locale-aware
    // parser; they must read as Qt reads them, to the last bit, and every
    // other text must still read as Qt reads it.
    void numericTexts_readAsQtReadsThem_data()
    {
        // The table names no expected results, because the test asks QString for them at run time.
        QTest::addColumn<QString>("text");
        // Many of these sit on an edge. 2147483647 is the largest int and 2147483648 no longer
        // one. 1.00000000000000011102230246251565 lies just below 1 + 2^-53, the midpoint between
        // 1 and the next double, so it must round down to 1.
        for (const char *text : { "0", "-0", "25", "-3", "007", "999999999", "-999999999", "1000000000", "2147483647",
                 "2147483648", "-2147483648", "45.50", "-0.0", "0.1", "0.3", "2.5000000000000001",
                 "0.30000000000000004441", "9007199254740993", "123456789012.345678901", "0.0000000000000000000001",
                 "99999999999999999999999", "1.00000000000000011102230246251565", "5.", ".5", "-.5", "+5", " 7 ", "1e3",
                 "-", "", "1.2.3", "12a", "0x10", "--1", "inf", "nan", "1,5", "1 000" })
            QTest::newRow(text[0] ? text : "empty") << QString::fromLatin1(text);
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662");
        QTest::newRow("fullwidth digits") << QStringLiteral("\uFF11\uFF12");
        // QString::trimmed strips U+00A0. In UTF-8 it is the two bytes C2 A0, so the byte overload
        // has to know that pair as a blank.
        QTest::newRow("no-break spaces") << QStringLiteral("\u00A012\u00A0");
    }
    void numericTexts_readAsQtReadsThem()
    {
        QFETCH(QString, text);
        bool isInt = false;
        // For 45.50 toInt returns 0 with isInt false, so the comparisons below expect no value
        // there and not a 0.
        const int i = text.trimmed().toInt(&isInt);
        // The same text as an answer's bytes hold it reads the same.
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(Json::parseIntText(text), isInt ? std::optional<int>(i) : std::nullopt);
        QCOMPARE(Json::parseIntText(QByteArrayView(utf8)), isInt ? std::optional<int>(i) : std::nullopt);

        bool isDouble = false;
        const double d = text.trimmed().toDouble(&isDouble);
        for (const std::optional<double> parsed :
            { Json::parseDoubleText(text), Json::parseDoubleText(QByteArrayView(utf8)) }) {
            // Qt reads "inf" and "nan" successfully, but a result that is not finite has to come
            // back as no value.
            QCOMPARE(parsed.has_value(), isDouble && std::isfinite(d));
            // QCOMPARE on two doubles allows a small difference and takes -0.0 as 0.0, so the
            // bytes are compared instead.
            if (parsed)
                QCOMPARE(std::memcmp(&*parsed, &d, sizeof d), 0);
        }
    }

    void truncatedAndAmounts()
    {
        // Cuts toward zero: 3.9 gives 3 and -2.5 gives -2, not -3. What does not fit an int, such
        // as 1e12, gives 0 and is not held at the nearest bound.
        QCOMPARE(Json::toIntTruncated(QJsonValue(3.9)), 3);
        QCOMPARE(Json::toIntTruncated(QJsonValue(QStringLiteral("-2.5"))), -2);
        QCOMPARE(Json::toIntTruncated(QJsonValue(1e12)), 0);
        QCOMPARE(Json::toIntTruncated(QJsonValue(QStringLiteral("nan"))), 0);
        QCOMPARE(Json::toDouble(QJsonValue(QStringLiteral("12.50"))), 12.5);
        QCOMPARE(Json::toDouble(QJsonValue(QStringLiteral("inf"))), 0.0);
        QCOMPARE(Json::toDouble(QJsonValue(QStringLiteral("abc"))), 0.0);
        QVERIFY(!Json::toOptDouble(QJsonValue()).has_value());
    }

    // Two outcomes both return the fallback and differ only in ok. A value that is no whole
    // number, such as "abc" or 2.5, is taken as absent and leaves ok true. A whole number outside
    // 0 to 1000, such as -7 or 1001, is a fault.
    void checkedCounts_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("int") << QJsonValue(17) << 17 << true;
        QTest::newRow("whole real") << QJsonValue(17.0) << 17 << true;
        QTest::newRow("text") << QJsonValue(QStringLiteral(" 17 ")) << 17 << true;
        QTest::newRow("zero") << QJsonValue(0) << 0 << true;
        QTest::newRow("at cap") << QJsonValue(1000) << 1000 << true;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << -1 << true;
        QTest::newRow("bool") << QJsonValue(true) << -1 << true;
        QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << -1 << true;
        QTest::newRow("fraction") << QJsonValue(2.5) << -1 << true;
        QTest::newRow("fraction text") << QJsonValue(QStringLiteral("2.5")) << -1 << true;
        QTest::newRow("negative") << QJsonValue(-7) << -1 << false;
        QTest::newRow("negative text") << QJsonValue(QStringLiteral("-7")) << -1 << false;
        QTest::newRow("int min") << QJsonValue(-2147483648.0) << -1 << false;
        QTest::newRow("past cap") << QJsonValue(1001) << -1 << false;
        QTest::newRow("million") << QJsonValue(1e6) << -1 << false;
        QTest::newRow("huge") << QJsonValue(1e300) << -1 << false;
        // This does not fit an int, so parseIntText alone would find nothing in it. It must still
        // count as a number out of range and not as a word.
        QTest::newRow("huge text") << QJsonValue(QStringLiteral("99999999999")) << -1 << false;
    }
    void checkedCounts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QFETCH(bool, ok);
        Json::Checked c;
        // The fallback is -1 because no accepted count can be -1, so it cannot be taken for a real
        // 0.
        QCOMPARE(c.count(value, 1000, -1), expected);
        QCOMPARE(c.ok(), ok);
        if (value.isString()) {
            // Needs a Checked of its own, since a fault from the first run would stay in c and
            // hide what the bytes did.
            Json::Checked fromBytes;
            QCOMPARE(fromBytes.count(heldAsBytes(value), 1000, -1), expected);
            QCOMPARE(fromBytes.ok(), ok);
        }
    }

    void checkedAmounts_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("real") << QJsonValue(45.5) << 45.5 << true;
        QTest::newRow("text") << QJsonValue(QStringLiteral("12.50")) << 12.5 << true;
        QTest::newRow("negative") << QJsonValue(-120.0) << -120.0 << true;
        // The limit itself is allowed on both sides, 1e12 and -1e12; beyond it, as with 1.5e12,
        // the amount is 0 and ok turns false.
        QTest::newRow("at limit") << QJsonValue(1e12) << 1e12 << true;
        QTest::newRow("below limit") << QJsonValue(-1e12) << -1e12 << true;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Null) << 0.0 << true;
        QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << 0.0 << true;
        QTest::newRow("past limit") << QJsonValue(1.5e12) << 0.0 << false;
        QTest::newRow("past limit text") << QJsonValue(QStringLiteral("-2e12")) << 0.0 << false;
        QTest::newRow("huge") << QJsonValue(1e300) << 0.0 << false;
    }
    void checkedAmounts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        QFETCH(bool, ok);
        Json::Checked c;
        QCOMPARE(c.amount(value), expected);
        QCOMPARE(c.ok(), ok);
        if (value.isString()) {
            Json::Checked fromBytes;
            QCOMPARE(fromBytes.amount(heldAsBytes(value)), expected);
            QCOMPARE(fromBytes.ok(), ok);
        }
    }

    // A fee, a price or a total: below 0 marks the record unreadable.
    void checkedNonNegativeAmounts_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("ok");
        QTest::newRow("real") << QJsonValue(45.5) << 45.5 << true;
        QTest::newRow("zero") << QJsonValue(0.0) << 0.0 << true;
        QTest::newRow("text") << QJsonValue(QStringLiteral("350")) << 350.0 << true;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Null) << 0.0 << true;
        QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << 0.0 << true;
        // checkedAmounts accepts -120, so a plain amount may be negative. The lower bound comes
        // from nonNegativeAmount, which also has to record the fault in the Checked passed to it.
        QTest::newRow("below 0") << QJsonValue(-55.0) << 0.0 << false;
        QTest::newRow("below 0 as text") << QJsonValue(QStringLiteral("-0.01")) << 0.0 << false;
        QTest::newRow("past limit") << QJsonValue(1.5e12) << 0.0 << false;
    }
    void checkedNonNegativeAmounts()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        QFETCH(bool, ok);
        Json::Checked c;
        QCOMPARE(Json::nonNegativeAmount(c, value), expected);
        QCOMPARE(c.ok(), ok);
    }

    // One Checked goes through all the steps, so their order matters: the good values come first,
    // then the fault, then a good value again.
    void checkedKeepsAFaultOnceSeen()
    {
        Json::Checked c;
        QCOMPARE(c.whole(QJsonValue(-25), -Json::kQuantityLimit, Json::kQuantityLimit), -25);
        // truncatedCount cuts 3.9 to 3 without a fault, where count would return its fallback for
        // a fraction.
        QCOMPARE(c.truncatedCount(QJsonValue(3.9)), 3);
        QVERIFY(c.ok());
        QCOMPARE(c.truncatedCount(QJsonValue(-1.5)), 0);
        QVERIFY(!c.ok());
        // After the fault a good value is still returned as it is while ok stays false. A caller
        // can therefore read a whole record and ask ok once at the end.
        QCOMPARE(c.count(QJsonValue(4)), 4);
        QVERIFY(!c.ok());
    }

    void flagsTextsAndSuccess()
    {
        QVERIFY(Json::toFlag(QJsonValue(true)));
        QVERIFY(Json::toFlag(QJsonValue(1)));
        QVERIFY(Json::toFlag(QJsonValue(QStringLiteral("1"))));
        // As text only "1" is shown to count as set; the word "true" does not, although the JSON
        // boolean does.
        QVERIFY(!Json::toFlag(QJsonValue(QStringLiteral("true"))));
        QCOMPARE(Json::textForm(QJsonValue(12.0)), QStringLiteral("12"));
        QCOMPARE(Json::textForm(QJsonValue(12.5)), QStringLiteral("12.5"));
        QCOMPARE(Json::textForm(QJsonValue(), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(Json::isSuccess(QJsonObject { { QStringLiteral("success"), true } }));
        // Stricter than toFlag: 1 is a set flag above, but success has to be the JSON boolean
        // true.
        QVERIFY(!Json::isSuccess(QJsonObject { { QStringLiteral("success"), 1 } }));
        QVERIFY(!Json::isSuccess(QJsonObject { { QStringLiteral("success"), QStringLiteral("true") } }));
    }
};

QTEST_GUILESS_MAIN(TestJsonRead)
#include "test_json_read.moc"
