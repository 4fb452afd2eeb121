/*
 * Runs tables of inputs through the functions that read how many units a pack holds, tell liquid
 * packs from counted ones, and write a stock count as strips and loose units. Qt Test runs a slot
 * once for each row filled in by the slot of the same name ending in _data, and QFETCH picks the
 * columns by their names. Both readers give 1 for input they can't use, and the two formatters
 * drop the strip wording when a pack holds 1 unit or fewer. That makes 1 the common "not a strip"
 * value between reading and formatting.
 */
#include "pack_units.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestPackUnits : public QObject
{
    Q_OBJECT

private slots:
    void unitsPerPackFrom_readsOnlyWholeValuesInRange_data()
    {
        // The value is given as the JSON text of {"v": ...}; "absent" leaves the key out.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer 10") << QByteArray(R"({"v":10})") << 10;
        // 1000 is the largest count accepted. 1001 is refused and gives 1; it isn't clamped down
        // to 1000.
        QTest::newRow("integer 1000") << QByteArray(R"({"v":1000})") << 1000;
        QTest::newRow("integer 1001") << QByteArray(R"({"v":1001})") << 1;
        QTest::newRow("integer 0") << QByteArray(R"({"v":0})") << 1;
        QTest::newRow("negative") << QByteArray(R"({"v":-5})") << 1;
        // Text counts like a number once blanks and a plus sign are allowed for, so " +12 " gives
        // 12. A fraction isn't rounded in either form: 10.5 gives 1, not 10.
        QTest::newRow("text 15") << QByteArray(R"({"v":"15"})") << 15;
        QTest::newRow("text with blanks and sign") << QByteArray(R"({"v":" +12 "})") << 12;
        QTest::newRow("text 10.5") << QByteArray(R"({"v":"10.5"})") << 1;
        QTest::newRow("real 10.5") << QByteArray(R"({"v":10.5})") << 1;
        QTest::newRow("empty text") << QByteArray(R"({"v":""})") << 1;
        QTest::newRow("null") << QByteArray(R"({"v":null})") << 1;
        // QJsonObject::value returns an undefined value for a missing key, which is a different
        // type from the JSON null in the row above. Both must give 1.
        QTest::newRow("absent") << QByteArray(R"({})") << 1;
        QTest::newRow("true") << QByteArray(R"({"v":true})") << 1;
        // Neither huge value fits an int, and converting such a double to int is undefined
        // behaviour in C++. The range therefore has to be settled before any narrowing.
        QTest::newRow("huge real") << QByteArray(R"({"v":1e300})") << 1;
        QTest::newRow("huge text") << QByteArray(R"({"v":"99999999999999999999"})") << 1;
        QTest::newRow("array") << QByteArray(R"({"v":[10]})") << 1;
    }
    void unitsPerPackFrom_readsOnlyWholeValuesInRange()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QCOMPARE(unitsPerPackFrom(o.value(QStringLiteral("v"))), expected);
    }

    void parseUnitsFromPack_takesTheLastRunOfDigits_data()
    {
        QTest::addColumn<QString>("pack");
        QTest::addColumn<int>("expected");
        QTest::newRow("1x15") << "1x15" << 15;
        QTest::newRow("10 x 10") << "10 x 10" << 10;
        QTest::newRow("10x10") << "10x10" << 10;
        QTest::newRow("Strip of 10") << "Strip of 10" << 10;
        QTest::newRow("1000") << "1000" << 1000;
        // The run is read as a whole and then checked against the range: 1500 gives 1, not a
        // shortened 150.
        QTest::newRow("1500") << "1500" << 1;
        // The runs here are 3 and 100, and the letters after the last one don't matter. The next
        // row gives 2 from "15x2", which rules out taking the first or the largest run.
        QTest::newRow("3x100ml last not largest") << "3x100ml" << 100;
        QTest::newRow("15x2 last not first") << "15x2" << 2;
        QTest::newRow("no digits") << "Syrup" << 1;
        QTest::newRow("empty") << "" << 1;
        // The last run decides even when it is unusable: 0 gives 1, with no step back to the 10
        // before it.
        QTest::newRow("zero") << "10x0" << 1;
        QTest::newRow("run too long") << "1x123456789012345678901234567890" << 1;
        // The escapes are Arabic-Indic digits, which QChar::isDigit accepts. Counting them would
        // make 15 the last run; with ASCII digits alone it is the 1 before the x.
        QTest::newRow("non-ascii digits ignored") << QString::fromUtf8("1x\u0661\u0665") << 1;
    }
    void parseUnitsFromPack_takesTheLastRunOfDigits()
    {
        TestEnvironment env;
        QFETCH(QString, pack);
        QFETCH(int, expected);
        QCOMPARE(parseUnitsFromPack(pack), expected);
    }

    void isLiquidPack_matchesVolumesAndWholeItems_data()
    {
        QTest::addColumn<QString>("pack");
        QTest::addColumn<bool>("liquid");
        QTest::newRow("100ml") << "100ml" << true;
        QTest::newRow("200 ML") << "200 ML" << true;
        QTest::newRow("Syrup 100ml") << "Syrup 100ml" << true;
        QTest::newRow("Inj 2ml vial") << "Inj 2ml vial" << true;
        // A word can be enough without a number, as here and for "grams" below.
        QTest::newRow("drops") << "drops" << true;
        QTest::newRow("50gm") << "50gm" << true;
        QTest::newRow("grams") << "grams" << true;
        QTest::newRow("1 ltr") << "1 ltr" << true;
        // The unit must end the word: in "50gms" an s follows gm, so the pack counts as not
        // liquid, while "50gm" matches.
        QTest::newRow("50gms is not gm at a word end") << "50gms" << false;
        QTest::newRow("10x10") << "10x10" << false;
        QTest::newRow("Strip of 15") << "Strip of 15" << false;
    }
    void isLiquidPack_matchesVolumesAndWholeItems()
    {
        TestEnvironment env;
        QFETCH(QString, pack);
        QFETCH(bool, liquid);
        QCOMPARE(isLiquidPack(pack), liquid);
    }

    void formatStock_showsStripsAndRest_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("longText");
        // 25 / 10 is 2 strips with 5 left over. With a rest the short form abbreviates strips to
        // "s"; without one, as in 20 at 10, it spells the word out.
        QTest::newRow("25 at 10") << 25 << 10 << "25 (2s+5)"
                                  << "25 tabs (2 strips + 5 tabs)";
        QTest::newRow("7 at 10") << 7 << 10 << "7 (0s+7)"
                                 << "7 tabs (0 strips + 7 tabs)";
        QTest::newRow("20 at 10") << 20 << 10 << "20 (2 strips)"
                                  << "20 tabs (2 strips)";
        QTest::newRow("10 at 10 keeps plural") << 10 << 10 << "10 (1 strips)"
                                               << "10 tabs (1 strips)";
        QTest::newRow("0 at 10") << 0 << 10 << "0 (0 strips)"
                                 << "0 tabs (0 strips)";
        QTest::newRow("30 at 15") << 30 << 15 << "30 (2 strips)"
                                  << "30 tabs (2 strips)";
        QTest::newRow("31 at 15") << 31 << 15 << "31 (2s+1)"
                                  << "31 tabs (2 strips + 1 tabs)";
        // With 1 unit to a pack there are no strips to show, so the count stands alone or with
        // "pcs". 0 and -3 take the same path, which also keeps them from being used as divisors.
        QTest::newRow("5 at 1") << 5 << 1 << "5"
                                << "5 pcs";
        QTest::newRow("5 at 0") << 5 << 0 << "5"
                                << "5 pcs";
        QTest::newRow("12 at -3") << 12 << -3 << "12"
                                  << "12 pcs";
        QTest::newRow("no grouping") << 123456 << 1 << "123456"
                                     << "123456 pcs";
        // The quotient is cut towards zero, giving -2, and the remainder -5 is shown without its
        // sign.
        QTest::newRow("negative keeps a positive rest") << -25 << 10 << "-25 (-2s+5)"
                                                        << "-25 tabs (-2 strips + 5 tabs)";
        // The lowest int has no positive counterpart, so negating the whole count would overflow.
        // Dividing first gives -2147483 and -648, and that small remainder can change sign.
        QTest::newRow("int min does not overflow")
            << std::numeric_limits<int>::min() << 1000 << "-2147483648 (-2147483s+648)"
            << "-2147483648 tabs (-2147483 strips + 648 tabs)";
    }
    void formatStock_showsStripsAndRest()
    {
        TestEnvironment env;
        QFETCH(int, tabs);
        QFETCH(int, units);
        QFETCH(QString, shortText);
        QFETCH(QString, longText);
        QCOMPARE(formatStockShort(tabs, units), shortText);
        QCOMPARE(formatStockLong(tabs, units), longText);
    }
};

QTEST_GUILESS_MAIN(TestPackUnits)
#include "test_pack_units.moc"
