/*
 * Turns single JSON values into the objects, counts and amounts of a report, either falling back
 * to an empty or zero value or throwing Sales::SaleReadError.
 */
#include "business_report_readers.h"

#include "json_figures.h"
#include "json_read.h"

#include <cmath>

namespace BusinessReportJson
{

QJsonObject object(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        throw Sales::SaleReadError(key);
    return v.toObject();
}

int whole(const QJsonValue &v)
{
    return Json::toInt(v);
}

int count(const QJsonValue &v)
{
    const int n = whole(v);
    if (n < 0)
        throw Sales::SaleReadError(QStringLiteral("a count below 0"));
    return n;
}

double nonNegativeAmount(const QJsonValue &v)
{
    // amount() runs first, so a figure that is not finite or is past the bound is already 0 here;
    // -5 keeps its sign and throws.
    const double d = amount(v);
    if (!Json::isNonNegative(d))
        throw Sales::SaleReadError(QStringLiteral("an amount below 0"));
    return d;
}

double amount(const QJsonValue &v)
{
    const double d = Json::toDouble(v);
    return std::isfinite(d) && std::abs(d) <= Json::kAmountLimit ? d : 0.0;
}

} // namespace BusinessReportJson
