#pragma once

#include "future.h"
#include "stock_batch.h"

#include <QString>

/// The batch as the backend holds it now, found by its id in a stock search
/// for its name (or its batch number when it has no name). Fails with a
/// clear message when the batch is no longer listed.
///
/// Stock writes send an absolute quantity worked out from the quantity a
/// view loaded; reading the batch again just before the write keeps a sale
/// made meanwhile from being undone by it.
Future<StockBatch> rereadBatch(const StockBatch &batch);

/// The refusal when the batch's quantity moved since it was loaded.
QString quantityChangedMessage(int loadedQty, int currentQty);
