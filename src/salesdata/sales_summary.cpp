#include "sales_summary.h"

#include "sale_readers.h"

using namespace Sales;

SalesSummary SalesSummary::fromJson(const QJsonObject &o)
{
    SalesSummary s;
    s.bills = _asInt(o.value(QStringLiteral("bills")));
    s.revenue = _asDouble(o.value(QStringLiteral("revenue")));
    s.gst = _asDouble(o.value(QStringLiteral("gst")));
    s.discount = _asDouble(o.value(QStringLiteral("discount")));
    s.collected = _asDouble(o.value(QStringLiteral("collected")));
    s.due = _asDouble(o.value(QStringLiteral("due")));
    s.itemsSold = _asInt(o.value(QStringLiteral("items_sold")));
    return s;
}
