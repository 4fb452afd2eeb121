/*
 * Reads a barcode lookup answer straight from its stored JSON on each call, so nothing is cached
 * or checked at construction. Name, manufacturer and category come from the nested medicine
 * object; batch and expiry text sit at the top level.
 */
#include "barcode_lookup_result.h"

#include "json_read.h"
#include "purchase_math.h"

bool BarcodeLookupResult::success() const
{
    return Json::isSuccess(_json);
}

bool BarcodeLookupResult::found() const
{
    const QJsonValue v = _json.value(QStringLiteral("found"));
    // A missing key, the text "true" or the number 1 all give false.
    return v.isBool() && v.toBool();
}

QString BarcodeLookupResult::_medicine(const char *key) const
{
    return Json::textForm(Json::toObject(_json.value(QStringLiteral("medicine"))).value(QLatin1String(key)));
}

QString BarcodeLookupResult::medicineName() const
{
    return _medicine("name");
}

QString BarcodeLookupResult::manufacturer() const
{
    return _medicine("manufacturer");
}

QString BarcodeLookupResult::category() const
{
    return _medicine("category");
}

QString BarcodeLookupResult::batch() const
{
    return Json::textForm(_json.value(QStringLiteral("batch")));
}

QString BarcodeLookupResult::expText() const
{
    return Json::toText(_json.value(QStringLiteral("exp")));
}

std::optional<QDate> BarcodeLookupResult::expiry() const
{
    return parseExpiry(expText());
}
