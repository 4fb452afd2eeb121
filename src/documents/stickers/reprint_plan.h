#pragma once

#include "reprint_rows.h"
#include "sticker_label.h"

#include "inventory_service.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// What one export of the reprint dialog prints and stores: a label per
/// sticker of the ticked rows, and the codes made for rows that had none
/// ("P<pharmacy>-<purchase>"), to be stored before anything prints. When a
/// row cannot print, `error` says why and nothing is printed or stored.
struct ReprintPlan {
    QList<StickerLabel> labels;
    QList<BarcodeAssignment> newCodes;
    std::optional<QString> error;

    /// `copies` holds each row's count field by its row key; `failure` is
    /// the error for a row that does not read as a label.
    static ReprintPlan of(const QList<QJsonObject> &rows, ReprintRows::Kind kind, const QHash<int, QString> &copies,
        std::optional<int> pharmacyId, const QString &failure);
};
