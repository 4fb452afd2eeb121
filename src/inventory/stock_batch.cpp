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

namespace
{

// The digits of t[from, from + count), or -1 when one is no ASCII digit.
int digitsAt(const QString &t, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

} // namespace

std::optional<QDate> backendDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() < 10 || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Every stock answer carries one per batch: read the plain year-month-day
    // form directly, anything else as an ISO date.
    QDate d;
    const int year = digitsAt(t, 0, 4);
    const int month = digitsAt(t, 5, 2);
    const int day = digitsAt(t, 8, 2);
    if (t.at(4) == u'-' && t.at(7) == u'-' && year >= 0 && month >= 0 && day >= 0)
        d = QDate(year, month, day);
    else
        d = QDate::fromString(t.left(10), Qt::ISODate);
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
    _stockId = c.count(_json.value(QLatin1String("stock_id")));
    _purchaseId = c.count(_json.value(QLatin1String("purchase_id")));
    // A count of tabs, yet a backend that sold past its stock may hold a
    // negative one; the views show it as it is.
    _currentQuantity
        = c.whole(_json.value(QLatin1String("current_quantity")), -Json::kQuantityLimit, Json::kQuantityLimit);
    _unitsPerPack = unitsPerPackOf(_json);
    _itemName = Json::textForm(_json.value(QLatin1String("item_name")));
    const QJsonValue batch = _json.value(QLatin1String("batch_number"));
    if (!batch.isUndefined() && !batch.isNull())
        _batchNumber = Json::textForm(batch);
    _expiryText = Json::toText(_json.value(QLatin1String("expiry_date")));
    _expiryDate = backendDate(_expiryText);
    _salesPrice = c.amount(_json.value(QLatin1String("sales_price")));
    _purchaseRate = c.amount(_json.value(QLatin1String("purchase_rate")));
    _gstPercent = c.amount(_json.value(QLatin1String("gst_percent")));
    _manufacturer = Json::textForm(_json.value(QLatin1String("manufacturer")));
    _category = Json::textForm(_json.value(QLatin1String("category")));
    _packSize = Json::textForm(_json.value(QLatin1String("pack_size")));
    _barcode = Json::textForm(_json.value(QLatin1String("barcode")));
    return c.ok();
}
