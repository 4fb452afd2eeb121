#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PurchaseBillItem;
class StockBatch;

/// One barcode sticker for the packs of a received batch: the medicine, its
/// batch and expiry, and the sticker code of the purchase line the batch came
/// in through. Only the code can change once the label is made.
class StickerLabel
{
public:
    StickerLabel() = default;
    StickerLabel(int purchaseId, QString itemName, double salesPrice, QString barcode, QString batchNumber,
        QString expiryDate, int copies = 1);

    /// A label from one stock row or purchase-bill line as the backend sent it:
    /// "purchase_id" an integer or its text (12.5 or "12.5" give 0),
    /// "sales_price" a number or numeric text (else 0), the texts as they are
    /// (missing or null give ""), copies 1. None when a text key holds another
    /// JSON kind (a number in "batch_number"): the row is malformed.
    static std::optional<StickerLabel> fromStock(const QJsonObject &row);
    static std::optional<StickerLabel> fromStock(const StockBatch &batch);
    static std::optional<StickerLabel> fromStock(const PurchaseBillItem &item);

    /// Below 1: the row has no purchase line, so no code can be made for it.
    int purchaseId() const { return _purchaseId; }
    QString itemName() const { return _itemName; }
    /// MRP per strip; shown in the print dialog, never printed on the sticker.
    double salesPrice() const { return _salesPrice; }
    QString barcode() const { return _barcode; }
    void setBarcode(const QString &code) { _barcode = code; }
    QString batchNumber() const { return _batchNumber; }
    /// As stored: "2026-03-31", possibly with a time after it, or "".
    QString expiryDate() const { return _expiryDate; }
    int copies() const { return _copies; }

    /// The small line under the bars:
    ///   "AB123", "2026-03-31"          -> "B:AB123 • E:03/2026"
    ///   "  ", "2026-03-31 00:00:00"    -> "E:03/2026"
    ///   "AB123", "03/2026" or "2026-03" -> the expiry unchanged
    ///   "", ""                         -> ""
    QString batchLine() const;
    /// The batch line shortened to what `fits` accepts, the batch number giving
    /// way and never the expiry: "B:DOBS34… • E:08/2028", then "E:08/2028"
    /// alone when not even one character of the batch fits beside it.
    QString batchLine(const std::function<bool(const QString &)> &fits) const;

    bool operator==(const StickerLabel &other) const = default;

private:
    /// "2026-03-31" as "03/2026"; any other text as it is, trimmed.
    QString _shownExpiry() const;

    int _purchaseId = 0;
    QString _itemName;
    double _salesPrice = 0;
    QString _barcode;
    QString _batchNumber;
    QString _expiryDate;
    int _copies = 1;
};

/// How many stickers of one label to print.
struct StickerCopies {
    int copies = 0;
    StickerLabel label;
};

/// One label per sticker, each with copies 1, the stickers of one entry
/// together and the entries in order. A count below 1 falls back to the
/// label's own copies, then to 1; at most 999 per entry.
QList<StickerLabel> expandCopies(const QList<StickerCopies> &entries);
