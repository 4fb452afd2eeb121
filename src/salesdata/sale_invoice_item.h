#pragma once

#include <QJsonObject>
#include <QString>

/// One line of a saved bill. Quantities are in tabs (single units) unless
/// named otherwise; `mrp` is the price of one tab the bill was sold at.
struct SaleInvoiceItem
{
    QString itemName;
    QString batchNumber;
    /// Exactly as stored.
    QString expiryDate;
    int qtyTabs = 0;
    /// 1 or more.
    int unitsPerPack = 1;
    /// "strip" or "tab".
    QString unit = QStringLiteral("tab");
    /// The quantity in the unit the counter chose; 0 when unknown.
    int displayQty = 0;
    double mrp = 0;
    double lineTotal = 0;

    /// The quantity as the invoice prints it. Strip lines of a pack above one
    /// tab read in strips with the tabs in brackets; every other line, and a
    /// line without a known strip count, reads in tabs:
    ///   2 strips of 10 -> "2 strips (20 tabs)", 1 strip of 15 -> "1 strip (15 tabs)",
    ///   displayQty 0 with 12 tabs -> "12 tabs", 1 tab -> "1 tab", 0 tabs -> "0 tabs"
    QString qtyLabel() const;

    /// Lenient: never fails. Texts take any scalar's text form.
    static SaleInvoiceItem fromJson(const QJsonObject &o);
};
