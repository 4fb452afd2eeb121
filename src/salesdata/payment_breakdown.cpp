#include "payment_breakdown.h"

#include "sale_readers.h"

using namespace Sales;

PaymentBreakdown PaymentBreakdown::fromJson(const QJsonObject &o)
{
    PaymentBreakdown p;
    p.method = _textOrMissing(o, QStringLiteral("method"), QStringLiteral("cash"));
    p.bills = _asInt(o.value(QStringLiteral("bills")));
    p.revenue = _asDouble(o.value(QStringLiteral("revenue")));
    return p;
}
