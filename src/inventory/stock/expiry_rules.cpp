/*
 * Filters and sorts batches by expiry and gives them a money value and a colour; the functions
 * keep no state between calls.
 */
#include "expiry_rules.h"

#include "app_theme.h"

#include "stock_rules.h"

#include <algorithm>

namespace ExpiryRules
{

QList<StockBatch> withinWindow(const QList<StockBatch> &batches, const QDateTime &now, int days)
{
    const QDateTime cutOff = now.addSecs(qint64(days) * 24 * 3600);
    // The parsed moment is kept beside its batch so that the sort needs no second parse; a batch
    // whose text gives no moment drops out here.
    QList<std::pair<QDateTime, StockBatch>> kept;
    for (const StockBatch &b : batches) {
        const std::optional<QDateTime> e = StockRules::expiryMoment(b.expiryText());
        if (e && *e <= cutOff)
            kept.append({ *e, b });
    }
    // Stable, so batches with the same expiry keep the order they came in.
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<StockBatch> out;
    out.reserve(kept.size());
    for (auto &k : kept)
        out.append(std::move(k.second));
    return out;
}

double valueAtMrp(const StockBatch &batch)
{
    // Converting first keeps the part strip: 15 tabs at 10 per strip and an MRP of 40 give 1.5 ×
    // 40 = 60.
    return double(batch.currentQuantity()) / batch.unitsPerPack() * batch.salesPrice();
}

double valueAtRisk(const StockBatch &batch)
{
    const double rate = batch.purchaseRate() > 0 ? batch.purchaseRate() : batch.salesPrice();
    return double(batch.currentQuantity()) / batch.unitsPerPack() * rate;
}

QColor daysLeftColor(qint64 days, const QColor &normal)
{
    if (days <= 30)
        return AppTheme::current().stockExpired;
    if (days <= 60)
        return AppTheme::current().stockNearExpiry;
    return normal;
}

} // namespace ExpiryRules
