/*
 * Searches the stock by text and then picks the batch by its id, because several batches can share
 * one name.
 */
#include "batch_reread.h"

#include "inventory_service.h"

#include <QCoreApplication>

Future<StockBatch> rereadBatch(const StockBatch &batch)
{
    // Only the id goes into the callback, so the caller's `batch` need not outlive this call.
    const int id = batch.stockId();
    QString search = batch.itemName().trimmed();
    // A name of blanks counts as missing; without a batch number either, the search text is empty.
    if (search.isEmpty())
        search = batch.batchNumber().value_or(QString()).trimmed();
    return InventoryService().fetchStock(QString(), search).map([id](const QList<StockBatch> &found) {
        for (const StockBatch &b : found)
            if (b.stockId() == id)
                return Future<StockBatch>::resolved(b);
        return Future<StockBatch>::failed(ApiException(QCoreApplication::translate(
            "StockDialogs", "This batch is no longer in the stock list — reload the stock and try again")));
    });
}

QString quantityChangedMessage(int loadedQty, int currentQty)
{
    return QCoreApplication::translate(
        "StockDialogs", "Stock of this batch changed from %1 to %2 tabs meanwhile — check and save again")
        .arg(loadedQty)
        .arg(currentQty);
}
