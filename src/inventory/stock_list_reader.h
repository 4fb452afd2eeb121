#pragma once

#include "future.h"
#include "stock_batch.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <optional>

/// Reads the stock list answer ({"items": [batch, ...]}, thousands of batches
/// at a time) straight from its text, or from the parsed answer.
namespace StockListReader
{

/// The batches of the parsed answer, the reading every path must agree
/// with. A refusal fails with its message ("Failed to load stock" when it
/// names none); an answer without "items" (unless it says
/// "success": true), an "items" of another kind, a batch that does not read
/// or a stock id listed twice is an invalid answer. Entries that are no
/// objects are passed over.
Future<QList<StockBatch>> fromAnswer(const QJsonObject &answer);

/// The batches as `fromAnswer` reads them, straight from the text. None when
/// the reading is for the parsed answer to decide: a text the byte reader
/// gives up on, a key given twice, a "success" other than true, no "items"
/// list, an "items" of another kind, a batch that does not read, a stock id
/// listed twice.
std::optional<QList<StockBatch>> read(const QByteArray &text);

} // namespace StockListReader
