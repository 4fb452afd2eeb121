#pragma once

#include "ordered_json.h"
#include "purchase_row_data.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class PurchaseRow;

/// An unfinished purchase bill parked on this computer.
struct PurchaseDraft {
    std::optional<int> id;
    QString distributorName;
    QString invoiceNo;
    /// Only the date counts; read back as midnight of that day.
    QDateTime invoiceDate;
    double billDiscount = 0;
    QList<PurchaseRowData> rows;
    QDateTime createdAt;
    QDateTime updatedAt;

    /// A new draft without id; both times are now.
    static PurchaseDraft fromEditor(const QString &distributorName, const QDateTime &invoiceDate,
        const QString &invoiceNo, const QList<const PurchaseRow *> &rows, double billDiscount);

    /// Fails (none, with `error` set) when a member is of the wrong JSON kind.
    /// Missing or unreadable dates read as the current moment.
    static std::optional<PurchaseDraft> fromJson(const QJsonObject &json, QString *error = nullptr);
    /// {"id":1,"distributor_name":…,"invoice_date":"2025-03-31",…,"created_at":"2025-01-31T14:05:09.123",…}
    OrderedJson toJson() const;
};
