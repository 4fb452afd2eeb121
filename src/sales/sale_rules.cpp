/*
 * Decides which sale rows count, whether they fit the stock, what the form's money comes to, and
 * which batch is offered or taken for a scan. Nothing is kept here between calls: the functions
 * work from their arguments, with the current day passed in as `today`. One validity test feeds
 * the totals, one shortfall map also answers the yes-or-no stock question, and one expiry test
 * orders both the suggestions and the scanned picks.
 */
#include "sale_rules.h"

#include "money_input.h"

#include <QHash>

#include <algorithm>
#include <vector>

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
        // Rows without a picked batch have no stock to compare with, and those sharing such an id
        // would be pooled as if they were one batch.
        if (row->stockId <= 0)
            continue;
        if (!available.contains(row->stockId))
            available.insert(row->stockId, row->availableTabs);
        const qint64 tabs = row->qtyTabs();
        // A zero or negative quantity is left out, so it cannot offset another row: 30 and -5 on
        // one batch still ask for 30.
        if (tabs > 0)
            requested[row->stockId] += tabs;
    }
    QHash<int, qint64> over;
    for (auto it = requested.cbegin(); it != requested.cend(); ++it) {
        // Each requested id was entered in `available` first, so this lookup does not fall back to
        // 0. Asking for exactly the stock is no excess.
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
    // A pack size of 0 stops at the first test, so the remainder is not taken by zero; with a size
    // of 1 the excess is told in tabs.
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
    // `effectivePaid` needs the total before the paid amount is known, so a first pass with 0 paid
    // supplies only the total and the second gives the full result.
    const double total = saleTotals(lines, discount, 0).total;
    return saleTotals(lines, discount, effectivePaid(paidText, paymentMethod, total));
}

bool isExpired(const std::optional<QDate> &expiry, const QDate &today)
{
    // A batch is still good on its expiry day and expired from the day after. An invalid `today`
    // makes nothing expired.
    return expiry && expiry->isValid() && today.isValid() && *expiry < today;
}

bool isExpired(const StockBatch &batch, const QDate &today)
{
    return isExpired(batch.expiryDate(), today);
}

QList<StockBatch> suggestionsFrom(const QList<StockBatch> &records, const QDate &today, int limit)
{
    // Thousands of batches for a few letters: each name folded once, the batches copied only when kept.
    struct Key {
        QString name;
        std::optional<QDate> expiry;
        // Position in `records`, used to fetch the batch once the keys are sorted.
        qsizetype at;
    };
    std::vector<Key> keys;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const StockBatch &s = records.at(i);
        if (s.currentQuantity() > 0)
            keys.push_back({ s.itemName().toLower(), s.expiryDate(), i });
    }
    std::stable_sort(keys.begin(), keys.end(), [&today](const Key &a, const Key &b) {
        if (a.name != b.name)
            return a.name < b.name;
        // Earliest expiry first sells the oldest stock first, but an expired
        // batch must never be what Enter picks.
        const bool ea = isExpired(a.expiry, today);
        const bool eb = isExpired(b.expiry, today);
        if (ea != eb)
            return eb;
        // A missing date goes after a known one, and two missing dates count as equal, as the
        // sort's ordering requires. Past this test both dates are set.
        if (!a.expiry || !b.expiry)
            return a.expiry.has_value() && !b.expiry.has_value();
        return *a.expiry < *b.expiry;
    });
    QList<StockBatch> kept;
    // A negative limit counts as 0, and the count cannot exceed the number of keys, so the index
    // below stays in range.
    const qsizetype count = std::min<qsizetype>(qsizetype(keys.size()), std::max(0, limit));
    kept.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        kept.append(records.at(keys[size_t(k)].at));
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
    // This runs before expired batches are moved back, so the first match in the order received
    // wins, expired or not. An empty code is kept from matching batches that have no barcode or
    // number.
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
