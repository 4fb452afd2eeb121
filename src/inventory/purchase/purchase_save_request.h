#pragma once

#include "future.h"
#include "ordered_json.h"
#include "unknown_writes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class PurchaseRow;

/// What a confirmed purchase bill sends, taken before the first wait so that
/// nothing typed afterwards can slip into it.
struct PurchaseSaveRequest {
    QList<OrderedJson> items;
    /// The rows as confirmed, for the sticker labels.
    QList<std::shared_ptr<PurchaseRow>> snapshot;
    QString distributorName;
    QString invoiceNo;
    /// "2026-12-17".
    QString purchaseDate;
    bool editing = false;
    QString origInvoiceNo;
    QString origMerchantName;
    QList<int> origPurchaseIds;

    /// What identifies the bill as sent: the same key is the same bill.
    QByteArray key() const;
    /// Stores the bill. A named distributor is made sure of first and the
    /// bill goes under the name the backend keeps, told to `named`; when that
    /// fails the bill still goes, under the name as typed. Without a
    /// distributor the bill is stored under "Purchase".
    Future<QJsonObject> send(const std::function<void(const QString &name)> &named) const;
    /// How the bill shows in the purchase bills list once stored.
    WriteMark mark() const;
    /// "Bill updated (2 item(s))" or "3 medicine(s) added to stock!".
    QString doneText(const QJsonObject &answer) const;

private:
    Future<QJsonObject> _post() const;
};
