/*
 * Turns the quantity typed for an adjustment into a signed change and a new absolute quantity,
 * both in tabs. The text is parsed, scaled from strips where asked, added to the current stock and
 * checked against zero and the stock limit; a refusal is returned as text in the plan.
 */
#include "stock_adjust_math.h"

#include "stock_rules.h"

#include <QCoreApplication>

std::optional<qint64> parseSignedTabs(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype start = t.startsWith(u'-') ? 1 : 0;
    // The minus is not counted as a digit: "-" alone leaves none and is refused.
    const qsizetype digits = t.size() - start;
    if (digits < 1 || digits > 12)
        return std::nullopt;
    for (qsizetype i = start; i < t.size(); ++i)
        if (t.at(i) < u'0' || t.at(i) > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

StockAdjustPlan planStockAdjustment(const QString &qtyText, qint64 current, int unitsPerPack, bool inStrips)
{
    StockAdjustPlan plan;
    const std::optional<qint64> n = parseSignedTabs(qtyText);
    if (!n || *n == 0) {
        plan.error = QCoreApplication::translate("StockDialogs", "Enter adjustment quantity (negative to reduce)");
        return plan;
    }
    // At most 12 digits times at most 1000 tabs per strip: far inside 64 bits.
    plan.delta = inStrips && unitsPerPack > 1 ? *n * unitsPerPack : *n;
    plan.target = current + plan.delta;
    if (plan.target < 0) {
        plan.error
            = QCoreApplication::translate("StockDialogs", "Cannot reduce below zero (current: %1 tabs)").arg(current);
    } else if (plan.target > StockRules::kMaxStockTabs) {
        plan.error
            = QCoreApplication::translate("StockDialogs", "Stock cannot exceed %1 tabs").arg(StockRules::kMaxStockTabs);
    }
    // After a range refusal delta and target still hold the refused figures, so callers have to
    // read error first.
    return plan;
}
