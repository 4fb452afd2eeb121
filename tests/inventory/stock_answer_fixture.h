#pragma once

#include "stock_batch.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// A large stock answer and a full read of it, for the reading figures: the
/// benchmark and its test read the same bytes.
namespace StockAnswerFixture
{

/// A stock answer of `count` batches in the backend's shape, about 400 bytes each.
inline QByteArray stockAnswer(int count)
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
inline qint64 readAll(const QList<StockBatch> &batches)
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

} // namespace StockAnswerFixture
