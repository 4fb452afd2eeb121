#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One stored purchase bill of the bills list. A bill has no id of its own:
/// it is known by its invoice number together with its merchant name.
class PurchaseBill
{
public:
    PurchaseBill() = default;
    explicit PurchaseBill(QJsonObject json)
        : _json(std::move(json))
    {
    }
    /// The bill, or none when a count in it is negative or past the int range.
    static std::optional<PurchaseBill> fromJson(const QJsonObject &json);

    const QJsonObject &json() const { return _json; }

    QString invoiceNo() const;
    QString merchantName() const;
    /// The first ten characters of "purchase_date" (year-month-day).
    QString purchaseDate() const;
    int items() const;
    int strips() const;

    /// What tells the bill in the list from the others, for a save that got
    /// no clear answer: the merchant (in any case), the invoice number, the
    /// date and the number of lines. Empty without an invoice number.
    static QString markOf(
        const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate, int items);
    QString mark() const;

private:
    QJsonObject _json;
};
