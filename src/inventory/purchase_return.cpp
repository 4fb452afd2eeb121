/*
 * Builds a return record from JSON in two passes: the kinds of the text members are checked first,
 * then the figures are read through one shared checker. A failure in either pass gives none, so a
 * half-filled record does not leave the function.
 */
#include "purchase_return.h"

#include "json_figures.h"
#include "json_read.h"

std::optional<PurchaseReturn> PurchaseReturn::fromJson(const QJsonObject &json)
{
    static const char *const textKeys[] = { "distributor_name", "item_name", "batch_number", "reason", "return_date" };
    for (const char *key : textKeys) {
        const QJsonValue v = json.value(QLatin1String(key));
        // Null and missing are both let through, but a batch number sent as the number 12 refuses
        // the whole record.
        if (!v.isString() && !v.isNull() && !v.isUndefined())
            return std::nullopt;
    }
    PurchaseReturn r;
    Json::Checked c;
    r.distributorName = Json::toText(json.value(QStringLiteral("distributor_name")));
    r.itemName = Json::toText(json.value(QStringLiteral("item_name")));
    r.batchNumber = Json::toOptText(json.value(QStringLiteral("batch_number")));
    r.qty = c.count(json.value(QStringLiteral("qty")));
    r.rate = Json::nonNegativeAmount(c, json.value(QStringLiteral("rate")));
    r.amount = Json::nonNegativeAmount(c, json.value(QStringLiteral("amount")));
    // Asked once after the three figures, since the checker remembers a failure from an earlier
    // read.
    if (!c.ok())
        return std::nullopt;
    r.reason = Json::toText(json.value(QStringLiteral("reason")));
    r.returnDate = Json::toOptText(json.value(QStringLiteral("return_date")));
    return r;
}
