#include "api_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "inventory_service.h"
#include "pack_units.h"
#include "service_answer.h"
#include "stock_list_reader.h"
#include "test_platform.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtTest>

#include <algorithm>

namespace
{

/// A stock answer of `count` batches in the backend's shape, about 400 bytes each.
QByteArray stockAnswer(int count)
{
    QByteArray out = R"({"success":true,"items":[)";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += QStringLiteral(
            "{\"stock_id\":%1,\"purchase_id\":%2,\"item_name\":\"Paracetamol 650 mg Tablet %1\","
            "\"batch_number\":\"BT%1X\",\"expiry_date\":\"2027-%3-28 00:00:00\",\"current_quantity\":\"%4\","
            "\"units_per_pack\":%5,\"purchase_units_per_pack\":10,\"sales_price\":\"%6.50\","
            "\"purchase_rate\":%7.25,\"gst_percent\":12,\"manufacturer\":\"Micro Labs Limited\","
            "\"category\":\"Tablet\",\"pack_size\":\"1x15\",\"barcode\":\"P12-%2\","
            "\"location\":\"Rack A-12, shelf 3, left side near the counter\",\"hsn_code\":\"30049099\"}")
                   .arg(i + 1)
                   .arg(100000 + i)
                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i * 7 % 900)
                   .arg(i % 3 == 0 ? 15 : 10)
                   .arg(30 + i % 200)
                   .arg(20 + i % 150)
                   .toUtf8();
    }
    out += "]}";
    return out;
}

/// Reads every key a stock view reads, so nothing is skipped by laziness.
qint64 readAll(const QList<StockBatch> &batches)
{
    qint64 sum = 0;
    for (const StockBatch &b : batches) {
        sum += b.stockId() + b.currentQuantity() + b.unitsPerPack() + b.purchaseId();
        sum += b.expiryDate() ? b.expiryDate()->month() : 0;
        sum += qint64(b.salesPrice() + b.purchaseRate() + b.gstPercent());
        sum += b.itemName().size() + b.batchNumber().value_or(QString()).size() + b.barcode().size();
        sum += b.manufacturer().size() + b.category().size() + b.packSize().size() + b.expiryText().size();
    }
    return sum;
}

} // namespace

class TestStockReadBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void fiveThousandBatches_readThroughTheService()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        const QByteArray body = stockAnswer(5000);
        QVERIFY(body.size() > 2'000'000);
        backend.on("GET", "/bulk_inventory.php", FakeBackend::Reply::json(body));
        auto f = InventoryService().fetchStock();
        QVERIFY(settleWithoutPolling(f));
        QVERIFY(!f.isFailed());
        const QList<StockBatch> batches = f.value();
        QCOMPARE(batches.size(), 5000);
        QCOMPARE(batches.at(4999).stockId(), 5000);
        QCOMPARE(batches.at(3).unitsPerPack(), 15);
        QCOMPARE(batches.at(11).expiryDate(), std::optional<QDate>(QDate(2027, 12, 28)));
    }

    // Decoding and reading every field of 5,000 batches as the stock service
    // does (the answer's text read straight into batches), beside the floor
    // of parsing the same bytes into a JSON object and nothing more. Each is
    // the best of several interleaved rounds, so all see the same machine
    // load. The reading through the parsed answer, which the service falls
    // back on, is measured beside them.
    void benchmark_parseAndReadFiveThousandBatches()
    {
        TestEnvironment env;
        const ApiService::Answer answer { 200, QByteArrayLiteral("application/json"), stockAnswer(5000) };
        constexpr int kRounds = 7;
        constexpr qint64 kNone = std::numeric_limits<qint64>::max();
        qint64 floorNs = kNone, readNs = kNone, parsedNs = kNone;
        qint64 checksum = 0, parsedChecksum = 0;
        qsizetype parsedItems = 0;
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            {
                const QJsonObject parsed = QJsonDocument::fromJson(answer.body).object();
                parsedItems = parsed.value(QStringLiteral("items")).toArray().size();
            }
            floorNs = std::min(floorNs, t.nsecsElapsed());

            t.restart();
            {
                const std::optional<QByteArray> text = ApiService::textForReading(answer);
                const auto batches = text ? StockListReader::read(*text) : std::nullopt;
                checksum = batches ? readAll(*batches) : 0;
            }
            readNs = std::min(readNs, t.nsecsElapsed());

            t.restart();
            {
                auto outcome = ApiService::instance().handleResponse(answer, false);
                const auto batches
                    = ServiceAnswer::readEach<StockBatch>(std::get<QJsonObject>(outcome), QStringLiteral("items"));
                parsedChecksum = batches ? readAll(*batches) : 0;
            }
            parsedNs = std::min(parsedNs, t.nsecsElapsed());
        }
        QCOMPARE(parsedItems, 5000);
        QVERIFY(checksum > 0);
        QCOMPARE(checksum, parsedChecksum);
        // The quantity label the stock views make from two of those fields.
        const auto batches = StockListReader::read(answer.body);
        QVERIFY(batches);
        QCOMPARE(formatStockShort(batches->at(3).currentQuantity(), batches->at(3).unitsPerPack()),
            QStringLiteral("21 (1s+6)"));
        qInfo("decode and read 5000 batches from the text: %.2f ms; floor, bare JSON parse of the same %lld bytes: "
              "%.2f ms; ratio %.2f (goal at most 1.5)",
            readNs / 1e6, static_cast<long long>(answer.body.size()), floorNs / 1e6, double(readNs) / double(floorNs));
        qInfo("the same through the parsed answer (the fallback): %.2f ms; ratio %.2f", parsedNs / 1e6,
            double(parsedNs) / double(floorNs));
    }
};

QTEST_GUILESS_MAIN(TestStockReadBenchmark)
#include "test_stock_read_benchmark.moc"
