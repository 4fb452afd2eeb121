#pragma once

#include "stock_batch.h"

#include <QByteArray>
#include <QList>

#include <optional>

/// Reads the stock list answer ({"items": [batch, ...]}, thousands of batches
/// at a time) straight from its text.
namespace StockListReader
{

/// The batches as the stock service reads them from the parsed answer: a
/// missing or null "items" gives none of them, entries that are no objects
/// are passed over. None when the reading is for the parsed answer to
/// decide: a text the byte reader gives up on, a key given twice, an
/// "items" of another kind, a batch that does not read.
std::optional<QList<StockBatch>> read(const QByteArray &text);

} // namespace StockListReader
