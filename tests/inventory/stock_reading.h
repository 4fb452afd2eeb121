#pragma once

#include "api_service.h"
#include "stock_batch.h"
#include "stock_list_reader.h"

#include <QTest>

#include <cstring>
#include <variant>

/// How the stock service reads a stock answer through the convention and
/// the parsed answer, the reading that the text reader must agree with: the
/// batches, or the failure's message.
inline std::variant<QList<StockBatch>, QString> parsedStockReading(
    const QByteArray &body, const QByteArray &contentType = QByteArrayLiteral("application/json"))
{
    auto outcome = ApiService::instance().handleResponse({ 200, contentType, body }, false);
    if (const auto *failure = std::get_if<ApiException>(&outcome))
        return failure->message;
    const auto batches = StockListReader::fromAnswer(std::get<QJsonObject>(outcome));
    if (batches.isFailed())
        return batches.error().message;
    return batches.value();
}

inline bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Every getter alike, null texts told from empty ones, numbers to the bit.
inline void compareBatches(const QList<StockBatch> &actual, const QList<StockBatch> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const StockBatch &a = actual.at(i);
        const StockBatch &e = expected.at(i);
        QCOMPARE(a.stockId(), e.stockId());
        QCOMPARE(a.purchaseId(), e.purchaseId());
        QCOMPARE(a.currentQuantity(), e.currentQuantity());
        QCOMPARE(a.unitsPerPack(), e.unitsPerPack());
        for (const auto &[x, y] : { std::pair(a.itemName(), e.itemName()), std::pair(a.expiryText(), e.expiryText()),
                 std::pair(a.manufacturer(), e.manufacturer()), std::pair(a.category(), e.category()),
                 std::pair(a.packSize(), e.packSize()), std::pair(a.barcode(), e.barcode()) }) {
            QCOMPARE(x, y);
            QCOMPARE(x.isNull(), y.isNull());
        }
        QCOMPARE(a.batchNumber(), e.batchNumber());
        QCOMPARE(a.expiryDate(), e.expiryDate());
        QVERIFY(sameDouble(a.salesPrice(), e.salesPrice()));
        QVERIFY(sameDouble(a.purchaseRate(), e.purchaseRate()));
        QVERIFY(sameDouble(a.gstPercent(), e.gstPercent()));
        QCOMPARE(a.json(), e.json());
    }
}
