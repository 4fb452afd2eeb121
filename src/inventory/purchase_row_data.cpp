/*
 * Moves the typed contents of one purchase row between the live row and the JSON of a stored
 * draft. Talking to the live row is left to the row's own data() and setData(), while fromJson and
 * toJson use the same keys, so what one writes the other reads back. Texts travel unparsed, and
 * only "gst", "free_qty" and "discount" are numbers. A read is all or nothing: the first member of
 * a wrong kind ends it, and no half-filled row comes out.
 */
#include "purchase_row_data.h"

#include "json_read.h"
#include "purchase_row.h"

#include <cmath>

namespace
{

// The strict readers of a stored draft: a missing key gives the default,
// a value of another kind fails the read.
bool readText(const QJsonObject &o, const char *key, QString &out, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A JSON null is not undefined, so it goes on to the kind check and fails, unlike a missing
    // key.
    if (v.isUndefined())
        return true;
    if (!v.isString()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
        return false;
    }
    out = v.toString();
    return true;
}

bool readNumber(const QJsonObject &o, const char *key, double &out, QString *error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    // A number stored as text, such as "12", is refused too; the finite test keeps NaN and
    // infinity out of the row.
    if (!v.isDouble() || !std::isfinite(v.toDouble())) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key));
        return false;
    }
    out = v.toDouble();
    return true;
}

} // namespace

PurchaseRowData PurchaseRowData::fromRow(const PurchaseRow &row)
{
    return row.data();
}

void PurchaseRowData::applyToRow(PurchaseRow &row) const
{
    row.setData(*this);
}

std::optional<PurchaseRowData> PurchaseRowData::fromJson(const QJsonObject &json, QString *error)
{
    // Starts with the defaults of the struct, which a missing key leaves alone: a draft without
    // "qty" reads as "1", not as an empty text.
    PurchaseRowData d;
    QString expiry;
    double freeQty = 0;
    // The chain stops at the first failure, so `error` names the first bad key in this order.
    const bool ok = readText(json, "name", d.name, error) && readText(json, "company", d.company, error)
        && readText(json, "batch", d.batch, error) && readText(json, "pack", d.pack, error)
        && readText(json, "rate", d.rate, error) && readText(json, "mrp", d.mrp, error)
        && readText(json, "qty", d.qty, error) && readText(json, "units", d.units, error)
        && readText(json, "barcode", d.barcode, error) && readText(json, "category", d.category, error)
        && readText(json, "expiry_date", expiry, error) && readNumber(json, "gst", d.gst, error)
        && readNumber(json, "free_qty", freeQty, error) && readText(json, "scheme", d.scheme, error)
        && readNumber(json, "discount", d.discount, error);
    if (!ok)
        return std::nullopt;
    // An empty `expiry` may mean a missing key or a stored "", so the key is looked up again:
    // missing gives no expiry, "" gives one that is present but empty.
    if (json.contains(QStringLiteral("expiry_date")))
        d.expiryDate = expiry;
    // Truncated toward zero; a value beyond the integers reads as 0.
    d.freeQty = Json::toIntTruncated(QJsonValue(freeQty));
    return d;
}

OrderedJson PurchaseRowData::toJson() const
{
    OrderedJson o = OrderedJson::object({ { QStringLiteral("name"), name }, { QStringLiteral("company"), company },
        { QStringLiteral("batch"), batch }, { QStringLiteral("pack"), pack }, { QStringLiteral("rate"), rate },
        { QStringLiteral("mrp"), mrp }, { QStringLiteral("qty"), qty }, { QStringLiteral("units"), units },
        { QStringLiteral("barcode"), barcode }, { QStringLiteral("category"), category } });
    // Without an expiry the key is left out, since fromJson would refuse a null here.
    if (expiryDate)
        o.insert(QStringLiteral("expiry_date"), *expiryDate);
    o.insert(QStringLiteral("gst"), gst);
    o.insert(QStringLiteral("free_qty"), freeQty);
    o.insert(QStringLiteral("scheme"), scheme);
    o.insert(QStringLiteral("discount"), discount);
    return o;
}
