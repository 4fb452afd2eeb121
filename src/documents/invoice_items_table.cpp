#include "invoice_items_table.h"

#include "invoice_box_block.h"
#include "invoice_text.h"
#include "sale_invoice_item.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Invoice
{

namespace
{
constexpr double kWidthTolerance = 0.01;
constexpr double kCellPadX = 6;
} // namespace

QList<double> itemsTableColumns(double width, const QList<double> &least)
{
    const double fixedTotal = 26 + 52 + 52 + 62;
    const double rest = std::max(0.0, width - fixedTotal);
    const double unit = rest / (3 + 1.3 + 1.3);
    QList<double> widths { 26, 3 * unit, 1.3 * unit, 1.3 * unit, 52, 52, 62 };
    // A column whose text would not fit on one line (a long batch number, an
    // amount in lakhs) is widened; the item's column, whose names wrap
    // between words, gives the room, down to what its own longest word needs.
    constexpr qsizetype kItem = 1;
    double extra = 0;
    for (qsizetype c = 0; c < widths.size() && c < least.size(); ++c) {
        if (c != kItem && least[c] > widths[c]) {
            extra += least[c] - widths[c];
            widths[c] = least[c];
        }
    }
    const double itemLeast = std::max(40.0, least.value(kItem));
    widths[kItem] = std::max(itemLeast, widths[kItem] - extra);
    // Past that the columns keep their proportions across the width, and a
    // word that is still too wide shrinks in its cell.
    double total = 0;
    for (double w : widths)
        total += w;
    if (total > width + kWidthTolerance && total > 0)
        for (double &w : widths)
            w *= width / total;
    return widths;
}

namespace
{

constexpr double kEpsilon = 0.01;

constexpr double kCellPadY = 7;
constexpr double kLine = 0.6;
// The tab note under a strip count starts this size and shrinks to fit.
constexpr double kQtyNoteSize = 8;
constexpr double kSmallestQtySize = 6;

Paged::TextStyle cellStyle(Qt::Alignment alignment, bool bold, bool header, const QColor &headerText)
{
    return Paged::TextStyle::sized(header ? 10 : 9.5, header ? headerText : QColor(Qt::black), header || bold)
        .withAlignment(alignment | Qt::AlignTop);
}

/// `t` at the largest size from `style.size` down to `smallest` (in half
/// points) that keeps it on one line of `width`; wrapped at the smallest.
BlockPtr fittedText(const PagedDocument &doc, const QString &t, Paged::TextStyle style, double width, double smallest)
{
    BlockPtr block = text(t, style);
    while (block->naturalWidth(doc) > width && style.size - 0.5 >= smallest - kEpsilon) {
        style.size -= 0.5;
        block = text(t, style);
    }
    return block;
}

/// The Qty cell: "2 strips (20 tabs)" reads as the strip count over its tab
/// note, each on one line of the narrow column, so a strip line is no taller
/// than two lines of text.
BlockPtr qtyCell(const PagedDocument &doc, const QString &label, double width)
{
    const Paged::TextStyle s = cellStyle(Qt::AlignHCenter, false, false, QColor());
    const qsizetype open = label.indexOf(QStringLiteral(" ("));
    if (open <= 0 || !label.endsWith(QLatin1Char(')')))
        return fittedText(doc, label, s, width, kSmallestQtySize);
    return column({ fittedText(doc, label.left(open), s, width, kSmallestQtySize),
        fittedText(doc, label.mid(open + 1), s.withSize(kQtyNoteSize), width, kSmallestQtySize) });
}

} // namespace

/// A row of the table laid out for its columns.
struct ItemsTableRow {
    QList<BlockPtr> cells;
    double content = 0; // the tallest cell, without the row's padding
};

namespace
{

ItemsTableRow tableRow(const PagedDocument &doc, QList<BlockPtr> cells, const QList<double> &widths)
{
    ItemsTableRow r;
    r.cells = std::move(cells);
    for (qsizetype i = 0; i < r.cells.size(); ++i)
        r.content = std::max(r.content, r.cells[i]->height(doc, std::max(1.0, widths[i] - 2 * kCellPadX)));
    return r;
}

/// One row of a page's part of the table: the header row or line `index`.
struct PlacedRow {
    const ItemsTableRow *row;
    bool header;
    qsizetype index;
};

/// A page's part of the table, `used` points tall from the painter's origin:
/// fills, cells with `pad` points above and below, inner lines and its own frame.
void paintPart(PagedDocument &doc, const ItemsTableStyle &style, const QList<double> &widths,
    const QList<PlacedRow> &part, double width, double used, double pad)
{
    const double x = 0;
    const QRectF frame(x, 0, width, used);
    const double radius = style.rounded ? 6 : 0;
    QPainter &p = doc.painter();
    p.save();
    QPainterPath clip;
    if (radius > 0)
        clip.addRoundedRect(frame, radius, radius);
    else
        clip.addRect(frame);
    p.setClipPath(clip);
    double y = frame.top();
    for (const PlacedRow &pl : part) {
        const double h = pl.row->content + 2 * pad;
        QColor fill;
        if (pl.header)
            fill = style.headerFill;
        else if (style.zebra && pl.index % 2 == 1)
            fill = *style.zebra;
        if (fill.isValid())
            p.fillRect(QRectF(x, y, width, h), fill);
        double cx = x;
        for (qsizetype c = 0; c < pl.row->cells.size(); ++c) {
            const QRectF slot(cx + kCellPadX, y + pad, std::max(1.0, widths[c] - 2 * kCellPadX), pl.row->content);
            pl.row->cells[c]->paint(doc, slot);
            cx += widths[c];
        }
        y += h;
    }
    // Inner lines, then the frame over them.
    p.setPen(linePen(style.border, kLine, {}));
    p.setBrush(Qt::NoBrush);
    y = frame.top();
    for (qsizetype i = 0; i + 1 < part.size(); ++i) {
        y += part[i].row->content + 2 * pad;
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    double cx = frame.left();
    for (qsizetype c = 0; c + 1 < widths.size(); ++c) {
        cx += widths[c];
        p.drawLine(QPointF(cx, frame.top()), QPointF(cx, frame.bottom()));
    }
    p.setClipping(false);
    const double half = kLine / 2;
    const QRectF edge = frame.adjusted(half, half, -half, -half);
    if (radius > 0)
        p.drawRoundedRect(edge, radius - half, radius - half);
    else
        p.drawRect(edge);
    p.restore();
}

} // namespace

ItemsTable::ItemsTable(const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, ItemsTableTitle title)
    : _style(style)
    , _title(std::move(title))
{
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    const Qt::Alignment right = Qt::AlignRight;
    auto cell = [&style](const QString &t, Qt::Alignment a, bool bold, bool header) {
        return text(t, cellStyle(a, bold, header, style.headerText));
    };
    _header = { cell(QStringLiteral("#"), centre, true, true), cell(QStringLiteral("Item"), left, true, true),
        cell(QStringLiteral("Batch"), left, true, true), cell(QStringLiteral("Expiry"), left, true, true),
        cell(QStringLiteral("Qty"), centre, true, true), cell(QStringLiteral("MRP"), right, true, true),
        cell(QStringLiteral("Amount"), right, true, true) };
    _body.reserve(items.size());
    _qtyLabels.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SaleInvoiceItem &it = items[i];
        _body.append({ cell(QString::number(i + 1), centre, false, false), cell(it.itemName, left, true, false),
            cell(it.batchNumber.isEmpty() ? QStringLiteral("-") : it.batchNumber, left, false, false),
            cell(it.expiryDate.isEmpty() ? QStringLiteral("-") : it.expiryDate, left, false, false), nullptr,
            cell(InvoiceText::linePrice(it).price, right, false, false),
            cell(InvoiceText::plainAmount(it.lineTotal), right, true, false) });
        _qtyLabels.append(it.qtyLabel());
    }
}

ItemsTable::~ItemsTable() = default;

struct ItemsTable::Laid {
    double width = -1;
    int dpi = 0;
    QList<double> widths;
    ItemsTableRow header;
    QList<ItemsTableRow> rows;
};

const ItemsTable::Laid &ItemsTable::_laidFor(const PagedDocument &doc, double width) const
{
    const int dpi = doc.device().logicalDpiY();
    if (_laid && _laid->dpi == dpi && std::abs(_laid->width - width) <= kWidthTolerance)
        return *_laid;
    auto laid = std::make_unique<Laid>();
    laid->width = width;
    laid->dpi = dpi;
    // What each column needs to keep its texts on one line: every cell but
    // the item's name and the quantity, which wrap between words.
    QList<double> least(_header.size(), 0);
    auto need
        = [&](qsizetype c, const BlockPtr &b) { least[c] = std::max(least[c], b->naturalWidth(doc) + 2 * kCellPadX); };
    for (qsizetype c = 0; c < _header.size(); ++c)
        if (c != 1)
            need(c, _header[c]);
    for (const QList<BlockPtr> &cells : _body)
        for (qsizetype c : { 0, 2, 3, 5, 6 })
            need(c, cells[c]);
    laid->widths = itemsTableColumns(width, least);
    laid->header = tableRow(doc, _header, laid->widths);
    const double qtyWidth = std::max(1.0, laid->widths[4] - 2 * kCellPadX);
    laid->rows.reserve(_body.size());
    for (qsizetype i = 0; i < _body.size(); ++i) {
        QList<BlockPtr> cells = _body[i];
        cells[4] = qtyCell(doc, _qtyLabels[i], qtyWidth);
        laid->rows.append(tableRow(doc, std::move(cells), laid->widths));
    }
    _laid = std::move(laid);
    return *_laid;
}

double ItemsTable::zoom(const PagedDocument &doc)
{
    return std::max(1.0, kLeastItemScale / doc.scale());
}

void ItemsTable::flow(PagedDocument &doc, double x, double width) const
{
    // On a page drawn smaller the table is drawn larger than the rest, in
    // its own units, so that its lines stay readable on paper.
    const double z = zoom(doc);
    const Laid &laid = _laidFor(doc, width / z);
    const QList<double> &widths = laid.widths;
    // The rows' padding is space: a bill tightened to keep to one sheet
    // loses it before its type is made smaller.
    const double pad = kCellPadY * doc.spacing();
    auto heightOf = [pad](const ItemsTableRow &r) { return r.content + 2 * pad; };

    // The header row stays with the first line, and a title with both: a
    // title left alone at a page's foot reads as belonging to nothing.
    const double titleHeight = _title.block ? _title.block->height(doc, width) + _title.gapBelow * doc.spacing() : 0;
    doc.ensureSpace(
        titleHeight + z * (heightOf(laid.header) + (laid.rows.isEmpty() ? 0 : heightOf(laid.rows.first()))));
    if (_title.block) {
        flowBlock(doc, _title.block, x, width);
        flowGap(doc, _title.gapBelow);
    }

    qsizetype next = 0;
    bool first = true;
    while (first || next < laid.rows.size()) {
        // The rows of this page's part: whole rows only, at least one.
        QList<PlacedRow> part;
        double used = 0;
        if (first) {
            part.append({ &laid.header, true, -1 });
            used = heightOf(laid.header);
        }
        const double room = doc.remaining() / z;
        while (next < laid.rows.size() && (part.isEmpty() || used + heightOf(laid.rows[next]) <= room + kEpsilon)) {
            part.append({ &laid.rows[next], false, next });
            used += heightOf(laid.rows[next]);
            ++next;
        }
        first = false;

        if (!doc.measuring()) {
            QPainter &p = doc.painter();
            p.save();
            p.translate(x, doc.y());
            p.scale(z, z);
            paintPart(doc, _style, widths, part, width / z, used, pad);
            p.restore();
        }
        double content = 0;
        for (const PlacedRow &pl : part)
            content += pl.row->content;
        doc.advanceHeld(z * content, z * 2 * kCellPadY * part.size());
        if (next < laid.rows.size())
            doc.newPage();
    }
}

ItemsTablePtr itemsTable(const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, ItemsTableTitle title)
{
    return std::make_shared<const ItemsTable>(items, style, std::move(title));
}

} // namespace Invoice
