/*
 * Pins down how one sale line turns a stock record, a typed quantity and a typed price into tabs,
 * money and a request payload. Most cases build a SaleRow, fill it from stock JSON or set its
 * fields directly, and read back the computed values. The shortfall cases hand rows on to
 * SaleRules, which adds up the rows that share a batch before comparing them with its stock.
 * Wherever a row is built, a TestEnvironment is created first and outlives it.
 */
#include "sale_row.h"
#include "sale_rules.h"

#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse as an object gives an empty object, not an error, so a typo in a
// literal shows up later as missing keys.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
// A batch of 25 tabs at 10 a pack: two full strips and 5 loose tabs. The pack size is text while
// the other amounts are numbers, so cases that use this record also cover reading a number from
// text.
QJsonObject stripStock()
{
    return obj(R"({"stock_id":7,"item_name":"Paracip 500","batch_number":"B12","units_per_pack":"10",
                  "sales_price":35.5,"current_quantity":25,"gst_percent":12,"expiry_date":"2026-03-31"})");
}
} // namespace

// Qt Test finds the cases through the meta-object, so a new case has to be declared under private
// slots to run. A slot ending in _data only fills the table for the slot of the same name, which
// then runs once per row.
class TestSaleRow : public QObject
{
    Q_OBJECT

private slots:
    // A blank row already counts one tab. Its total is zero because the price is zero, not because
    // the quantity is.
    void newRow_isBlank()
    {
        TestEnvironment env;
        SaleRow r;
        QCOMPARE(r.displayQty(), 1);
        QCOMPARE(r.qtyTabs(), 1);
        QCOMPARE(r.unitMrp(), 0.0);
        QCOMPARE(r.lineTotal(), 0.0);
        QVERIFY(!r.exceedsStock());
        QCOMPARE(r.unit, QStringLiteral("tab"));
    }

    void fillFromStock_stripPack()
    {
        TestEnvironment env;
        SaleRow r;
        // Set before the fill because the record has no barcode key; the check further down proves
        // that the fill leaves the scanned text alone.
        r.barcodeText = QStringLiteral("8901");
        r.fillFromStock(stripStock());
        QCOMPARE(r.stockId, 7);
        QCOMPARE(r.nameText, QStringLiteral("Paracip 500"));
        QCOMPARE(r.batchText, QStringLiteral("B12"));
        QCOMPARE(r.unit, QStringLiteral("strip"));
        QCOMPARE(r.mrpText, QStringLiteral("35.5"));
        QCOMPARE(r.availableLabel(), QStringLiteral("25 tabs (2 strips + 5 tabs)"));
        QCOMPARE(r.expiry, std::optional<QDate>(QDate(2026, 3, 31)));
        QCOMPARE(r.barcodeText, QStringLiteral("8901"));
        // The untouched quantity of 1 now means one strip: 1 × 10 = 10 tabs, 35.5 / 10 = 3.55 a
        // tab, and 35.5 for the line.
        QCOMPARE(r.qtyTabs(), 10);
        QCOMPARE(r.mrpPerTab(), 3.55);
        QCOMPARE(r.lineTotal(), 35.5);
        QVERIFY(!r.exceedsStock());
        // 3 strips are 30 tabs, 5 more than the 25 in the batch.
        r.qtyText = QStringLiteral("3");
        QCOMPARE(r.qtyTabs(), 30);
        QVERIFY(r.exceedsStock());
    }

