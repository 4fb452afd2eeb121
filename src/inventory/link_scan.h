#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One barcode scan that the paired phone sent.
struct LinkScan {
    /// "sale" goes to the sale editor; anything else to the purchase editor.
    QString target = QStringLiteral("purchase");
    /// Cleaned as every scanned code is (see `cleanBarcode`).
    QString barcode;
    /// 1..100000; a missing, fractional-below-one or absurd count reads as 1.
    int qty = 1;

    /// Strict kinds: "scan_id" an integer, "target" and "barcode" texts, "qty"
    /// a number, each or absent; anything else fails (none) and with it the whole poll answer.
    ///   {"qty":2.9} -> 2, {} -> 1, {"qty":1e12} -> 1, {"qty":"3"} -> none
    static std::optional<LinkScan> fromJson(const QJsonObject &json);

    bool operator==(const LinkScan &) const = default;
};
