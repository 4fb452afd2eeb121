#pragma once

#include "purchase_return.h"
#include "stock_batch.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

/// What the returns views show and check, as pure functions.
namespace ReturnRules
{

/// The reasons a return is stored with, and how the dialog names them.
struct Reason {
    QString value;
    QString label;
};
const QList<Reason> &reasons();
/// The theme role of a reason's colour: "warning" (amber) for "expired",
/// "error" (red) for "damaged", "mutedText" (grey) for anything else.
QString reasonTone(const QString &reason);
/// The colour of `reasonTone` in the current look.
QColor reasonColor(const QString &reason);

/// "3 debit note(s) • ₹301"
QString summary(const QList<PurchaseReturn> &returns);
/// "12 × ₹45"
QString quantityLine(const PurchaseReturn &r);
/// The grey line: the distributor, " • B:" and the batch when there is
/// one, " • " and the return date as day/month/year when there is one.
QString detailLine(const PurchaseReturn &r);

/// The batches that expire first come first; a missing or null expiry sorts
/// after every date ("9999"); the order is otherwise kept.
QList<StockBatch> sortedByExpiry(const QList<StockBatch> &batches);
/// "B:B7 • Qty 25 • Exp 2028-06-30"
QString batchLine(const StockBatch &batch);
/// Tabs, with the strips beside them when the batch comes in strips:
/// 25 at 10 a strip -> "25 tabs (2 strips + 5 tabs)"; 12 sold whole -> "12 tabs".
QString quantityWithUnits(int tabs, int unitsPerPack);
/// "stock_id" as a JSON number truncated to an integer; 0 otherwise.
int stockIdOf(const StockBatch &batch);

/// Why a return cannot be sent, in the order a clerk should mend it; empty
/// when it can. `qtyText` is the typed quantity in tabs.
QString refusal(const std::optional<StockBatch> &batch, const QString &qtyText);
/// The quantity as sent, once `refusal` found nothing.
int quantityOf(const QString &qtyText);
/// "Returned — debit ₹1200", from the answer's "amount".
QString debitToast(const QJsonObject &answer);

} // namespace ReturnRules
