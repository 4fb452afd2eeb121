/*
 * Serves a generated answer of 5000 stock batches from a fake backend and reads it through
 * InventoryService, then checks the count and a few sampled batches. The base URL and the reply
 * have to be set before fetchStock starts the request.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "inventory_service.h"
#include "pack_units.h"
#include "service_answer.h"
#include "stock_answer_fixture.h"
#include "stock_list_reader.h"
#include "test_platform.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>

using StockAnswerFixture::stockAnswer;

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
        // Guards the load itself: a fixture that shrank below 2 MB would no longer exercise a
        // large answer.
        QVERIFY(body.size() > 2'000'000);
        backend.on("GET", "/bulk_inventory.php", FakeBackend::Reply::json(body));
        auto f = InventoryService().fetchStock();
        QVERIFY(settleWithoutPolling(f));
        QVERIFY(!f.isFailed());
        const QList<StockBatch> batches = f.value();
        QCOMPARE(batches.size(), 5000);
        // Index 4999 is the last batch, so a lost tail shows here.
        QCOMPARE(batches.at(4999).stockId(), 5000);
        QCOMPARE(batches.at(3).unitsPerPack(), 15);
        QCOMPARE(batches.at(11).expiryDate(), std::optional<QDate>(QDate(2027, 12, 28)));
    }
};

QTEST_GUILESS_MAIN(TestStockReadBenchmark)
#include "test_stock_read_benchmark.moc"
