/*
 * Reads a customer record from JSON: a missing name or phone becomes an empty text, while a bill
 * count out of range throws.
 */
#include "sale_customer.h"

#include "sale_readers.h"

#include "json_read.h"

using namespace Sales;

SaleCustomer SaleCustomer::fromJson(const QJsonObject &o)
{
    SaleCustomer c;
    Json::Checked n;
    c.name = _textOrMissing(o, QStringLiteral("name"));
    c.phone = _textOrMissing(o, QStringLiteral("phone"));
    c.bills = n.count(o.value(QStringLiteral("bills")));
    _requireInRange(n, QStringLiteral("a customer"));
    return c;
}
