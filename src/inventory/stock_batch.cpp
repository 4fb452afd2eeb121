#include "stock_batch.h"

#include "json_byte_reader.h"
#include "json_figures.h"
#include "json_read.h"
#include "pack_units.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonDocument>
#include <QList>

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

enum class StockBatch::Field : quint8 {
    StockId,
    PurchaseId,
    CurrentQuantity,
    UnitsPerPack,
    PurchaseUnitsPerPack,
    ItemName,
    BatchNumber,
    ExpiryDate,
    SalesPrice,
    PurchaseRate,
    GstPercent,
    Manufacturer,
    Category,
    PackSize,
    Barcode,
    Other,
};

namespace
{

using Field = StockBatch::Field;

struct NamedField {
    QLatin1StringView key;
    Field field;
};

constexpr NamedField kFields[] = {
    { QLatin1StringView("stock_id"), Field::StockId },
    { QLatin1StringView("purchase_id"), Field::PurchaseId },
    { QLatin1StringView("current_quantity"), Field::CurrentQuantity },
    { QLatin1StringView("units_per_pack"), Field::UnitsPerPack },
    { QLatin1StringView("purchase_units_per_pack"), Field::PurchaseUnitsPerPack },
    { QLatin1StringView("item_name"), Field::ItemName },
    { QLatin1StringView("batch_number"), Field::BatchNumber },
    { QLatin1StringView("expiry_date"), Field::ExpiryDate },
    { QLatin1StringView("sales_price"), Field::SalesPrice },
    { QLatin1StringView("purchase_rate"), Field::PurchaseRate },
    { QLatin1StringView("gst_percent"), Field::GstPercent },
    { QLatin1StringView("manufacturer"), Field::Manufacturer },
    { QLatin1StringView("category"), Field::Category },
    { QLatin1StringView("pack_size"), Field::PackSize },
    { QLatin1StringView("barcode"), Field::Barcode },
};

// Length and first letter single out one candidate for every key above, so
// each key of the object is compared in full at most once.
template <typename View> Field fieldOf(View key)
{
    for (const NamedField &f : kFields)
        if (f.key.size() == key.size() && f.key.front() == key.front() && f.key == key)
            return f.field;
    return Field::Other;
}

// The keys of the last object read, position by position, with the field
// each names. The batches of one answer share their keys, and QJsonObject
// hands out a key only as a new QString: checking the key at a position
// against the one seen there last costs one compare and no allocation.
// A key that differs is named afresh and remembered in its place.
class KeyLayout
{
public:
    Field fieldAt(qsizetype position, const QCborValue &key)
    {
        if (position < _keys.size() && key == _keys.at(position).key)
            return _keys.at(position).field;
        const QString text = key.toString();
        const Field field = fieldOf(QStringView(text));
        if (position >= _keys.size())
            _keys.resize(position + 1);
        _keys[position] = { QCborValue(text), field };
        return field;
    }

private:
    struct Key {
        QCborValue key;
        Field field = Field::Other;
    };
    QList<Key> _keys;
};

// The same for keys read straight from an answer's bytes, where a look-up
// through the names cost more than reading the value.
class ByteKeyLayout
{
public:
    Field fieldAt(qsizetype position, QByteArrayView key)
    {
        if (position < _keys.size() && _keys.at(position).key == key)
            return _keys.at(position).field;
        const Field field = fieldOf(QLatin1StringView(key.data(), key.size()));
        if (position >= _keys.size())
            _keys.resize(position + 1);
        _keys[position] = { key.toByteArray(), field };
        return field;
    }

private:
    struct Key {
        QByteArray key;
        Field field = Field::Other;
    };
    QList<Key> _keys;
};

} // namespace

