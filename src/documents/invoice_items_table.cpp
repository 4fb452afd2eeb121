#include "invoice_items_table.h"

#include "invoice_box_block.h"
#include "invoice_text.h"
#include "sale_invoice_item.h"

#include <QPainterPath>

#include <algorithm>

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

struct TableRow {
    QList<BlockPtr> cells;
    double height = 0;
};

TableRow tableRow(const PagedDocument &doc, QList<BlockPtr> cells, const QList<double> &widths)
{
    TableRow r;
    r.cells = std::move(cells);
    for (qsizetype i = 0; i < r.cells.size(); ++i)
        r.height = std::max(r.height, r.cells[i]->height(doc, std::max(1.0, widths[i] - 2 * kCellPadX)));
    r.height += 2 * kCellPadY;
    return r;
}

} // namespace

void flowItemsTable(PagedDocument &doc, const QList<SaleInvoiceItem> &items, const ItemsTableStyle &style, double x,
    double width, const ItemsTableTitle &title)
{
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    const Qt::Alignment right = Qt::AlignRight;
    auto cell = [&style](const QString &t, Qt::Alignment a, bool bold, bool header) {
        return text(t, cellStyle(a, bold, header, style.headerText));
    };
    const QList<BlockPtr> headerCells { cell(QStringLiteral("#"), centre, true, true),
        cell(QStringLiteral("Item"), left, true, true), cell(QStringLiteral("Batch"), left, true, true),
        cell(QStringLiteral("Expiry"), left, true, true), cell(QStringLiteral("Qty"), centre, true, true),
        cell(QStringLiteral("MRP"), right, true, true), cell(QStringLiteral("Amount"), right, true, true) };
    QList<QList<BlockPtr>> bodyCells;
    bodyCells.reserve(items.size());
    // What each column needs to keep its texts on one line: every cell but
    // the item's name and the quantity, which wrap between words.
    QList<double> least(headerCells.size(), 0);
    auto need = [&](qsizetype c, const BlockPtr &b) { least[c] = std::max(least[c], b->naturalWidth(doc) + 2 * kCellPadX); };
    for (qsizetype c = 0; c < headerCells.size(); ++c)
        if (c != 1)
            need(c, headerCells[c]);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SaleInvoiceItem &it = items[i];
        QList<BlockPtr> cells { cell(QString::number(i + 1), centre, false, false), cell(it.itemName, left, true, false),
            cell(it.batchNumber.isEmpty() ? QStringLiteral("-") : it.batchNumber, left, false, false),
            cell(it.expiryDate.isEmpty() ? QStringLiteral("-") : it.expiryDate, left, false, false), nullptr,
            cell(InvoiceText::linePrice(it).price, right, false, false),
            cell(InvoiceText::plainAmount(it.lineTotal), right, true, false) };
        for (qsizetype c : { 0, 2, 3, 5, 6 })
            need(c, cells[c]);
        bodyCells.append(std::move(cells));
    }
    const QList<double> widths = itemsTableColumns(width, least);
    const TableRow header = tableRow(doc, headerCells, widths);
    const double qtyWidth = std::max(1.0, widths[4] - 2 * kCellPadX);
    QList<TableRow> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        bodyCells[i][4] = qtyCell(doc, items[i].qtyLabel(), qtyWidth);
        rows.append(tableRow(doc, bodyCells[i], widths));
    }

    // The header row stays with the first line, and a title with both: a
    // title left alone at a page's foot reads as belonging to nothing.
    const double titleHeight = title.block ? title.block->height(doc, width) + title.gapBelow : 0;
    doc.ensureSpace(titleHeight + header.height + (rows.isEmpty() ? 0 : rows.first().height));
    if (title.block) {
        flowBlock(doc, title.block, x, width);
        flowGap(doc, title.gapBelow);
    }

    qsizetype next = 0;
    bool first = true;
    while (first || next < rows.size()) {
        // The rows of this page's part: whole rows only, at least one.
        struct Placed {
            const TableRow *row;
            bool header;
            qsizetype index;
        };
        QList<Placed> part;
        double used = 0;
        if (first) {
            part.append({ &header, true, -1 });
            used = header.height;
        }
        const double room = doc.remaining();
        while (next < rows.size() && (part.isEmpty() || used + rows[next].height <= room + kEpsilon)) {
            part.append({ &rows[next], false, next });
            used += rows[next].height;
            ++next;
        }
        first = false;

        const QRectF frame(x, doc.y(), width, used);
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
        for (const Placed &pl : part) {
            QColor fill;
            if (pl.header)
                fill = style.headerFill;
            else if (style.zebra && pl.index % 2 == 1)
                fill = *style.zebra;
            if (fill.isValid())
                p.fillRect(QRectF(x, y, width, pl.row->height), fill);
            double cx = x;
            for (qsizetype c = 0; c < pl.row->cells.size(); ++c) {
                const QRectF slot(cx + kCellPadX, y + kCellPadY, std::max(1.0, widths[c] - 2 * kCellPadX),
                    pl.row->height - 2 * kCellPadY);
                pl.row->cells[c]->paint(doc, slot);
                cx += widths[c];
            }
            y += pl.row->height;
        }
        // Inner lines, then the frame over them.
        p.setPen(linePen(style.border, kLine, {}));
        p.setBrush(Qt::NoBrush);
        y = frame.top();
        for (qsizetype i = 0; i + 1 < part.size(); ++i) {
            y += part[i].row->height;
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
        doc.advance(used);
        if (next < rows.size())
            doc.newPage();
    }
}

} // namespace Invoice
