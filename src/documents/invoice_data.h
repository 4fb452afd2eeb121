#pragma once

#include "sale_invoice.h"
#include "sale_invoice_item.h"

#include <QList>
#include <QString>

/// Everything one invoice document prints: the shop as the caller passed it
/// (empty texts mean "leave that line out") and the bill as the backend sent
/// it. Amounts are printed as sent; nothing is recomputed.
struct InvoiceData
{
    QString pharmacyName;
    QString address;
    QString mobileNumber;
    QString licenseNumber;
    QString gstin;
    SaleInvoice invoice;
    QList<SaleInvoiceItem> items;
};
