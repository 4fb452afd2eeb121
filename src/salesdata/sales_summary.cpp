/*
 * Reads the totals of a set of bills from one JSON object. The numbers share one Json::Checked, so
 * a single one out of range makes fromJson throw instead of returning the rest.
 */
#include "sales_summary.h"

#include "sale_readers.h"

#include "json_figures.h"
#include "json_read.h"

using namespace Sales;

SalesSummary SalesSummary::fromJson(const QJsonObject &o)
{
    SalesSummary s;
    Json::Checked n;
    s.bills = n.count(o.value(QStringLiteral("bills")));
    s.revenue = Json::nonNegativeAmount(n, o.value(QStringLiteral("revenue")));
    s.gst = Json::nonNegativeAmount(n, o.value(QStringLiteral("gst")));
    s.discount = Json::nonNegativeAmount(n, o.value(QStringLiteral("discount")));
    s.collected = Json::nonNegativeAmount(n, o.value(QStringLiteral("collected")));
    // The due may be below zero, unlike the other amounts.
    s.due = n.amount(o.value(QStringLiteral("due")));
    s.itemsSold = n.count(o.value(QStringLiteral("items_sold")));
    _requireInRange(n, QStringLiteral("the sales totals"));
    return s;
}