// One pass over the object's entries: a keyed look-up per field costs a
// binary search with string compares each, about as much again as parsing
// the record. Every field reads as it would from `_json.value(key)`; a
// missing key leaves the field as constructed.
bool StockBatch::_decode()
{
    thread_local KeyLayout layout;
    // The same entries, whose keys QCborMap shows without copying them out.
    const QCborMap keys = QCborMap::fromJsonObject(_json);
    auto key = keys.constBegin();
    Json::Checked c;
    Json::Scalar units;
    Json::Scalar purchaseUnits;
    qsizetype position = 0;
    for (auto it = _json.constBegin(), end = _json.constEnd(); it != end; ++it, ++key, ++position) {
        const Field field = layout.fieldAt(position, key.key());
        if (field != Field::Other)
            _assign(field, Json::Scalar::of(it.value()), c, units, purchaseUnits);
    }
    _finish(units, purchaseUnits);
    return c.ok();
}

std::optional<StockBatch> StockBatch::read(JsonByteReader &reader, const QByteArray &text)
{
    StockBatch b;
    if (reader.peek() != '{')
        return std::nullopt;
    b._from = reader.position();
    if (!reader.enterObject())
        return std::nullopt;
    Json::Checked c;
    Json::Scalar v;
    Json::Scalar units;
    Json::Scalar purchaseUnits;
    quint32 seen = 0;
    QByteArrayView key;
    thread_local ByteKeyLayout layout;
    for (qsizetype position = 0; reader.nextKey(key); ++position) {
        const Field field = layout.fieldAt(position, key);
        if (field == Field::Other) {
            if (!reader.skip())
                return std::nullopt;
            continue;
        }
        // Which of two equal keys a parsed object keeps is QJsonDocument's call.
        const quint32 bit = 1u << quint32(field);
        if (seen & bit)
            return std::nullopt;
        seen |= bit;
        if (!reader.read(v))
            return std::nullopt;
        b._assign(field, v, c, units, purchaseUnits);
    }
    if (reader.failed())
        return std::nullopt;
    b._finish(units, purchaseUnits);
    if (!c.ok())
        return std::nullopt;
    b._text = text;
    b._size = reader.position() - b._from;
    return b;
}

QJsonObject StockBatch::json() const
{
    if (_text.isNull())
        return _json;
    return QJsonDocument::fromJson(QByteArray::fromRawData(_text.constData() + _from, _size)).object();
}

void StockBatch::_assign(
    Field field, const Json::Scalar &v, Json::Checked &c, Json::Scalar &units, Json::Scalar &purchaseUnits)
{
    switch (field) {
    case Field::StockId:
        _stockId = c.count(v);
        break;
    case Field::PurchaseId:
        _purchaseId = c.count(v);
        break;
    case Field::CurrentQuantity:
        // A count of tabs, yet a backend that sold past its stock may hold a
        // negative one; the views show it as it is.
        _currentQuantity = c.whole(v, -Json::kQuantityLimit, Json::kQuantityLimit);
        break;
    case Field::UnitsPerPack:
        units = v;
        break;
    case Field::PurchaseUnitsPerPack:
        purchaseUnits = v;
        break;
    case Field::ItemName:
        _itemName = Json::textForm(v);
        break;
    case Field::BatchNumber:
        if (!v.isNull())
            _batchNumber = Json::textForm(v);
        break;
    case Field::ExpiryDate:
        _expiryText = Json::toText(v);
        break;
    case Field::SalesPrice:
        _salesPrice = Json::nonNegativeAmount(c, v);
        break;
    case Field::PurchaseRate:
        _purchaseRate = Json::nonNegativeAmount(c, v);
        break;
    case Field::GstPercent:
        _gstPercent = Json::nonNegativeAmount(c, v);
        break;
    case Field::Manufacturer:
        _manufacturer = Json::textForm(v);
        break;
    case Field::Category:
        _category = Json::textForm(v);
        break;
    case Field::PackSize:
        _packSize = Json::textForm(v);
        break;
    case Field::Barcode:
        _barcode = Json::textForm(v);
        break;
    case Field::Other:
        break;
    }
}

void StockBatch::_finish(const Json::Scalar &units, const Json::Scalar &purchaseUnits)
{
    // As unitsPerPackOf: a present "units_per_pack" wins, even a null one.
    const Json::Scalar &pack = units.kind == Json::Scalar::Kind::Missing ? purchaseUnits : units;
    _unitsPerPack = unitsPerPackFrom(pack.toJsonValue());
    _expiryDate = backendDate(_expiryText);
}
