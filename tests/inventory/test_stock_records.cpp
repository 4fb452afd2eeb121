#include "barcode_text.h"
#include "purchase_bill.h"
#include "purchase_bill_item.h"
#include "stock_batch.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QtTest>

namespace
{

QJsonObject obj(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestStockRecords : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("fractional text reads 0")
            << QByteArray(R"({"stock_id":"7.5","current_quantity":"25.5"})") << 0 << 0 << 1;
        QTest::newRow("fraction reads 0") << QByteArray(R"({"current_quantity":25.5})") << 0 << 0 << 1;
        QTest::newRow("huge and nan-like values read 0")
            << QByteArray(R"({"stock_id":1e300,"current_quantity":"nan"})") << 0 << 0 << 1;
        QTest::newRow("purchase units when units absent")
            << QByteArray(R"({"purchase_units_per_pack":15})") << 0 << 0 << 15;
        QTest::newRow("units present but null wins over purchase units")
            << QByteArray(R"({"units_per_pack":null,"purchase_units_per_pack":15})") << 0 << 0 << 1;
        QTest::newRow("both absent") << QByteArray(R"({})") << 0 << 0 << 1;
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
        QCOMPARE(
            StockBatch(obj(R"({"batch_number":"B7"})")).batchNumber(), std::optional<QString>(QStringLiteral("B7")));
    }

    void purchaseBillItem_fallsBackToShortKeys()
    {
        TestEnvironment env;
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

QTEST_GUILESS_MAIN(TestStockRecords)
#include "test_stock_records.moc"
