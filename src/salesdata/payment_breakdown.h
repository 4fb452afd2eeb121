#pragma once

#include <QJsonObject>
#include <QString>

/// One payment method's share of a set of bills.
struct PaymentBreakdown
{
    QString method = QStringLiteral("cash");
    int bills = 0;
    double revenue = 0;

    /// "method" must be a text, missing or null ("cash"); another JSON kind
    /// throws Sales::SaleReadError. The numbers are lenient.
    static PaymentBreakdown fromJson(const QJsonObject &o);
};
