/*
 * Reads one bill line from the JSON object it keeps, looking members up on each call. Members that
 * go by two keys pass through _either, both in the getters and in the checks of fromJson, so a
 * value is checked under the same key it is later read from. A new getter for such a member must
 * take the same path.
 */
#include "purchase_bill_item.h"

#include "json_figures.h"
#include "json_read.h"
#include "purchase_math.h"
#include "stock_batch.h"

std::optional<PurchaseBillItem> PurchaseBillItem::fromJson(const QJsonObject &json)
{
    // Built before the checks because _either works on an item's own JSON; it is handed out only
    // if they pass.
    const PurchaseBillItem item(json);
    Json::Checked c;
    c.count(json.value(QStringLiteral("purchase_id")));
    c.count(json.value(QStringLiteral("stock_id")));
    c.count(item._either("quantity", "qty"));
    c.count(json.value(QStringLiteral("free_qty")));
    Json::nonNegativeAmount(c, item._either("purchase_rate", "rate"));
    Json::nonNegativeAmount(c, item._either("sales_price", "mrp"));
    Json::nonNegativeAmount(c, item._either("gst_percent", "gst"));
    Json::nonNegativeAmount(c, item._either("discount_percent", "discount"));
    // The checker gathers the outcome of the calls above, so one bad figure drops the whole line
    // and not just that member.
    return c.ok() ? std::optional<PurchaseBillItem>(item) : std::nullopt;
}

// The long key wins whenever it is present: with "quantity" 5 and "qty" 7 the result is 5. A null
// shortKey means there is no second name to try.
QJsonValue PurchaseBillItem::_either(const char *key, const char *shortKey) const
{
    const QJsonValue v = _json.value(QLatin1String(key));
    // Only an absent key leads on to the short one. A JSON null under the long key counts as
    // present and is returned, even if the short key holds a value.
    if (!v.isUndefined() || !shortKey)
        return v;
    return _json.value(QLatin1String(shortKey));
}

int PurchaseBillItem::purchaseId() const
{
    return Json::toInt(_json.value(QStringLiteral("purchase_id")));
}

int PurchaseBillItem::stockId() const
{
    return Json::toInt(_json.value(QStringLiteral("stock_id")));
}

QString PurchaseBillItem::itemName() const
{
    return Json::textForm(_json.value(QStringLiteral("item_name")));
}

QString PurchaseBillItem::manufacturer() const
{
    return Json::textForm(_either("manufacturer", "company"));
}

QString PurchaseBillItem::batchNumber() const
{
    return Json::textForm(_either("batch_number", "batch"));
}

QString PurchaseBillItem::packSize() const
{
    return Json::textForm(_either("pack_size", "pack"));
}

QString PurchaseBillItem::category() const
{
    return Json::textForm(_json.value(QStringLiteral("category")));
}

QString PurchaseBillItem::barcode() const
{
    return Json::textForm(_json.value(QStringLiteral("barcode")));
}

QString PurchaseBillItem::expiryText() const
{
    return Json::toText(_either("expiry_date", "exp"));
}

std::optional<QDate> PurchaseBillItem::expiryDate() const
{
    // Parsed from the text on each call; a missing or unreadable expiry gives none, while
    // expiryText still shows what was sent.
    return parseExpiry(expiryText());
}

int PurchaseBillItem::quantity() const
{
    return Json::toInt(_either("quantity", "qty"));
}

int PurchaseBillItem::freeQty() const
{
    return Json::toInt(_json.value(QStringLiteral("free_qty")));
}

int PurchaseBillItem::unitsPerPack() const
{
    return unitsPerPackOf(_json);
}

double PurchaseBillItem::purchaseRate() const
{
    return Json::toDouble(_either("purchase_rate", "rate"));
}

double PurchaseBillItem::salesPrice() const
{
    return Json::toDouble(_either("sales_price", "mrp"));
}

double PurchaseBillItem::gstPercent() const
{
    return Json::toDouble(_either("gst_percent", "gst"));
}

QString PurchaseBillItem::scheme() const
{
    return Json::textForm(_json.value(QStringLiteral("scheme")));
}

double PurchaseBillItem::discountPercent() const
{
    return Json::toDouble(_either("discount_percent", "discount"));
}
