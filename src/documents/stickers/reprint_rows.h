#pragma once

#include <QJsonObject>
#include <QString>

/// Readings of the rows the reprint dialog lists, kept as the backend sent
/// them: stock batches in its Stock mode, purchase-bill lines in its Purchase
/// history mode. The mode decides, never the keys: a bill line carries the
/// "stock_id" of the batch it created too.
namespace ReprintRows
{

enum class Kind { StockRow, BillLine };

/// A stock row's "stock_id"; a bill line's "purchase_id" negated, so the two never meet.
int rowKey(const QJsonObject &row, Kind kind);
/// Stock rows: the text form of "current_quantity" read as an integer, else 0.
int tabs(const QJsonObject &row);
int unitsPerPack(const QJsonObject &row);
int billedStrips(const QJsonObject &row);
int freeStrips(const QJsonObject &row);
/// A stock row with at least one tab, a bill line with at least one billed strip.
bool canTick(const QJsonObject &row, Kind kind);
/// The stored code as sent; "" when missing. A code of blanks counts as none.
QString code(const QJsonObject &row);
bool hasCode(const QJsonObject &row);
QString itemName(const QJsonObject &row);
/// The grey line under the name: "B:AB1 • 25 (2s+5) tabs • P12-345".
QString subtitle(const QJsonObject &row, Kind kind);
/// Stickers a row starts with: a bill line its billed and free strips; a
/// stock row its whole strips (its pieces when sold whole), at least 1.
int defaultCopies(const QJsonObject &row, Kind kind);

} // namespace ReprintRows

/// Billed + free strips, held to 1..999.
int billItemCopies(const QJsonObject &line);
