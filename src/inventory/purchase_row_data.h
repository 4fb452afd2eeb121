#pragma once

#include "ordered_json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class PurchaseRow;

/// One row of the purchase editor exactly as typed, as a draft keeps it:
/// "12.50" stays "12.50" and a half-typed "1." keeps its point.
struct PurchaseRowData {
    QString name;
    QString company;
    QString batch;
    QString pack;
    QString rate;
    QString mrp;
    QString qty = QStringLiteral("1");
    QString units = QStringLiteral("1");
    QString barcode;
    QString category;
    /// Year-month-day ("2026-03-31"), or none.
    std::optional<QString> expiryDate;
    double gst = 0;
    int freeQty = 0;
    QString scheme;
    double discount = 0;

    static PurchaseRowData fromRow(const PurchaseRow &row);
    /// Sets the row's fields; the expiry only when this row has one (an unreadable text gives no date).
    void applyToRow(PurchaseRow &row) const;

    /// Fails (none, with `error` set) when a member is of the wrong JSON kind.
    static std::optional<PurchaseRowData> fromJson(const QJsonObject &json, QString *error = nullptr);
    OrderedJson toJson() const;
};
