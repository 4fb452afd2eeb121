#include "stock_batch.h"

#include "json_read.h"
#include "pack_units.h"

int unitsPerPackOf(const QJsonObject &json)
{
    const QJsonValue direct = json.value(QStringLiteral("units_per_pack"));
    if (!direct.isUndefined())
        return unitsPerPackFrom(direct);
    return unitsPerPackFrom(json.value(QStringLiteral("purchase_units_per_pack")));
}

std::optional<QDate> backendDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() < 10 || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

StockBatch::StockBatch(QJsonObject json)
    : _json(std::move(json))
{
    _decode();
}

std::optional<StockBatch> StockBatch::fromJson(const QJsonObject &json)
{
    StockBatch b;
    b._json = json;
    if (!b._decode())
        return std::nullopt;
    return b;
}

bool StockBatch::_decode()
{
    Json::Checked c;
    _stockId = c.count(_json.value(QStringLiteral("stock_id")));
    _purchaseId = c.count(_json.value(QStringLiteral("purchase_id")));
    // A count of tabs, yet a backend that sold past its stock may hold a
    // negative one; the views show it as it is.
    _currentQuantity
        = c.whole(_json.value(QStringLiteral("current_quantity")), -Json::kQuantityLimit, Json::kQuantityLimit);
    _unitsPerPack = unitsPerPackOf(_json);
    _itemName = Json::textForm(_json.value(QStringLiteral("item_name")));
    const QJsonValue batch = _json.value(QStringLiteral("batch_number"));
    if (!batch.isUndefined() && !batch.isNull())
        _batchNumber = Json::textForm(batch);
    _expiryText = Json::toText(_json.value(QStringLiteral("expiry_date")));
    _expiryDate = backendDate(_expiryText);
    _salesPrice = c.amount(_json.value(QStringLiteral("sales_price")));
    _purchaseRate = c.amount(_json.value(QStringLiteral("purchase_rate")));
    _gstPercent = c.amount(_json.value(QStringLiteral("gst_percent")));
    _manufacturer = Json::textForm(_json.value(QStringLiteral("manufacturer")));
    _category = Json::textForm(_json.value(QStringLiteral("category")));
    _packSize = Json::textForm(_json.value(QStringLiteral("pack_size")));
    _barcode = Json::textForm(_json.value(QStringLiteral("barcode")));
    return c.ok();
}
