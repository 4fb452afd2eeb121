#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

/// The whole answer of a barcode lookup.
class BarcodeLookupResult
{
public:
    BarcodeLookupResult() = default;
    explicit BarcodeLookupResult(QJsonObject json)
        : _json(std::move(json))
    {
    }

    const QJsonObject &json() const { return _json; }

    /// Only the JSON value true counts.
    bool success() const;
    bool found() const;
    /// The lookup ran and knows the code: the only answer a row is filled from.
    bool isMatch() const { return success() && found(); }

    QString medicineName() const;
    QString manufacturer() const;
    QString category() const;
    QString batch() const;
    QString expText() const;
    std::optional<QDate> expiry() const;

private:
    QString _medicine(const char *key) const;

    QJsonObject _json;
};
