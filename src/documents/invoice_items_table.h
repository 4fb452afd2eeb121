#pragma once

#include "invoice_layout.h"

#include <QColor>
#include <QList>

#include <memory>
#include <optional>

struct SaleInvoiceItem;

namespace Invoice
{

/// The least share of its size the medicine table is drawn at on paper: its
/// 9.5-point lines no smaller than 9 points, however small the rest of a
/// bill is drawn to keep it to one sheet.
inline constexpr double kLeastItemScale = 9.0 / 9.5;

struct ItemsTableStyle {
    QColor border;
    QColor headerFill;
    QColor headerText;
    std::optional<QColor> zebra;
    bool rounded = true;
};

/// A title over the medicine table and the space between the two.
struct ItemsTableTitle {
    BlockPtr block;
    double gapBelow = 0;
};

/// The medicine table: "#", "Item", "Batch", "Expiry", "Qty", "MRP",
/// "Amount", 0.6-point lines in the border colour, the header row once
/// above the first line. It continues on the next page between rows; each
/// page's part has its own frame (rounded when asked). A `title` is drawn
/// above it and kept on one page with the header row and the first line.
/// Its cells are made once and laid out once for each width, so measuring a
/// bill and drawing it lay its texts out once.
class ItemsTable final
{
public:
    ItemsTable(const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, ItemsTableTitle title = {});
    ~ItemsTable();
    ItemsTable(const ItemsTable &) = delete;
    ItemsTable &operator=(const ItemsTable &) = delete;

    /// Flows the table at the cursor from `x` across `width`.
    void flow(PagedDocument &doc, double x, double width) const;
    /// How much larger than the rest of the page the table is drawn: on a
    /// page drawn smaller its lines keep `kLeastItemScale` of their size.
    static double zoom(const PagedDocument &doc);

private:
    struct Laid;
    const Laid &_laidFor(const PagedDocument &doc, double width) const;

    ItemsTableStyle _style;
    ItemsTableTitle _title;
    QList<BlockPtr> _header;
    QList<QList<BlockPtr>> _body; // the quantity's cell is made for its column's width
    QList<QString> _qtyLabels;
    mutable std::unique_ptr<const Laid> _laid;
};
using ItemsTablePtr = std::shared_ptr<const ItemsTable>;

ItemsTablePtr itemsTable(const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, ItemsTableTitle title = {});

/// Column widths of the medicine table for a table `width` points wide; a
/// column whose `least` width is more than its share is widened at the cost
/// of the item's column.
QList<double> itemsTableColumns(double width, const QList<double> &least = {});

} // namespace Invoice
