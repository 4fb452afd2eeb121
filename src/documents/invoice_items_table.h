#pragma once

#include "invoice_layout.h"

#include <QColor>
#include <QList>

#include <optional>

struct SaleInvoiceItem;

namespace Invoice {

struct ItemsTableStyle
{
    QColor border;
    QColor headerFill;
    QColor headerText;
    std::optional<QColor> zebra;
    bool rounded = true;
};

/// A title over the medicine table and the space between the two.
struct ItemsTableTitle
{
    BlockPtr block;
    double gapBelow = 0;
};

/// The medicine table: "#", "Item", "Batch", "Expiry", "Qty", "MRP",
/// "Amount", 0.6-point lines in the border colour, the header row once
/// above the first line. It continues on the next page between rows; each
/// page's part has its own frame (rounded when asked). A `title` is drawn
/// above it and kept on one page with the header row and the first line.
void flowItemsTable(PagedDocument &doc, const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, double x,
                    double width, const ItemsTableTitle &title = {});
/// Column widths of the medicine table for a table `width` points wide; a
/// column whose `least` width is more than its share is widened at the cost
/// of the item's column.
QList<double> itemsTableColumns(double width, const QList<double> &least = {});

} // namespace Invoice
