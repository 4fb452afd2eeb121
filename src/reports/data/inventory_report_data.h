#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct InventorySummary {
    int skus = 0;
    int totalQty = 0;
    double stockValue = 0;
    double retailValue = 0;
    int lowCount = 0;
    int outCount = 0;
    int expiringCount = 0;
};

struct TopValueItem {
    QString itemName;
    QString batchNumber;
    int qty = 0;
    double purchaseRate = 0;
    double value = 0;
};

/// One row of the low, expiring and out-of-stock lists.
struct StockAlertRow {
    QString itemName;
    QString batchNumber;
    /// Missing or null stays none.
    std::optional<QString> expiryDate;
    int qty = 0;
    /// 1 when the answer's value reads as 0.
    int unitsPerPack = 1;
    double salesPrice = 0;
};

struct CategoryValue {
    QString category = QStringLiteral("Uncategorised");
    int skus = 0;
    int qty = 0;
    double value = 0;
};

/// The current stock as the backend totals it; no period. Reading rules as
/// the sales report's; quantities and prices are taken as sent.
struct InventoryReportData {
    InventorySummary summary;
    QList<CategoryValue> byCategory;
    QList<StockAlertRow> lowStock;
    QList<StockAlertRow> expiring;
    QList<StockAlertRow> outOfStock;
    QList<TopValueItem> topValue;

    /// None for an answer of the wrong shape.
    static std::optional<InventoryReportData> fromJson(const QJsonObject &answer);
};
