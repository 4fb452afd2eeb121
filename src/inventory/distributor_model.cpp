#include "distributor_model.h"

#include "json_read.h"

namespace
{

bool isTextOrNull(const QJsonValue &v)
{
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
    d.id = Json::toInt(json.value(QStringLiteral("distributor_id")));
    d.name = Json::toText(name);
    d.phone = Json::toText(phone);
    d.address = Json::toText(address);
    d.paid = Json::toDouble(json.value(QStringLiteral("paid")));
    d.due = Json::toDouble(json.value(QStringLiteral("due")));
    d.bills = Json::toInt(json.value(QStringLiteral("bills")));
    return d;
}
