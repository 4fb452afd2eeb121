/*
 * Builds a distributor record from JSON, or nothing at all when a text field has the wrong type or
 * a figure fails its check.
 */
#include "distributor_model.h"

#include "json_figures.h"
#include "json_read.h"

namespace
{

bool isTextOrNull(const QJsonValue &v)
{
    // An absent key reads as undefined and passes, but a phone sent as a number rejects the
    // record.
    return v.isString() || v.isNull() || v.isUndefined();
}

} // namespace

std::optional<DistributorModel> DistributorModel::fromJson(const QJsonObject &json)
{
    const QJsonValue name = json.value(QStringLiteral("name"));
    const QJsonValue phone = json.value(QStringLiteral("phone"));
    const QJsonValue address = json.value(QStringLiteral("address"));
    if (!isTextOrNull(name) || !isTextOrNull(phone) || !isTextOrNull(address))
        return std::nullopt;
    DistributorModel d;
    Json::Checked c;
    d.id = c.count(json.value(QStringLiteral("distributor_id")));
    d.name = Json::toText(name);
    d.phone = Json::toText(phone);
    d.address = Json::toText(address);
    d.paid = Json::nonNegativeAmount(c, json.value(QStringLiteral("paid")));
    // A due below 0 is an advance paid to the distributor.
    d.due = c.amount(json.value(QStringLiteral("due")));
    d.bills = c.count(json.value(QStringLiteral("bills")));
    // The checks gather in c across the reads above, so one test covers them all.
    if (!c.ok())
        return std::nullopt;
    return d;
}
