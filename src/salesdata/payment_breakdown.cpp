/*
 * Turns one JSON payment share into a PaymentBreakdown. Both numbers go through one Json::Checked,
 * whose verdict is asked for once, after the last read.
 */
#include "payment_breakdown.h"

#include "sale_readers.h"

#include "json_figures.h"
#include "json_read.h"

using namespace Sales;

PaymentBreakdown PaymentBreakdown::fromJson(const QJsonObject &o)
{
    PaymentBreakdown p;
    Json::Checked n;
    p.method = _textOrMissing(o, QStringLiteral("method"), QStringLiteral("cash"));
    p.bills = n.count(o.value(QStringLiteral("bills")));
    p.revenue = Json::nonNegativeAmount(n, o.value(QStringLiteral("revenue")));
    _requireInRange(n, QStringLiteral("a payment share"));
    return p;
}
