#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

/// One line of a stored purchase bill, as the backend sent it. Each getter
/// takes the long key and, when it is absent, the short one that older
/// answers use ("company", "batch", "pack", "qty", "rate", "mrp", "gst",
/// "discount", "exp").
class PurchaseBillItem
{
public:
    PurchaseBillItem() = default;
    explicit PurchaseBillItem(QJsonObject json)
        : _json(std::move(json))
    {
    }
    /// The line, or none when an id or a quantity is negative or past the int
    /// range, or an amount past ±10^12 rupees.
    static std::optional<PurchaseBillItem> fromJson(const QJsonObject &json);

    const QJsonObject &json() const { return _json; }

    int purchaseId() const;
    int stockId() const;
    QString itemName() const;
    QString manufacturer() const;
    QString batchNumber() const;
    QString packSize() const;
    QString category() const;
    QString barcode() const;
    QString expiryText() const;
    /// Any form `parseExpiry` reads, a time part included ("2028-07-31 00:00:00").
    std::optional<QDate> expiryDate() const;
    int quantity() const;
    int freeQty() const;
    int unitsPerPack() const;
    double purchaseRate() const;
    double salesPrice() const;
    double gstPercent() const;
    QString scheme() const;
    double discountPercent() const;

private:
    QJsonValue _either(const char *key, const char *shortKey) const;

    QJsonObject _json;
};
