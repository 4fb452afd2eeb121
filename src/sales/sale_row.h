#pragma once

#include "ordered_json.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

/// One line of the new-sale editor: the picked stock batch, the unit the
/// clerk counts in and the texts as typed. Stock is counted in tabs; a strip
/// holds `unitsPerPack` tabs and stock prices are per strip.
///
/// Invariant: `unit` is "strip" only while `unitsPerPack` is above 1.
class SaleRow final
{
public:
    /// The largest quantity the quantity field takes.
    static constexpr int kMaxQty = 99999;

    SaleRow() = default;

    int stockId = 0;
    QString nameText;
    QString batchText;
    QString mrpText;
    QString qtyText = QStringLiteral("1");
    QString barcodeText;
    std::optional<QDate> expiry;
    double gstPercent = 0;
    int availableTabs = 0;
    int unitsPerPack = 1;
    QString unit = QStringLiteral("tab");

    /// The MRP per chosen unit. While the MRP text is still what the last
    /// unit switch wrote, the unrounded price is used, so switching back and
    /// forth never drifts (10.00 per strip of 3 -> "3.3333" per tab -> 10 again).
    double unitMrp() const;
    double mrpPerTab() const;
    int displayQty() const;
    /// In 64 bits: a large typed quantity times the pack size must not wrap.
    qint64 qtyTabs() const;
    /// The row's own amount in its unit, before GST.
    double lineTotal() const;
    bool exceedsStock() const;
    QString availableLabel() const;
    bool isStrip() const { return unit == QLatin1String("strip") && unitsPerPack > 1; }

    /// Makes the row the line of one stock record (the batch as the backend
    /// sent it). A quantity already typed (by a phone scan) survives; the
    /// barcode text is left alone.
    void fillFromStock(const QJsonObject &stock);
    /// "tab" or "strip"; rescales the MRP text, keeps the quantity text.
    void setUnit(const QString &u);
    /// The clerk typed into the MRP field: from now on the text is the price.
    void editMrp(const QString &text);
    /// The item object of the create request.
    OrderedJson toPayload() const;

private:
    std::optional<double> _exactMrp;
    QString _exactMrpText;
};

/// The expiry of a stock record: an ISO date or date-time, else a month and
/// year form ("3/2026" -> 31 March 2026); none for missing, null, blank or "NULL".
std::optional<QDate> _parseExpiryDate(const QJsonValue &value);
