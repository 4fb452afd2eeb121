#pragma once

#include <QJsonObject>
#include <QString>

/// A customer of earlier bills, offered by the sale editor's customer picker.
struct SaleCustomer
{
    QString name;
    QString phone;
    /// How many bills this customer has.
    int bills = 0;

    /// A text key holding another JSON kind throws Sales::SaleReadError.
    static SaleCustomer fromJson(const QJsonObject &o);
};
