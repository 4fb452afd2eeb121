#pragma once

#include "future.h"

#include <QList>

/// Merging batches of one medicine and revising the MRP of batches.
class StockActionService final
{
public:
    StockActionService() = default;

    /// The tabs moved into the kept batch ("merged_qty" truncated: 12.7 -> 12; absent -> 0).
    Future<int> mergeBatches(int keepStockId, const QList<int> &mergeStockIds) const;
    /// The number of batches changed ("updated"; absent -> 0).
    Future<int> updatePrice(const QList<int> &stockIds, double mrp) const;
};