    // The pack size decides the unit: 1 gives "tab", anything larger here gives "strip". A price
    // that is zero, negative, missing or unreadable leaves the MRP text empty instead of writing
    // "0".
    void fillFromStock_packAndPrice_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("unitsPerPack");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("mrpText");
        QTest::newRow("no pack keys") << QByteArray(R"({"stock_id":1,"sales_price":12})") << 1 << "tab" << "12";
        // A null in the batch's own pack key counts as absent, so the purchase pack of 15 takes
        // over.
        QTest::newRow("purchase pack when own is null")
            << QByteArray(R"({"stock_id":1,"units_per_pack":null,"purchase_units_per_pack":15,"sales_price":30})") << 15
            << "strip" << "30";
        QTest::newRow("zero price") << QByteArray(R"({"stock_id":1,"sales_price":0})") << 1 << "tab" << "";
        QTest::newRow("price missing") << QByteArray(R"({"stock_id":1})") << 1 << "tab" << "";
        QTest::newRow("price not a number") << QByteArray(R"({"stock_id":1,"sales_price":"abc"})") << 1 << "tab" << "";
        QTest::newRow("negative price") << QByteArray(R"({"stock_id":1,"sales_price":-4})") << 1 << "tab" << "";
        // The text is read as a number and written back in short form, so "12.50" becomes "12.5".
        QTest::newRow("price as text") << QByteArray(R"({"stock_id":1,"sales_price":"12.50"})") << 1 << "tab" << "12.5";
    }
    void fillFromStock_packAndPrice()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, unitsPerPack);
        QFETCH(QString, unit);
        QFETCH(QString, mrpText);
        TestEnvironment env;
        SaleRow r;
        r.fillFromStock(obj(json.constData()));
        QCOMPARE(r.unitsPerPack, unitsPerPack);
        QCOMPARE(r.unit, unit);
        QCOMPARE(r.mrpText, mrpText);
        if (mrpText.isEmpty())
            QCOMPARE(r.lineTotal(), 0.0);
    }

    // A quantity may be typed before the medicine is picked. The fill keeps a positive one and
    // puts 1 in place of an empty or zero one.
    void fillFromStock_keepsTypedQuantity_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("two stays") << "2" << "2";
        QTest::newRow("empty becomes one") << "" << "1";
        QTest::newRow("zero becomes one") << "0" << "1";
    }
    void fillFromStock_keepsTypedQuantity()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestEnvironment env;
        SaleRow r;
        r.qtyText = before;
        r.fillFromStock(stripStock());
        QCOMPARE(r.qtyText, after);
    }

    void parseExpiryDate_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDate>("date");
        // Looking up the absent key passes an undefined value to the parser, which is a different
        // input from the JSON null in the next row.
        QTest::newRow("missing") << QByteArray("{}") << QDate();
        QTest::newRow("null") << QByteArray(R"({"v":null})") << QDate();
        QTest::newRow("empty") << QByteArray(R"({"v":"  "})") << QDate();
        QTest::newRow("null text") << QByteArray(R"({"v":"NuLL"})") << QDate();
        QTest::newRow("iso date") << QByteArray(R"({"v":"2026-03-31"})") << QDate(2026, 3, 31);
        QTest::newRow("date and time") << QByteArray(R"({"v":"2026-03-31 00:00:00"})") << QDate(2026, 3, 31);
        // Without a day, the batch lasts to the end of its month, so 3/2026 becomes 31 March.
        QTest::newRow("month and year") << QByteArray(R"({"v":"3/2026"})") << QDate(2026, 3, 31);
        QTest::newRow("garbage") << QByteArray(R"({"v":"soon"})") << QDate();
    }
    void parseExpiryDate()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDate, date);
        TestEnvironment env;
        const auto got = _parseExpiryDate(obj(json.constData()).value(QStringLiteral("v")));
        // An invalid QDate in the table stands for "no date", and value_or turns an empty result
        // into the same thing.
        QCOMPARE(got.value_or(QDate()), date);
    }

    // Going to tabs divides the price by the pack (35.5 / 10 = 3.55) and going to strips
    // multiplies it. The text keeps at most four decimals here, so 10 / 3 shows as 3.3333.
    void setUnit_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("mrp");
        QTest::addColumn<QString>("startUnit");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("mrpAfter");
        QTest::addColumn<QString>("unitAfter");
        QTest::newRow("strip to tab") << 10 << "35.5" << "strip" << "tab" << "3.55" << "tab";
        QTest::newRow("tab to strip") << 10 << "3.55" << "tab" << "strip" << "35.5" << "strip";
        QTest::newRow("thirds") << 3 << "10" << "strip" << "tab" << "3.3333" << "tab";
        // A pack of one has no strip to sell, so the request is ignored and both price and unit
        // stay.
        QTest::newRow("strip on one-tab pack") << 1 << "10" << "tab" << "strip" << "10" << "tab";
        QTest::newRow("unknown word") << 10 << "35.5" << "strip" << "box" << "35.5" << "strip";
        QTest::newRow("same unit") << 10 << "35.5" << "strip" << "strip" << "35.5" << "strip";
        // An empty price is converted as zero, so a real change of unit writes "0" into the field.
        QTest::newRow("empty mrp writes zero") << 10 << "" << "strip" << "tab" << "0" << "tab";
    }
    void setUnit()
    {
        QFETCH(int, pack);
        QFETCH(QString, mrp);
        QFETCH(QString, startUnit);
        QFETCH(QString, to);
        QFETCH(QString, mrpAfter);
        QFETCH(QString, unitAfter);
        TestEnvironment env;
        SaleRow r;
        r.unitsPerPack = pack;
        r.unit = startUnit;
        r.mrpText = mrp;
        // Only the price is converted. The typed 2 stays 2, so two strips become two tabs.
        r.qtyText = QStringLiteral("2");
        r.setUnit(to);
        QCOMPARE(r.mrpText, mrpAfter);
        QCOMPARE(r.unit, unitAfter);
        QCOMPARE(r.qtyText, QStringLiteral("2"));
    }

    // Converting the shown text alone would give 3.3333 × 3 = 9.9999 after one round trip. Getting
    // "10" back each time requires the row to remember the price more exactly than the text shows
    // it.
    void switchingBackAndForth_doesNotDrift()
    {
        TestEnvironment env;
        SaleRow r;
        r.fillFromStock(obj(R"({"stock_id":3,"units_per_pack":3,"sales_price":10,"current_quantity":30})"));
        for (int i = 0; i < 5; ++i) {
            r.setUnit(QStringLiteral("tab"));
            QCOMPARE(r.mrpText, QStringLiteral("3.3333"));
            r.setUnit(QStringLiteral("strip"));
            QCOMPARE(r.mrpText, QStringLiteral("10"));
        }
        // Three tabs total 10.0 because the line uses the exact third, not the rounded 3.3333 on
        // screen.
        r.setUnit(QStringLiteral("tab"));
        r.qtyText = QStringLiteral("3");
        QCOMPARE(r.lineTotal(), 10.0);
        // An MRP the clerk typed is taken as typed.
        r.editMrp(QStringLiteral("3.3333"));
        r.setUnit(QStringLiteral("strip"));
        QCOMPARE(r.mrpText, QStringLiteral("9.9999"));
    }

    // Compares the written bytes, so key order and number form (12.0 against 20) both matter. Two
    // strips go out as 20 tabs at the price per tab, while display_qty keeps the 2 that was typed.
    void toPayload_keysInOrder()
    {
        TestEnvironment env;
        SaleRow r;
        r.fillFromStock(stripStock());
        r.qtyText = QStringLiteral("2");
        QCOMPARE(r.toPayload().toJson(),
                 QByteArray(R"({"stock_id":7,"qty":20,"qty_tabs":20,"mrp":3.55,"gst_percent":12.0,"unit":"strip",)"
                            R"("display_qty":2,"units_per_pack":10})"));
    }

    // With 1000 tabs to a strip, " 3 " gives 3000. Empty, zero, negative and unreadable text all
    // count as no tabs.
    void quantities_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<qint64>("tabs");
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("negative") << "-2" << qint64(0);
        QTest::newRow("words") << "two" << qint64(0);
        QTest::newRow("blanks") << " 3 " << qint64(3000);
        QTest::newRow("beyond 32 bits after the pack") << "2147483" << qint64(2147483000);
        // 2147483647 × 1000 does not fit in 32 bits, so the multiplication has to be done in
        // qint64.
        QTest::newRow("largest int") << "2147483647" << qint64(2147483647000LL);
    }
    void quantities()
    {
        QFETCH(QString, qty);
        QFETCH(qint64, tabs);
        TestEnvironment env;
        SaleRow r;
        r.stockId = 1;
        r.unitsPerPack = 1000;
        r.unit = QStringLiteral("strip");
        r.availableTabs = 5;
        r.qtyText = qty;
        QCOMPARE(r.qtyTabs(), tabs);
        QCOMPARE(r.exceedsStock(), tabs > 5);
    }

    // The stock limit applies only once a batch is chosen; without a stock id even 100000 is not
    // over.
    void exceedsStock_needsABatch()
    {
        TestEnvironment env;
        SaleRow r;
        r.qtyText = QStringLiteral("100000");
        QVERIFY(!r.exceedsStock());
    }

    // Rows of one batch are added up first: 20 + 20 tabs against 25 leaves 15 over, though neither
    // row is over by itself.
    void batchShortfall_namesTheExcessInTheBatchsUnit_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<qint64>("over");
        QTest::addColumn<QString>("text");
        // A batch of 25 tabs at 10 a strip, asked for by two rows.
        QTest::newRow("each fits, together 15 tabs over") << "2" << "2" << qint64(15)
                                                          << "15 tabs over the stock of this batch";
        QTest::newRow("together 25 tabs over") << "3" << "2" << qint64(25) << "25 tabs over the stock of this batch";
        QTest::newRow("one row, the other empty") << "2" << "" << qint64(0) << "";
    }
    void batchShortfall_namesTheExcessInTheBatchsUnit()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(qint64, over);
        QFETCH(QString, text);
        TestEnvironment env;
        SaleRow a, b;
        for (SaleRow *r : { &a, &b }) {
            r->stockId = 7;
            r->unitsPerPack = 10;
            r->unit = QStringLiteral("strip");
            r->availableTabs = 25;
        }
        a.qtyText = first;
        b.qtyText = second;
        // The result is keyed by stock id. Reading it with a default of 0 treats a batch that is
        // absent and one with no excess alike.
        const QHash<int, qint64> shortfalls = SaleRules::batchShortfalls({ &a, &b });
        QCOMPARE(shortfalls.value(7, 0), over);
        QCOMPARE(SaleRules::hasOverQty({ &a, &b }), over > 0);
        if (over > 0)
            QCOMPARE(SaleRules::shortfallText(over, 10), text);
    }

    // An excess that is a whole number of packs is named in strips (20 / 10 = 2); any remainder,
    // as with 15, makes it tabs. A count of one takes the singular.
    void shortfallText_data()
    {
        QTest::addColumn<qint64>("over");
        QTest::addColumn<int>("unitsPerPack");
        QTest::addColumn<QString>("text");
        QTest::newRow("two strips") << qint64(20) << 10 << "2 strips over the stock of this batch";
        QTest::newRow("one strip") << qint64(10) << 10 << "1 strip over the stock of this batch";
        QTest::newRow("part of a strip") << qint64(15) << 10 << "15 tabs over the stock of this batch";
        // Every count divides evenly by a pack of 1, so this pack size must be kept apart or the
        // text would speak of strips.
        QTest::newRow("sold whole") << qint64(1) << 1 << "1 tab over the stock of this batch";
    }
    void shortfallText()
    {
        QFETCH(qint64, over);
        QFETCH(int, unitsPerPack);
        QFETCH(QString, text);
        QCOMPARE(SaleRules::shortfallText(over, unitsPerPack), text);
    }
};

// Gives the test a main with a QCoreApplication and no GUI. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSaleRow)
#include "test_sale_row.moc"
