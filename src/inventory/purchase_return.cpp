#include "purchase_return.h"

#include "json_read.h"

std::optional<PurchaseReturn> PurchaseReturn::fromJson(const QJsonObject &json)
{
    static const char *const textKeys[] = { "distributor_name", "item_name", "batch_number", "reason", "return_date" };
    for (const char *key : textKeys) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (!v.isString() && !v.isNull() && !v.isUndefined())
            return std::nullopt;
    }
    PurchaseReturn r;
    r.distributorName = Json::toText(json.value(QStringLiteral("distributor_name")));
    r.itemName = Json::toText(json.value(QStringLiteral("item_name")));
    r.batchNumber = Json::toOptText(json.value(QStringLiteral("batch_number")));
    r.qty = Json::toInt(json.value(QStringLiteral("qty")));
    r.rate = Json::toDouble(json.value(QStringLiteral("rate")));
    r.amount = Json::toDouble(json.value(QStringLiteral("amount")));
    r.reason = Json::toText(json.value(QStringLiteral("reason")));
    r.returnDate = Json::toOptText(json.value(QStringLiteral("return_date")));
    return r;
}
