/*
 * Checks how stock batches, purchase bills, bill items and barcodes are read from JSON or raw
 * text. Several tests build a small object with obj, construct the record and compare its getters
 * with fixed values. The stock batch is also held against a second reading of the same object,
 * made field by field in keyedReading and matched in compareWithKeyedReading, so those rows need
 * no list of expected values. A mismatch there ends only the helper, so callers have to ask
 * whether the test has failed before going on.
 */
#include "barcode_text.h"
#include "json_read.h"
#include "purchase_bill.h"
#include "purchase_bill_item.h"
#include "stock_batch.h"
#include "stock_reading.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

namespace
{

// Drops parse errors: malformed text, or a root that is not an object, gives an empty object. A
// typo in a row's JSON therefore reads as if every key were absent.
QJsonObject obj(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The batch as keyed look-ups read it, one `value(key)` per field: the
// one-pass decoding must agree with it on every getter.
struct KeyedReading {
    std::optional<int> stockId, purchaseId, currentQuantity, unitsPerPack;
    QString itemName, expiryText, manufacturer, category, packSize, barcode;
    std::optional<QString> batchNumber;
    std::optional<QDate> expiryDate;
    double salesPrice = 0, purchaseRate = 0, gstPercent = 0;
    bool ok = true;
};

KeyedReading keyedReading(const QJsonObject &o)
{
    const auto at = [&o](const char *key) { return o.value(QLatin1String(key)); };
    // One checker sees every count, whole number and amount below, so a single value out of range
    // is enough to make the whole reading not ok.
    Json::Checked c;
    KeyedReading r;
    r.stockId = c.count(at("stock_id"));
    r.purchaseId = c.count(at("purchase_id"));
    // Quantities may be negative, so the range is symmetric around zero: -4 is read as it stands,
    // while a stock_id of -1 makes the batch unreadable.
    r.currentQuantity = c.whole(at("current_quantity"), -Json::kQuantityLimit, Json::kQuantityLimit);
    // Goes past the checker on purpose of the comparison: a units text such as "abc" must leave
    // the batch readable, as one of the rows below expects.
    r.unitsPerPack = unitsPerPackOf(o);
    r.itemName = Json::textForm(at("item_name"));
    // Without this test an absent batch number would become a text, and the difference between no
    // batch number and an empty one would be lost.
    if (Json::isPresent(o, QStringLiteral("batch_number")))
        r.batchNumber = Json::textForm(at("batch_number"));
    r.expiryText = Json::toText(at("expiry_date"));
    r.expiryDate = backendDate(r.expiryText);
    r.salesPrice = c.amount(at("sales_price"));
    r.purchaseRate = c.amount(at("purchase_rate"));
    r.gstPercent = c.amount(at("gst_percent"));
    r.manufacturer = Json::textForm(at("manufacturer"));
    r.category = Json::textForm(at("category"));
    r.packSize = Json::textForm(at("pack_size"));
    r.barcode = Json::textForm(at("barcode"));
    // Has to come after the last read through the checker, or a fault in a later field would go
    // unnoticed.
    r.ok = c.ok();
    return r;
}

// Compares every getter with the keyed reading. QCOMPARE and QVERIFY return from this function
// only, so the caller must test QTest::currentTestFailed() afterwards. The four integers are
// dereferenced unchecked and so must hold a value, even for a batch that is not readable.
void compareWithKeyedReading(const StockBatch &b, const KeyedReading &expected)
{
    QCOMPARE(b.stockId(), *expected.stockId);
    QCOMPARE(b.purchaseId(), *expected.purchaseId);
    QCOMPARE(b.currentQuantity(), *expected.currentQuantity);
    QCOMPARE(b.unitsPerPack(), *expected.unitsPerPack);
    QCOMPARE(b.itemName(), expected.itemName);
    // A null QString equals an empty one under QCOMPARE, so nullness needs its own check.
    QCOMPARE(b.itemName().isNull(), expected.itemName.isNull());
    QCOMPARE(b.batchNumber(), expected.batchNumber);
    QCOMPARE(b.expiryText(), expected.expiryText);
    QCOMPARE(b.expiryDate(), expected.expiryDate);
    // QCOMPARE on doubles accepts a small relative difference, so the amounts go through
    // sameDouble instead.
    QVERIFY(sameDouble(b.salesPrice(), expected.salesPrice));
    QVERIFY(sameDouble(b.purchaseRate(), expected.purchaseRate));
    QVERIFY(sameDouble(b.gstPercent(), expected.gstPercent));
    QCOMPARE(b.manufacturer(), expected.manufacturer);
    QCOMPARE(b.category(), expected.category);
    QCOMPARE(b.packSize(), expected.packSize);
    QCOMPARE(b.barcode(), expected.barcode);
}

// Mixes numbers with numbers sent as text ("21", "34.50"), holds both units keys with different
// values (15 and 10), and ends with keys such as location that the keyed reading does not ask for.
constexpr char kBackendShape[]
    = R"({"stock_id":5,"purchase_id":100004,"item_name":"Dolo 650","batch_number":"BT5X",)"
      R"("expiry_date":"2027-05-28 00:00:00","current_quantity":"21","units_per_pack":15,)"
      R"("purchase_units_per_pack":10,"sales_price":"34.50","purchase_rate":24.25,)"
      R"("gst_percent":12,"manufacturer":"Micro Labs","category":"Tablet","pack_size":"1x15",)"
      R"("barcode":"P12-100004","location":"Rack A","hsn_code":"30049099"})";

} // namespace

// A type used in a QTest data column must be known to the meta type system, and this macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestStockRecords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this function with its test by the _data suffix, so the two must be renamed
    // together. Each row has to supply its values in the order and with the types of the columns.
    void stockBatch_integersAndUnits_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("stockId");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("units");
        QTest::newRow("numbers") << QByteArray(R"({"stock_id":7,"current_quantity":25,"units_per_pack":10})") << 7 << 25
                                 << 10;
        QTest::newRow("texts") << QByteArray(R"({"stock_id":"7","current_quantity":"40","units_per_pack":"15"})") << 7
                               << 40 << 15;
        // A fraction is not rounded or cut: "7.5" gives 0 rather than 7. Units are absent here and
        // fall back to 1, not 0.
        QTest::newRow("fractional text reads 0")
            << QByteArray(R"({"stock_id":"7.5","current_quantity":"25.5"})") << 0 << 0 << 1;
        QTest::newRow("fraction reads 0") << QByteArray(R"({"current_quantity":25.5})") << 0 << 0 << 1;
        QTest::newRow("huge and nan-like values read 0")
            << QByteArray(R"({"stock_id":1e300,"current_quantity":"nan"})") << 0 << 0 << 1;
        QTest::newRow("purchase units when units absent")
            << QByteArray(R"({"purchase_units_per_pack":15})") << 0 << 0 << 15;
        // The presence of units_per_pack decides, not its value: with null there, the 15 under the
        // other key is ignored and the result is 1.
        QTest::newRow("units present but null wins over purchase units")
            << QByteArray(R"({"units_per_pack":null,"purchase_units_per_pack":15})") << 0 << 0 << 1;
        QTest::newRow("both absent") << QByteArray(R"({})") << 0 << 0 << 1;
        // An out-of-range 5000 is replaced by 1, not clamped to the nearest limit.
        QTest::newRow("units out of range") << QByteArray(R"({"units_per_pack":5000})") << 0 << 0 << 1;
    }
    void stockBatch_integersAndUnits()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(int, stockId);
        QFETCH(int, quantity);
        QFETCH(int, units);
        const StockBatch b(obj(json));
        QCOMPARE(b.stockId(), stockId);
        QCOMPARE(b.currentQuantity(), quantity);
        QCOMPARE(b.unitsPerPack(), units);
    }

    void stockBatch_expiryReadsFirstTenCharacters_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QDate>>("expected");
        QTest::newRow("date") << QByteArray(R"({"expiry_date":"2026-03-31"})")
                              << std::optional<QDate>(QDate(2026, 3, 31));
        QTest::newRow("with time") << QByteArray(R"({"expiry_date":"2025-03-07 00:00:00"})")
                                   << std::optional<QDate>(QDate(2025, 3, 7));
        // From here on each row expects no date at all, whether the value is empty, null, absent
        // or of another form. "31/03/2026" is also ten characters long, so length alone does not
        // make a date.
        QTest::newRow("empty") << QByteArray(R"({"expiry_date":""})") << std::optional<QDate>();
        QTest::newRow("null text") << QByteArray(R"({"expiry_date":"null"})") << std::optional<QDate>();
        QTest::newRow("json null") << QByteArray(R"({"expiry_date":null})") << std::optional<QDate>();
        QTest::newRow("absent") << QByteArray(R"({})") << std::optional<QDate>();
        QTest::newRow("garbage") << QByteArray(R"({"expiry_date":"31/03/2026"})") << std::optional<QDate>();
        QTest::newRow("a number") << QByteArray(R"({"expiry_date":20260331})") << std::optional<QDate>();
    }
    void stockBatch_expiryReadsFirstTenCharacters()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QDate>, expected);
        QCOMPARE(StockBatch(obj(json)).expiryDate(), expected);
    }

    void stockBatch_textsAndAmounts()
    {
        TestEnvironment env;
        // Covers amounts as text and as number, an amount that cannot be read ("x" gives 0.0), a
        // null text and an absent batch number.
        const StockBatch b(obj(R"({"item_name":"Dolo","sales_price":"45.50","purchase_rate":30,"gst_percent":"x",)"
                               R"("manufacturer":null,"pack_size":"1x15","barcode":"P1-2","purchase_id":"9"})"));
        QCOMPARE(b.itemName(), QStringLiteral("Dolo"));
        QCOMPARE(b.batchNumber(), std::optional<QString>());
        QCOMPARE(b.salesPrice(), 45.5);
        QCOMPARE(b.purchaseRate(), 30.0);
        QCOMPARE(b.gstPercent(), 0.0);
        QCOMPARE(b.manufacturer(), QString());
        QCOMPARE(b.packSize(), QStringLiteral("1x15"));
        QCOMPARE(b.barcode(), QStringLiteral("P1-2"));
        QCOMPARE(b.purchaseId(), 9);
        // The counterpart to the absent batch number above: a present one comes back as an engaged
        // optional.
        QCOMPARE(
            StockBatch(obj(R"({"batch_number":"B7"})")).batchNumber(), std::optional<QString>(QStringLiteral("B7")));
    }

    // Keys in any order, twice over, misspelt by one letter or of the wrong
    // kind: each batch reads as the keyed look-ups read the same object.
    void stockBatch_readsAsKeyedLookUps_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("backend shape") << QByteArray(kBackendShape) << true;
        QTest::newRow("reverse order") << QByteArray(
            R"({"barcode":"B","pack_size":"1x10","category":"Syrup","manufacturer":"Cipla",)"
            R"("gst_percent":"5","purchase_rate":"10","sales_price":12.75,"purchase_units_per_pack":"12",)"
            R"("current_quantity":-4,"expiry_date":"2026-01-31","batch_number":77,"item_name":"Benadryl",)"
            R"("purchase_id":"3","stock_id":"9"})")
                                       << true;
        // A QJsonObject holds one value per key, so the repeats are settled by the parser before
        // either reading sees the object.
        QTest::newRow("duplicate keys") << QByteArray(
            R"({"stock_id":1,"item_name":"First","stock_id":2,"item_name":"Second",)"
            R"("units_per_pack":20,"units_per_pack":"x","sales_price":"1.5","sales_price":2})")
                                        << true;
        // No key here is an exact match, so the keyed reading finds every field absent. "stock_id
        // " has a trailing space, "Stock_id" differs in case only, and "stock_íd" has the same
        // eight characters but for one letter.
        QTest::newRow("near misses of every key")
            << QByteArray(R"({"Stock_id":1,"stock_id ":2,"stock_i":3,"stock_idx":4,"sales_taxes":5,"cateGory":"C",)"
                          R"("barcodes":"X","item_namE":"N","pack_sizes":"P","units_per_packs":7,"":"empty",)"
                          R"("purchase_units_per_pac":8,"b":"short","stock_íd":6,"gst_percent_":9})")
            << true;
        // Length cannot tell these keys apart: sales_price, purchase_id, expiry_date and
        // gst_percent all have 11 characters, batch_number and manufacturer 12, stock_id and
        // category 8.
        QTest::newRow("keys of one length and first letter") << QByteArray(
            R"({"sales_price":"9.99","stock_id":4,"category":"Tab","item_name":"I","pack_size":"1x4",)"
            R"("purchase_id":8,"expiry_date":"2030-12-31","gst_percent":18,"batch_number":"B1",)"
            R"("manufacturer":"M"})") << true;
        // A value of the wrong kind does not make the batch unreadable, so this row still expects
        // true; only the fallback values have to agree.
        QTest::newRow("wrong kinds") << QByteArray(
            R"({"stock_id":true,"purchase_id":[1],"current_quantity":{"n":1},"units_per_pack":false,)"
            R"("purchase_units_per_pack":15,"item_name":12.5,"batch_number":[],"expiry_date":20270101,)"
            R"("sales_price":true,"purchase_rate":"abc","gst_percent":null,"manufacturer":false,)"
            R"("category":{},"pack_size":10,"barcode":8901234567890})")
                                     << true;
        QTest::newRow("nulls") << QByteArray(
            R"({"units_per_pack":null,"purchase_units_per_pack":15,"batch_number":null,)"
            R"("item_name":null,"expiry_date":null,"sales_price":null})")
                               << true;
        QTest::newRow("purchase units alone") << QByteArray(R"({"purchase_units_per_pack":"12"})") << true;
        QTest::newRow("units unreadable, purchase units ignored")
            << QByteArray(R"({"units_per_pack":"abc","purchase_units_per_pack":15})") << true;
        QTest::newRow("empty object") << QByteArray("{}") << true;
        // Blanks, signs, exponents and bare points are where two number readers most easily part
        // ways. The row fixes no values, only that both readings give the same ones.
        QTest::newRow("texts that are not plain numbers") << QByteArray(
            R"({"stock_id":" 7 ","purchase_id":"+8","current_quantity":"1e3","sales_price":" 4.5",)"
            R"("purchase_rate":"5.","gst_percent":".5"})") << true;
        // The rows from here on are refused by StockBatch::fromJson because a number is out of
        // range, unlike texts that are no number at all.
        QTest::newRow("negative id") << QByteArray(R"({"stock_id":-1})") << false;
        // -2000000000 still fits a 32-bit int, so it is the quantity limit that refuses it, not
        // the width of the type.
        QTest::newRow("quantity text past the limit") << QByteArray(R"({"current_quantity":"-2000000000"})") << false;
        QTest::newRow("id text too long for an int") << QByteArray(R"({"purchase_id":"99999999999"})") << false;
        QTest::newRow("rate past the limit") << QByteArray(R"({"purchase_rate":"2e12"})") << false;
        QTest::newRow("fault amid readable keys")
            << QByteArray(R"({"stock_id":3,"item_name":"Dolo","gst_percent":-1.5e12,"barcode":"B"})") << false;
    }
    void stockBatch_readsAsKeyedLookUps()
    {
        TestEnvironment env;
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(json, &error).object();
        // Without this a misspelt row would parse to an empty object, and both readings would
        // agree on nothing but fallbacks.
        QCOMPARE(error.error, QJsonParseError::NoError);
        const KeyedReading expected = keyedReading(o);
        QCOMPARE(expected.ok, readable);
        // The strict entry point must refuse exactly the objects whose keyed reading is not ok.
        QCOMPARE(StockBatch::fromJson(o).has_value(), readable);

        // Once after a batch of the backend's keys, once after one of its own.
        for (const QJsonObject &before : { obj(kBackendShape), o }) {
            // Must be built just before b, since the point is that what was decoded earlier may
            // not affect the next batch. Moving it after b would leave that untested.
            const StockBatch previous(before);
            QCOMPARE(previous.json(), before);
            const StockBatch b(o);
            // Runs for unreadable rows too: the constructor still gives a batch where fromJson
            // gives none, and its getters must match the keyed reading.
            compareWithKeyedReading(b, expected);
            if (QTest::currentTestFailed())
                return;
            if (readable) {
                // Dereferencing is sound only under readable, which the has_value() check above
                // has tied to fromJson.
                const StockBatch strict = *StockBatch::fromJson(o);
                compareWithKeyedReading(strict, expected);
            }
        }
    }

    // Batches of one size whose keys differ at one place, read one after the
    // other and then again in the opposite order.
    void stockBatch_keysChangingBetweenBatches()
    {
        TestEnvironment env;
        QList<QJsonObject> objects;
        // The second, third and fourth objects each misspell a different key of the first. The
        // fifth adds a key, the sixth drops one, and the seventh keeps three keys but starts with
        // "a", which sorts before barcode and moves the others along by one. The last returns to
        // the plain set.
        for (const char *json : { R"({"barcode":"B1","category":"C1","stock_id":1})",
                 R"({"barcode":"B2","categorz":"C2","stock_id":2})", R"({"barcode":"B3","category":"C3","stock_ie":3})",
                 R"({"barcod\u00e9":"B4","category":"C4","stock_id":4})",
                 R"({"barcode":"B5","category":"C5","stock_id":5,"units_per_pack":6})",
                 R"({"barcode":"B6","category":"C6"})", R"({"a":7,"barcode":"B7","category":"C7"})",
                 R"({"barcode":"B8","category":"C8","stock_id":8})" })
            objects.append(obj(json));
        for (int pass = 0; pass < 2; ++pass) {
            for (const QJsonObject &o : objects) {
                compareWithKeyedReading(StockBatch(o), keyedReading(o));
                if (QTest::currentTestFailed())
                    return;
            }
            // The second pass runs from the eighth object to the first, so each neighbouring pair
            // is read in both orders, and the eighth is read twice in a row at the turn.
            std::reverse(objects.begin(), objects.end());
        }
    }

    void purchaseBillItem_fallsBackToShortKeys()
    {
        TestEnvironment env;
        // Only short names are given where a long one exists, so company has to fill manufacturer,
        // mrp the sales price and exp the expiry date, with its time part cut off.
        const PurchaseBillItem shortKeys(obj(R"({"item_name":"Dolo","company":"Micro","batch":"B1","pack":"1x10",)"
                                             R"("qty":"3","rate":30.5,"mrp":"45","gst":12,"discount":2.5,)"
                                             R"("exp":"2028-07-31 00:00:00","free_qty":1,"scheme":"10+1"})"));
        QCOMPARE(shortKeys.manufacturer(), QStringLiteral("Micro"));
        QCOMPARE(shortKeys.batchNumber(), QStringLiteral("B1"));
        QCOMPARE(shortKeys.packSize(), QStringLiteral("1x10"));
        QCOMPARE(shortKeys.quantity(), 3);
        QCOMPARE(shortKeys.purchaseRate(), 30.5);
        QCOMPARE(shortKeys.salesPrice(), 45.0);
        QCOMPARE(shortKeys.gstPercent(), 12.0);
        QCOMPARE(shortKeys.discountPercent(), 2.5);
        QCOMPARE(shortKeys.expiryDate(), std::optional<QDate>(QDate(2028, 7, 31)));
        QCOMPARE(shortKeys.freeQty(), 1);
        QCOMPARE(shortKeys.scheme(), QStringLiteral("10+1"));

        // With both names present the long one wins: quantity is 5, not 9, and the short date in
        // its other format plays no part.
        const PurchaseBillItem both(obj(R"({"manufacturer":"Long","company":"Short","quantity":5,"qty":9,)"
                                        R"("expiry_date":"2027-01-15","exp":"01/2030"})"));
        QCOMPARE(both.manufacturer(), QStringLiteral("Long"));
        QCOMPARE(both.quantity(), 5);
        QCOMPARE(both.expiryDate(), std::optional<QDate>(QDate(2027, 1, 15)));
    }

    void purchaseBill_readsDatePrefix()
    {
        TestEnvironment env;
        const PurchaseBill bill(obj(R"({"invoice_no":"","merchant_name":"Sun","purchase_date":"2025-03-07 10:00:00",)"
                                    R"("items":"4","strips":12})"));
        QCOMPARE(bill.invoiceNo(), QString());
        QCOMPARE(bill.merchantName(), QStringLiteral("Sun"));
        // The date stays a text here, cut to its first ten characters, unlike the QDate of a batch
        // or bill item.
        QCOMPARE(bill.purchaseDate(), QStringLiteral("2025-03-07"));
        QCOMPARE(bill.items(), 4);
        QCOMPARE(bill.strips(), 12);
    }

    void cleanBarcode_stripsControlsAndCaps_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "8901234567890"
                               << "8901234567890";
        QTest::newRow("blanks and line end") << "  8901234\r\n"
                                             << "8901234";
        QTest::newRow("embedded controls") << QStringLiteral("89\u0000\u001b01\u007f2") << "89012";
        QTest::newRow("zero width") << QStringLiteral("P1\u200B-2") << "P1-2";
        QTest::newRow("only controls") << QStringLiteral("\t\r\n") << "";
        // The expected text is built from the constant, so the row follows a changed limit as long
        // as that stays at 500 or below.
        QTest::newRow("capped") << QString(500, QLatin1Char('7')) << QString(kMaxBarcodeLength, QLatin1Char('7'));
    }
    void cleanBarcode_stripsControlsAndCaps()
    {
        TestEnvironment env;
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(cleanBarcode(input), expected);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output must be included
// after it for the program to link.
QTEST_GUILESS_MAIN(TestStockRecords)
#include "test_stock_records.moc"
