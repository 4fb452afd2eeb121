#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

/// One batch of one medicine in the stock list, kept as the backend sent it.
/// Quantities are tabs, prices are per strip. The getters read the keys the
/// way every stock view reads them.
class StockBatch
{
public:
    StockBatch() = default;
    explicit StockBatch(QJsonObject json)
        : _json(std::move(json))
    {
    }

    const QJsonObject &json() const { return _json; }
    QJsonValue value(const QString &key) const { return _json.value(key); }

    /// Integers: an integer or its text; "25.5", a bool or a missing key give 0.
    int stockId() const;
    /// 0 when the batch has no purchase line (no sticker code can be made for it).
    int purchaseId() const;
    int currentQuantity() const;
    /// "units_per_pack", or "purchase_units_per_pack" when the first is absent; 1..1000, else 1.
    int unitsPerPack() const;

    QString itemName() const;
    /// None when absent; lists show it as "—".
    std::optional<QString> batchNumber() const;
    /// The stored text ("" when absent or not a text).
    QString expiryText() const;
    /// The first ten characters as a date; none when empty, "null" or unreadable.
    std::optional<QDate> expiryDate() const;

    double salesPrice() const;
    double purchaseRate() const;
    double gstPercent() const;

    QString manufacturer() const;
    QString category() const;
    QString packSize() const;
    QString barcode() const;

private:
    QJsonObject _json;
};

/// Tabs per strip of a stored batch or bill line object.
int unitsPerPackOf(const QJsonObject &json);
/// An expiry text of the backend: its first ten characters as a calendar date.
std::optional<QDate> backendDate(const QString &text);
