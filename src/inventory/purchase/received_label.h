#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

/// One received purchase line as its barcode sticker needs it.
struct ReceivedLabel {
    int purchaseId = 0;
    QString itemName;
    /// MRP per strip.
    double salesPrice = 0;
    QString batchNumber;
    /// Year-month-day, or empty.
    QString expiryDate;
    /// Bought plus free strips, 1..999.
    int copies = 1;
};

/// Opens the sticker dialog over the labels and returns at once. The sticker
/// views sit above the inventory library, so they hand it in at start-up.
using StickerDialogHook = std::function<void(QWidget *context, const QList<ReceivedLabel> &labels)>;
