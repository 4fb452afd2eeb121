/*
 * Builds the inventory report from the parsed answer, the summary first and then the lists, with a
 * small reader for each kind of row. The readers throw Sales::SaleReadError at the first value
 * they cannot accept, and report() around the whole reading turns that into none. One bad row
 * therefore rejects the entire answer, and a half-filled report never gets out.
 */
#include "inventory_report_data.h"

#include "business_report_readers.h"

using namespace BusinessReportJson;
using Sales::_textOrMissing;

namespace
{

StockAlertRow alertRow(const QJsonObject &o)
{
    StockAlertRow r;
    r.itemName = _textOrMissing(o, QStringLiteral("item_name"));
    r.batchNumber = _textOrMissing(o, QStringLiteral("batch_number"));
    // Read only when a value is there, so that a batch without an expiry date keeps none rather
    // than holding some text.
    const QJsonValue expiry = o.value(QStringLiteral("expiry_date"));
    if (!expiry.isUndefined() && !expiry.isNull())
        r.expiryDate = _textOrMissing(o, QStringLiteral("expiry_date"));
    // Read only for its shape: a row whose manufacturer is not a text is a broken answer.
    _textOrMissing(o, QStringLiteral("manufacturer"));
    r.qty = whole(o.value(QStringLiteral("qty")));
    const int pack = whole(o.value(QStringLiteral("units_per_pack")));
    // A pack size that is missing, null or 0 becomes 1, so dividing a quantity by it cannot divide
    // by zero; 12 stays 12.
    r.unitsPerPack = pack == 0 ? 1 : pack;
    r.salesPrice = nonNegativeAmount(o.value(QStringLiteral("sales_price")));
    return r;
}

TopValueItem topValueItem(const QJsonObject &o)
{
    TopValueItem t;
    t.itemName = _textOrMissing(o, QStringLiteral("item_name"));
    t.batchNumber = _textOrMissing(o, QStringLiteral("batch_number"));
    t.qty = whole(o.value(QStringLiteral("qty")));
    t.purchaseRate = nonNegativeAmount(o.value(QStringLiteral("purchase_rate")));
    // May be negative, as the quantity may; the purchase rate may not, and one below 0 rejects the
    // answer.
    t.value = amount(o.value(QStringLiteral("value")));
    return t;
}

CategoryValue category(const QJsonObject &o)
{
    CategoryValue c;
    c.category = _textOrMissing(o, QStringLiteral("category"), QStringLiteral("Uncategorised"));
    // Only the number of skus is held to 0 or more: a qty of -3 is kept, while skus of -3 throws.
    c.skus = count(o.value(QStringLiteral("skus")));
    c.qty = whole(o.value(QStringLiteral("qty")));
    c.value = amount(o.value(QStringLiteral("value")));
    return c;
}

} // namespace

std::optional<InventoryReportData> InventoryReportData::fromJson(const QJsonObject &answer)
{
    return report([&answer] {
        InventoryReportData d;
        // A missing or null summary gives an empty object here, and each figure read from it is
        // then 0.
        const QJsonObject s = object(answer, QStringLiteral("summary"));
        d.summary.skus = count(s.value(QStringLiteral("skus")));
        d.summary.totalQty = whole(s.value(QStringLiteral("total_qty")));
        d.summary.stockValue = nonNegativeAmount(s.value(QStringLiteral("stock_value")));
        d.summary.retailValue = nonNegativeAmount(s.value(QStringLiteral("retail_value")));
        d.summary.lowCount = count(s.value(QStringLiteral("low_count")));
        d.summary.outCount = count(s.value(QStringLiteral("out_count")));
        d.summary.expiringCount = count(s.value(QStringLiteral("expiring_count")));
        d.byCategory = list<CategoryValue>(answer, QStringLiteral("by_category"), &category);
        d.lowStock = list<StockAlertRow>(answer, QStringLiteral("low_stock"), &alertRow);
        d.expiring = list<StockAlertRow>(answer, QStringLiteral("expiring"), &alertRow);
        d.outOfStock = list<StockAlertRow>(answer, QStringLiteral("out_of_stock"), &alertRow);
        d.topValue = list<TopValueItem>(answer, QStringLiteral("top_value"), &topValueItem);
        return d;
    });
}
