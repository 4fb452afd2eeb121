#pragma once

#include "invoice_data.h"

#include <QString>

/// A small bill of a pharmacy with every shop text filled in.
inline InvoiceData fixtureInvoice()
{
    InvoiceData d;
    d.pharmacyName = QStringLiteral("Shanti Medical Hall");
    d.address = QStringLiteral("12 Station Road, Howrah 711101");
    d.mobileNumber = QStringLiteral("9830012345");
    d.licenseNumber = QStringLiteral("WB/HWH/20B-1234");
    d.gstin = QStringLiteral("19ABCDE1234F1Z5");
    d.invoice.invoiceNo = QStringLiteral("INV-7");
    d.invoice.saleDate = QStringLiteral("2024-03-05 14:07:00");
    d.invoice.customerName = QStringLiteral("Rahul Das");
    d.invoice.customerPhone = QStringLiteral("9876543210");
    d.invoice.subtotal = 120;
    d.invoice.discount = 0;
    d.invoice.gstAmount = 6.5;
    d.invoice.grandTotal = 126.5;
    d.invoice.paidAmount = 100;
    d.invoice.dueAmount = 26.5;
    d.invoice.paymentMethod = QStringLiteral("upi");

    SaleInvoiceItem a;
    a.itemName = QStringLiteral("Paracetamol 500mg");
    a.batchNumber = QStringLiteral("B12");
    a.expiryDate = QStringLiteral("2026-08-31");
    a.qtyTabs = 20;
    a.unitsPerPack = 10;
    a.unit = QStringLiteral("strip");
    a.displayQty = 2;
    a.mrp = 2.5;
    a.lineTotal = 50;
    SaleInvoiceItem b;
    b.itemName = QStringLiteral("Cough Syrup 100ml");
    b.qtyTabs = 1;
    b.mrp = 70;
    b.lineTotal = 70;
    d.items = {a, b};
    return d;
}
