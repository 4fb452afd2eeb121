/*
 * Builds sample bills in memory for invoice and receipt code, with no database or backend. One
 * bill is small and fixed, a second repeats its strip line a chosen number of times, and a third
 * is generated with long texts and totals worked out from its lines. The second is built on the
 * first, so a change to the small bill's first item shows up in both. The realistic bill shares
 * nothing with them and depends only on the line count, so the same count gives the same bill.
 */
#pragma once

#include "invoice_data.h"

#include <QString>
#include <QStringList>

#include <cmath>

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
    // The totals are written by hand and must stay in step with the two items: 50 + 70 = 120, plus
    // 6.5 GST is 126.5, of which 100 is paid and 26.5 due.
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
    // Quantity is counted in tabs and the price is per tab: 2 strips of 10 make 20 tabs, and 20 x
    // 2.5 gives the line total of 50.
    a.qtyTabs = 20;
    a.unitsPerPack = 10;
    a.unit = QStringLiteral("strip");
    a.displayQty = 2;
    a.mrp = 2.5;
    a.lineTotal = 50;
    // The second item sets no batch, expiry, pack size or unit, so it covers a line that has
    // little more than a name, a quantity and a price.
    SaleInvoiceItem b;
    b.itemName = QStringLiteral("Cough Syrup 100ml");
    b.qtyTabs = 1;
    b.mrp = 70;
    b.lineTotal = 70;
    d.items = { a, b };
    return d;
}

/// The fixture's bill with `lines` strip lines, each of its own medicine and batch.
inline InvoiceData fixtureInvoiceOf(int lines)
{
    InvoiceData d = fixtureInvoice();
    // A copy, not a reference: the list is cleared on the next line, which would destroy the item
    // referred to.
    const SaleInvoiceItem strip = d.items.first();
    d.items.clear();
    for (int i = 0; i < lines; ++i) {
        SaleInvoiceItem it = strip;
        it.itemName = QStringLiteral("Medicine %1 500mg Tablet").arg(i + 1);
        it.batchNumber = QStringLiteral("BT%1").arg(4400 + i);
        d.items.append(it);
    }
    return d;
}

inline const QStringList kRealisticItemNames { QStringLiteral("Paracetamol 650 mg Tablets"),
    QStringLiteral("Amoxicillin and Potassium Clavulanate 625 mg Tablets"), QStringLiteral("Diclofenac 75 mg"),
    QStringLiteral("Sanjeevani Ashwagandha Churna"), QStringLiteral("Pantoprazole 40 mg Gastro-resistant"),
    QStringLiteral("Cetirizine 10 mg"), QStringLiteral("Metformin Hydrochloride 500 mg SR") };

/// A pharmacy's bill as the demo sells them: a long shop name and licence, ten-letter
/// batch numbers, strip lines at a per-tab price that is no whole paisa
/// (3.442 a tab), and tab lines; the totals follow the lines, so a bill of
/// sixty lines runs into lakhs.
inline InvoiceData realisticInvoice(int lines)
{
    InvoiceData d;
    d.pharmacyName = QStringLiteral("Shree Sanjeevani Medical and General Stores Private Limited");
    d.address
        = QStringLiteral("Shop No. 4, Ground Floor, Sai Krupa Complex, Near Railway Station, Dombivli East 421201");
    d.mobileNumber = QStringLiteral("9876500000");
    d.licenseNumber = QStringLiteral("MH-PZ3-20B-123456, MH-PZ3-21B-123457");
    d.gstin = QStringLiteral("27ABCDE1234F1Z5");
    d.invoice.invoiceNo = QStringLiteral("INV-000294");
    d.invoice.saleDate = QStringLiteral("2026-12-17 18:05:00");
    d.invoice.customerName = QStringLiteral("Sanjeev Kulkarni");
    d.invoice.customerPhone = QStringLiteral("9822012345");
    d.invoice.paymentMethod = QStringLiteral("upi");
    double total = 0;
    for (int i = 0; i < lines; ++i) {
        SaleInvoiceItem it;
        it.itemName = kRealisticItemNames.at(i % kRealisticItemNames.size());
        it.batchNumber = QStringLiteral("AC2608%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Months run 01 to 12 and start again at the thirteenth line. Day 28 exists in each month,
        // so the date is valid whatever the line.
        it.expiryDate = QStringLiteral("2027-%1-28").arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        if (i % 2 == 0) {
            it.unitsPerPack = 10;
            it.unit = QStringLiteral("strip");
            it.displayQty = 2 + i % 5;
            it.qtyTabs = it.displayQty * 10;
            it.mrp = 344.2 + i; // a tab's price: 34.42 and more
            it.mrp /= 10;
        } else {
            it.qtyTabs = 3 + i % 7;
            it.mrp = 24.48 + i * 31.07;
        }
        it.lineTotal = std::round(it.qtyTabs * it.mrp * 100) / 100;
        total += it.lineTotal;
        d.items.append(it);
    }
    d.invoice.grandTotal = std::round(total * 100) / 100;
    // Line prices include 12% GST, so the tax is 12/112 of the total. Two lines come to 688.40 +
    // 222.20 = 910.60, with 97.56 GST.
    d.invoice.gstAmount = std::round(d.invoice.grandTotal * 12 / 112 * 100) / 100;
    d.invoice.discount = 0;
    // Taken as the remainder rather than computed by its own percentage, so subtotal and GST add
    // up to the grand total after rounding: 813.04 + 97.56 = 910.60.
    d.invoice.subtotal = std::round((d.invoice.grandTotal - d.invoice.gstAmount) * 100) / 100;
    d.invoice.paidAmount = d.invoice.grandTotal;
    d.invoice.itemCount = lines;
    return d;
}
