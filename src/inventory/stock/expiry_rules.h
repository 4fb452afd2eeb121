#pragma once

#include "stock_batch.h"

#include <QDateTime>
#include <QList>

/// The expiry view's readings of its batches.
namespace ExpiryRules
{

/// The batches with a readable expiry not after `now` plus `days` × 24 h
/// (the present time of day kept; expired ones stay), earliest first. The
/// backend's own window is not trusted to be the view's.
QList<StockBatch> withinWindow(const QList<StockBatch> &batches, const QDateTime &now, int days);

/// Rupees of the tabs at the per-strip MRP: qty ÷ tabs per strip × MRP.
double valueAtMrp(const StockBatch &batch);
/// Rupees at the purchase rate, or at the MRP when the rate is not above 0.
double valueAtRisk(const StockBatch &batch);

/// Red up to 30 days left (expired too), amber to 60, `normal` beyond.
QColor daysLeftColor(qint64 days, const QColor &normal);

} // namespace ExpiryRules
