#include "sale_customer.h"

#include "sale_readers.h"

using namespace Sales;

SaleCustomer SaleCustomer::fromJson(const QJsonObject &o)
{
    SaleCustomer c;
    c.name = _textOrMissing(o, QStringLiteral("name"));
    c.phone = _textOrMissing(o, QStringLiteral("phone"));
    c.bills = _asInt(o.value(QStringLiteral("bills")));
    return c;
}
