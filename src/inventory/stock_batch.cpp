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

int StockBatch::stockId() const
{
    return Json::toInt(_json.value(QStringLiteral("stock_id")));
}

int StockBatch::purchaseId() const
{
    return Json::toInt(_json.value(QStringLiteral("purchase_id")));
}

int StockBatch::currentQuantity() const
{
    return Json::toInt(_json.value(QStringLiteral("current_quantity")));
}

int StockBatch::unitsPerPack() const
{
    return unitsPerPackOf(_json);
}

QString StockBatch::itemName() const
{
    return Json::textForm(_json.value(QStringLiteral("item_name")));
}

std::optional<QString> StockBatch::batchNumber() const
{
    const QJsonValue v = _json.value(QStringLiteral("batch_number"));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return Json::textForm(v);
}

QString StockBatch::expiryText() const
{
    return Json::toText(_json.value(QStringLiteral("expiry_date")));
}

std::optional<QDate> StockBatch::expiryDate() const
{
    return backendDate(expiryText());
}

double StockBatch::salesPrice() const
{
    return Json::toDouble(_json.value(QStringLiteral("sales_price")));
}

double StockBatch::purchaseRate() const
{
    return Json::toDouble(_json.value(QStringLiteral("purchase_rate")));
}

double StockBatch::gstPercent() const
{
    return Json::toDouble(_json.value(QStringLiteral("gst_percent")));
}

QString StockBatch::manufacturer() const
{
    return Json::textForm(_json.value(QStringLiteral("manufacturer")));
}

QString StockBatch::category() const
{
    return Json::textForm(_json.value(QStringLiteral("category")));
}

QString StockBatch::packSize() const
{
    return Json::textForm(_json.value(QStringLiteral("pack_size")));
}

QString StockBatch::barcode() const
{
    return Json::textForm(_json.value(QStringLiteral("barcode")));
}
