#include "sale_invoice_item.h"

#include "sale_readers.h"

#include "json_figures.h"
#include "json_read.h"

#include <algorithm>
#include <limits>

using namespace Sales;

QString SaleInvoiceItem::qtyLabel() const
{
    // Without the number typed in strips a strip label would have to show the
    // tab count as strips ("12 strips (12 tabs)"), so such lines read in tabs.
    if (unitsPerPack > 1 && unit == QLatin1String("strip") && displayQty >= 1) {
        return QString::number(displayQty) + QStringLiteral(" strip") + (displayQty == 1 ? QString() : QStringLiteral("s"))
            + QStringLiteral(" (") + QString::number(qtyTabs) + QStringLiteral(" tabs)");
    }
    return QString::number(qtyTabs) + QStringLiteral(" tab") + (qtyTabs == 1 ? QString() : QStringLiteral("s"));
}

SaleInvoiceItem SaleInvoiceItem::fromJson(const QJsonObject &o)
{
    SaleInvoiceItem it;
    Json::Checked n;
    it.itemName = Json::textForm(o.value(QStringLiteral("item_name")));
    it.batchNumber = Json::textForm(o.value(QStringLiteral("batch_number")));
    it.expiryDate = Json::textForm(o.value(QStringLiteral("expiry_date")));
    const QJsonValue tabs = Json::isPresent(o, QStringLiteral("qty_tabs")) ? o.value(QStringLiteral("qty_tabs"))
                                                                           : o.value(QStringLiteral("qty"));
    it.qtyTabs = n.count(tabs, Json::kQuantityLimit);
    // Below 1 reads as a single tab, as before; a pack past the stock
    // records' cap is a fault of the answer.
    it.unitsPerPack = std::max(
        1, n.whole(o.value(QStringLiteral("units_per_pack")), std::numeric_limits<int>::min(), kLinePackLimit, 1));
    it.unit = Json::textForm(o.value(QStringLiteral("unit"))).toLower() == QLatin1String("strip") ? QStringLiteral("strip")
                                                                                                   : QStringLiteral("tab");
    it.displayQty = n.count(o.value(QStringLiteral("display_qty")), Json::kQuantityLimit);
    it.mrp = Json::nonNegativeAmount(n, o.value(QStringLiteral("mrp")));
    it.lineTotal = Json::nonNegativeAmount(n, o.value(QStringLiteral("line_total")));
    _requireInRange(n, QStringLiteral("a bill line"));
    return it;
}
