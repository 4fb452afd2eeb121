#pragma once

#include "barcode_lookup_result.h"
#include "future.h"
#include "medicine_suggestion.h"
#include "ordered_json.h"
#include "purchase_bill.h"
#include "purchase_bill_item.h"
#include "stock_batch.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// One change of the stock count or adjustment: the batch's new absolute
/// quantity in tabs, never a difference.
struct StockChange {
    int stockId = 0;
    int countedQty = 0;
    QString reason;
    /// Sent by the adjustment dialog (empty text when none); the count leaves it out.
    std::optional<QString> note;
};

/// A sticker code to store against its purchase line.
struct BarcodeAssignment {
    int purchaseId = 0;
    QString barcode;
};

/// Stock, purchase bills and sticker codes on the backend. Holds no state:
/// make one where it is needed.
class InventoryService final
{
public:
    InventoryService() = default;

    Future<QList<StockBatch>> fetchStock(const QString &filter = QString(), const QString &search = QString(),
        std::optional<int> withinDays = std::nullopt) const;
    Future<QList<PurchaseBill>> purchaseBills(const QString &search) const;
    Future<QList<PurchaseBillItem>> purchaseBillItems(const QString &invoiceNo, const QString &merchantName) const;
    /// Stock rows for sticker reprinting.
    Future<QList<StockBatch>> barcodeLabels(const QString &search) const;
    /// The code is cleaned first (see `cleanBarcode`); the caller tests success and found.
    Future<BarcodeLookupResult> barcodeLookup(const QString &code) const;
    /// A trimmed query shorter than two characters gives an empty list without a request.
    Future<QList<MedicineSuggestion>> autocomplete(const QString &query) const;

    /// The answers below are handed back whole; the callers check "success".
    Future<QJsonObject> quickAdd(const QList<OrderedJson> &items, const QString &invoiceNo, const QString &merchantName,
        const QString &purchaseDate) const;
    Future<QJsonObject> updatePurchaseBill(const QList<OrderedJson> &items, const QString &invoiceNo,
        const QString &merchantName, const QString &origInvoiceNo, const QString &origMerchantName,
        const QList<int> &origPurchaseIds, const QString &purchaseDate) const;
    Future<QJsonObject> saveBarcodes(const QList<BarcodeAssignment> &codes) const;

    /// "action" first, then every member of `fields` in its order.
    Future<Done> updateStock(const OrderedJson &fields) const;
    Future<Done> adjustStock(const QList<StockChange> &changes) const;
};
