#pragma once

#include "json_read.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

class JsonByteReader;

/// One batch of one medicine in the stock list. Quantities are tabs, prices
/// are per strip. The fields are read once, when the batch is made, the way
/// every stock view reads them; the object the backend sent stays at hand.
class StockBatch
{
public:
    StockBatch() = default;
    /// Reads every field leniently, whatever its range.
    explicit StockBatch(QJsonObject json);
    /// The same, or none when a number is out of its range (an id or a
    /// quantity past any real stock, a price past ±10^12 rupees).
    static std::optional<StockBatch> fromJson(const QJsonObject &json);
    /// The object at the reader's place in `text`, read as `fromJson` reads
    /// the same object parsed; none when it is unreadable there or when the
    /// reader gives up on it (a key given twice among them), which the caller
    /// then leaves to the parsed reading. The batch keeps `text` for `json`.
    static std::optional<StockBatch> read(JsonByteReader &reader, const QByteArray &text);

    /// The object the backend sent; a batch read from an answer's text
    /// parses its own part of that text here.
    QJsonObject json() const;
    QJsonValue value(const QString &key) const { return json().value(key); }

    /// Integers: an integer or its text; "25.5", a bool or a missing key give 0.
    int stockId() const { return _stockId; }
    /// 0 when the batch has no purchase line (no sticker code can be made for it).
    int purchaseId() const { return _purchaseId; }
    int currentQuantity() const { return _currentQuantity; }
    /// "units_per_pack", or "purchase_units_per_pack" when the first is absent; 1..1000, else 1.
    int unitsPerPack() const { return _unitsPerPack; }

    const QString &itemName() const { return _itemName; }
    /// None when absent; lists show it as "—".
    const std::optional<QString> &batchNumber() const { return _batchNumber; }
    /// The stored text ("" when absent or not a text).
    const QString &expiryText() const { return _expiryText; }
    /// The first ten characters as a date; none when empty, "null" or unreadable.
    const std::optional<QDate> &expiryDate() const { return _expiryDate; }

    double salesPrice() const { return _salesPrice; }
    double purchaseRate() const { return _purchaseRate; }
    double gstPercent() const { return _gstPercent; }

    const QString &manufacturer() const { return _manufacturer; }
    const QString &category() const { return _category; }
    const QString &packSize() const { return _packSize; }
    const QString &barcode() const { return _barcode; }

    /// The keys a batch reads, named where they are read.
    enum class Field : quint8;

private:
    /// Reads the fields of `_json`; false when a number was out of its range.
    bool _decode();
    /// One field's value; units are kept aside for `_finish`.
    void _assign(
        Field field, const Json::Scalar &v, Json::Checked &c, Json::Scalar &units, Json::Scalar &purchaseUnits);
    /// The fields that depend on others, once every key is read.
    void _finish(const Json::Scalar &units, const Json::Scalar &purchaseUnits);

    QJsonObject _json;
    // A batch read from an answer's text: that text, and its own object's bytes in it.
    QByteArray _text;
    qsizetype _from = 0;
    qsizetype _size = 0;
    int _stockId = 0;
    int _purchaseId = 0;
    int _currentQuantity = 0;
    int _unitsPerPack = 1;
    QString _itemName;
    std::optional<QString> _batchNumber;
    QString _expiryText;
    std::optional<QDate> _expiryDate;
    double _salesPrice = 0.0;
    double _purchaseRate = 0.0;
    double _gstPercent = 0.0;
    QString _manufacturer;
    QString _category;
    QString _packSize;
    QString _barcode;
};

/// Tabs per strip of a stored batch or bill line object.
int unitsPerPackOf(const QJsonObject &json);
/// An expiry text of the backend: its first ten characters as a calendar date.
std::optional<QDate> backendDate(const QString &text);
