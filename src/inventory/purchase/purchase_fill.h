#pragma once

#include "received_label.h"

#include "barcode_lookup_result.h"
#include "stock_batch.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class PurchaseRow;

/// How the purchase editor fills its rows from what the backend holds: a
/// stored bill's lines, a barcode match, the pharmacy's stock history, and
/// the answer of a save.
namespace PurchaseFill
{

/// Said when a stored bill cannot be edited in place.
QString notEditableMessage();
QString noInvoiceMessage();

/// 45 -> "45", 45.5 -> "45.50".
QString numStr(double v);

/// A stored line's "purchase_id" (an integer or its text); 0 when unusable.
int purchaseIdOf(const QJsonObject &item);
/// Every line can be replaced in place: at least one line, each with a purchase id.
bool linesEditable(const QList<QJsonObject> &items);

/// The stored bill's date, read by its first ten characters
/// ("2024-06-01 10:15:00" -> 1 Jun 2024); none when they are no date.
std::optional<QDate> billDate(const QString &purchaseDate);

/// Fills a blank row from one stored line, long keys first, then short ones
/// ("qty", "mrp", "exp"…).
void fromBillItem(PurchaseRow &row, const QJsonObject &item);

/// Writes the matched name, company, category, batch and expiry (each only
/// when the answer holds one); rate, MRP, pack and GST never come from it.
void fromLookup(PurchaseRow &row, const BarcodeLookupResult &lookup);

/// The stock history has something to add: a name, and one of rate, MRP,
/// batch or expiry still open.
bool wantsHistory(const PurchaseRow &row);
/// Fills the open parts from the first batch of exactly this name (case and
/// surrounding blanks aside); true when anything was written.
bool fromHistory(PurchaseRow &row, const QList<StockBatch> &batches);

/// The numeric entries of "purchase_ids", truncated, in order.
QList<int> purchaseIds(const QJsonObject &answer);
/// "imported", truncated; `fallback` when missing.
int importedCount(const QJsonObject &answer, int fallback);
/// One label per saved row, only when the ids match the rows one to one.
QList<ReceivedLabel> labels(const QList<const PurchaseRow *> &savedRows, const QList<int> &ids);

} // namespace PurchaseFill
