/*
 * Builds the bill history's totals from one answer: SalesSummary reads the same object, then the
 * cancelled count and the two lists are added. A throw from a nested reader passes through, so one
 * bad payment share loses the whole result.
 */
#include "sales_history_summary.h"

#include "sale_readers.h"

#include "json_read.h"

#include <QJsonArray>

using namespace Sales;

SalesHistorySummary SalesHistorySummary::fromJson(const QJsonObject &o)
{
    SalesHistorySummary h;
    h.summary = SalesSummary::fromJson(o);
    Json::Checked n;
    h.cancelled = n.count(o.value(QStringLiteral("cancelled")));
    _requireInRange(n, QStringLiteral("the sales totals"));
    // A missing key or another JSON kind gives an empty array, so the list stays empty.
    const QJsonArray payments = o.value(QStringLiteral("by_payment")).toArray();
    for (const QJsonValue &v : payments) {
        if (v.isObject())
            h.byPayment.append(PaymentBreakdown::fromJson(v.toObject()));
    }
    const QJsonArray options = o.value(QStringLiteral("sold_by_options")).toArray();
    for (const QJsonValue &v : options) {
        if (v.isString())
            h.soldByOptions.append(v.toString());
    }
    return h;
}
