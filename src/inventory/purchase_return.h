#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One goods return to a supplier (a debit note).
class PurchaseReturn final
{
public:
    /// None when a text field holds something other than a text or null.
    static std::optional<PurchaseReturn> fromJson(const QJsonObject &json);

    QString distributorName;
    QString itemName;
    std::optional<QString> batchNumber;
    /// Single pieces (tabs).
    int qty = 0;
    double rate = 0;
    double amount = 0;
    /// "expired", "damaged" or "other" as stored; "" when missing.
    QString reason;
    /// Year-month-day as stored.
    std::optional<QString> returnDate;
};
