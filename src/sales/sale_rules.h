#pragma once

#include "sale_math.h"
#include "sale_row.h"

#include "stock_batch.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The sale editor's rules over its rows, as pure functions.
namespace SaleRules {

/// A row counts, is summed and is sent only with a picked batch and at least one tab.
bool isValidRow(const SaleRow &row);

/// Rows of one batch together ask for more tabs than the batch had; the first
/// row of a batch fixes its stock. Two rows of 20 from a batch of 25 -> true.
bool hasOverQty(const QList<const SaleRow *> &rows);

/// By stock id, the tabs that the rows of one batch together ask for beyond
/// its stock (the first row of a batch fixes the stock); batches that fit are
/// left out. Two rows of 20 from a batch of 25 -> {id: 15}.
QHash<int, qint64> batchShortfalls(const QList<const SaleRow *> &rows);

/// What a row of an over-asked batch says: in strips when the excess is whole
/// strips, else in tabs. 20 over at 10 a strip -> "2 strips over the stock of
/// this batch"; 15 -> "15 tabs over the stock of this batch".
QString shortfallText(qint64 overTabs, int unitsPerPack);

/// The form's money: the valid rows, the discount text (empty or unreadable
/// is 0) and the paid amount by `effectivePaid`.
SaleTotals formTotals(const QList<const SaleRow *> &rows, const QString &discountText, const QString &paidText,
                      const QString &paymentMethod);

/// A batch whose expiry day is before `today`; one without a readable expiry is not.
bool isExpired(const std::optional<QDate> &expiry, const QDate &today);
bool isExpired(const StockBatch &batch, const QDate &today);

/// The batches in hand, first by name (lower-cased, character codes), then
/// the unexpired ones by expiry (unreadable dates last), then the expired
/// ones by expiry, so that no expired batch is ever the first offered; at
/// most `limit`.
QList<StockBatch> suggestionsFrom(const QList<StockBatch> &records, const QDate &today, int limit = 8);

/// The record a scanned code fills a row from, among the records in hand in
/// the order received: one whose own barcode or batch number is the code,
/// else the first whose name is the looked-up medicine name (any case), else
/// the first; among those, unexpired batches before expired ones, so an
/// expired batch comes only when it was scanned itself or no other is in hand. None when nothing is in hand.
std::optional<StockBatch> pickScannedStock(const QList<StockBatch> &records, const QString &code,
                                           const QString &medicineName, const QDate &today);

/// "This batch expired on 11/2026. Sell it anyway?"
QString expiredQuestion(const std::optional<QDate> &expiry);

} // namespace SaleRules
