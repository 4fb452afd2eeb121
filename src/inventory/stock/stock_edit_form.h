#pragma once

#include "ordered_json.h"

#include <QDate>
#include <QJsonValue>
#include <QString>

#include <optional>

/// The texts of the stock edit dialog's fields.
struct StockEditInput {
    int stockId = 0;
    QString name;
    QString batch;
    QString quantity;
    QString unitsPerPack;
    QString rate;
    QString mrp;
    QString gst;
    QString manufacturer;
    QString category;
    QString pack;
    QString barcode;
    std::optional<QDate> expiry;
};

/// The request's fields, or the refusal to show.
struct StockEditOutcome {
    QString error;
    OrderedJson fields;
    int quantity = 0;
};

/// Checks the fields and builds "stock_id", "item_name", "batch_number",
/// "current_quantity", "units_per_pack", then "expiry_date" when set, the
/// numbers "purchase_rate", "sales_price", "gst_percent" and the texts
/// "manufacturer", "category", "pack_size", "barcode", each left out only
/// when the clerk left it empty. A number field holding anything but a
/// number of 0 or more (GST at most 100), such as "12,5" or "-3", refuses
/// the save with that field's message: dropping it silently would report
/// "Stock updated" for a change never sent.
StockEditOutcome buildStockEdit(const StockEditInput &input);

/// A stored amount as an input's text: 0 -> "", 12.0 -> "12", 12.5 -> "12.50".
QString amountFieldText(const QJsonValue &value);
