#include "sale_rules.h"

#include "money_input.h"

#include <QHash>

#include <algorithm>

namespace SaleRules {

bool isValidRow(const SaleRow &row)
{
    return row.stockId >= 1 && row.qtyTabs() >= 1;
}

QHash<int, qint64> batchShortfalls(const QList<const SaleRow *> &rows)
{
    QHash<int, qint64> available;
    QHash<int, qint64> requested;
    for (const SaleRow *row : rows) {
        if (row->stockId <= 0)
            continue;
        if (!available.contains(row->stockId))
            available.insert(row->stockId, row->availableTabs);
        const qint64 tabs = row->qtyTabs();
        if (tabs > 0)
            requested[row->stockId] += tabs;
    }
    QHash<int, qint64> over;
    for (auto it = requested.cbegin(); it != requested.cend(); ++it) {
        if (it.value() > available.value(it.key()))
            over.insert(it.key(), it.value() - available.value(it.key()));
    }
    return over;
}

bool hasOverQty(const QList<const SaleRow *> &rows)
{
    return !batchShortfalls(rows).isEmpty();
}

QString shortfallText(qint64 overTabs, int unitsPerPack)
{
    const QString tail = QStringLiteral(" over the stock of this batch");
    if (unitsPerPack > 1 && overTabs % unitsPerPack == 0) {
        const qint64 strips = overTabs / unitsPerPack;
        return QString::number(strips) + (strips == 1 ? QStringLiteral(" strip") : QStringLiteral(" strips")) + tail;
    }
    return QString::number(overTabs) + (overTabs == 1 ? QStringLiteral(" tab") : QStringLiteral(" tabs")) + tail;
}

SaleTotals formTotals(const QList<const SaleRow *> &rows, const QString &discountText, const QString &paidText,
                      const QString &paymentMethod)
{
    const double discount = MoneyInput::read(discountText).value.value_or(0);
    QList<SaleLine> lines;
    for (const SaleRow *row : rows) {
        if (isValidRow(*row))
            lines.append({row->gstPercent, row->mrpPerTab(), row->qtyTabs()});
    }
    const double total = saleTotals(lines, discount, 0).total;
    return saleTotals(lines, discount, effectivePaid(paidText, paymentMethod, total));
}

bool isExpired(const std::optional<QDate> &expiry, const QDate &today)
{
    return expiry && expiry->isValid() && today.isValid() && *expiry < today;
}

bool isExpired(const StockBatch &batch, const QDate &today)
{
    return isExpired(batch.expiryDate(), today);
}

QList<StockBatch> suggestionsFrom(const QList<StockBatch> &records, const QDate &today, int limit)
{
    QList<StockBatch> kept;
    for (const StockBatch &s : records) {
        if (s.currentQuantity() > 0)
            kept.append(s);
    }
    std::stable_sort(kept.begin(), kept.end(), [&today](const StockBatch &a, const StockBatch &b) {
        const QString na = a.itemName().toLower();
        const QString nb = b.itemName().toLower();
        if (na != nb)
            return na < nb;
        // Earliest expiry first sells the oldest stock first, but an expired
        // batch must never be what Enter picks.
        const bool ea = isExpired(a, today);
        const bool eb = isExpired(b, today);
        if (ea != eb)
            return eb;
        const auto da = a.expiryDate();
        const auto db = b.expiryDate();
        if (!da || !db)
            return da.has_value() && !db.has_value();
        return *da < *db;
    });
    if (kept.size() > limit)
        kept.resize(limit);
    return kept;
}

std::optional<StockBatch> pickScannedStock(const QList<StockBatch> &records, const QString &code,
                                           const QString &medicineName, const QDate &today)
{
    QList<StockBatch> kept;
    for (const StockBatch &s : records) {
        if (s.currentQuantity() > 0)
            kept.append(s);
    }
    if (kept.isEmpty())
        return std::nullopt;
    const QString scanned = code.trimmed();
    for (const StockBatch &s : kept) {
        const QString barcode = s.barcode().trimmed();
        const QString batch = s.batchNumber().value_or(QString()).trimmed();
        if (!scanned.isEmpty() && (barcode == scanned || batch == scanned))
            return s;
    }
    // Unexpired batches before expired ones, in the order received within each.
    std::stable_partition(kept.begin(), kept.end(), [&today](const StockBatch &s) { return !isExpired(s, today); });
    if (!medicineName.isEmpty()) {
        const QString wanted = medicineName.toLower();
        for (const StockBatch &s : kept) {
            if (s.itemName().trimmed().toLower() == wanted)
                return s;
        }
    }
    return kept.first();
}

QString expiredQuestion(const std::optional<QDate> &expiry)
{
    const QString when = expiry ? expiry->toString(QStringLiteral("MM/yyyy")) : QStringLiteral("-");
    return QStringLiteral("This batch expired on ") + when + QStringLiteral(". Sell it anyway?");
}

} // namespace SaleRules
