#pragma once

#include "future.h"
#include "purchase_return.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/// Goods returned to suppliers, on "/purchase_returns.php".
class ReturnService final
{
public:
    ReturnService() = default;

    Future<QList<PurchaseReturn>> list() const;
    /// Returns `qty` tabs of the batch; `returnDate` (year-month-day) is left
    /// out when empty. The whole answer comes back: "amount" is the debit value.
    Future<QJsonObject> create(int stockId, int qty, const QString &reason, const QString &returnDate) const;
    /// `create` with its answer left unchecked, so that a caller can tell a
    /// refused return from one whose answer never came (and may be booked).
    Future<QJsonObject> createAnswer(int stockId, int qty, const QString &reason, const QString &returnDate) const;
};
