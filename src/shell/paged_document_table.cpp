/*
 * Lays out table rows on a PagedDocument in columns that share the width by weight, and draws them
 * at its cursor. A body row is first measured by rowHeight, then given room, which may close the
 * frame, start a page and repeat the heading, and then painted by _drawRow, which advances the
 * cursor. _framePage, _frameTop and _frameBottom follow the table's part on the current page, so
 * that _closeFrame can outline it once its rows are done. The destructor may draw the last
 * outline, so the document must outlive the table.
 */
#include "paged_document_table.h"

#include <numeric>

PagedTable::PagedTable(
    PagedDocument &doc, QList<PagedColumn> columns, std::optional<double> x, std::optional<double> width)
    : _doc(doc)
    , _columns(std::move(columns))
{
    const QRectF content = doc.contentRect();
    _x = x.value_or(content.left());
    _width = width.value_or(content.right() - _x);
    _bodyStyle.size = 9;
    _headerStyle = _bodyStyle.withBold();
}

PagedTable::~PagedTable()
{
    finish();
}

void PagedTable::setGrid(const QColor &color, double width, Paged::BorderStyle style)
{
    _gridColor = color;
    _gridWidth = width;
    _gridStyle = style;
}

std::pair<double, double> PagedTable::columnSpan(int first, int span) const
{
    double total = 0;
    for (const PagedColumn &c : _columns)
        total += std::max(0.0, c.weight);
    if (total <= 0 || first >= _columns.size())
        return { _x + _width, 0 };
    // Weights 1, 1 and 2 over a width of 400 put a span of 2 from column 1 at offset 100 with
    // width 300. Negative weights count as 0, and a span past the last column is cut.
    double before = 0;
    for (int i = 0; i < first; ++i)
        before += std::max(0.0, _columns[i].weight);
    double covered = 0;
    for (int i = first; i < std::min<int>(first + std::max(1, span), _columns.size()); ++i)
        covered += std::max(0.0, _columns[i].weight);
    return { _x + _width * before / total, _width * covered / total };
}

namespace
{

Paged::TextStyle cellStyle(const PagedCell &cell, const Paged::TextStyle &base, const PagedColumn &column, bool header)
{
    Paged::TextStyle style = cell.style.value_or(base);
    // The column decides the alignment so that headings and cells line up.
    style.alignment = header ? column.headerAlignment.value_or(column.alignment) : column.alignment;
    return style;
}

} // namespace

double PagedTable::rowHeight(const QList<PagedCell> &cells, bool header) const
{
    double content = 0;
    int column = 0;
    for (const PagedCell &cell : cells) {
        if (column >= _columns.size())
            break;
        const auto [sx, sw] = columnSpan(column, cell.span);
        // This width must match the slot in _drawRow, or text would wrap differently there from
        // what was measured.
        const double slot = std::max(1.0, sw - _padding.left - _padding.right);
        double h = 0;
        if (cell.paint) {
            h = cell.paintHeight;
        } else {
            const Paged::TextStyle style
                = cellStyle(cell, header ? _headerStyle : _bodyStyle, _columns[column], header);
            h = _doc.textHeight(cell.text.isEmpty() ? QStringLiteral(" ") : cell.text, style, slot);
        }
        content = std::max(content, h);
        column += std::max(1, cell.span);
    }
    if (cells.isEmpty())
        content = _doc.textHeight(QStringLiteral(" "), header ? _headerStyle : _bodyStyle, _width);
    return std::max(_minRowHeight, content + _padding.top + _padding.bottom);
}

void PagedTable::setHeader(const QList<PagedCell> &cells)
{
    _header = cells;
    _hasHeader = true;
    const double h = rowHeight(cells, true);
    // A heading alone at the foot of a page is no use: keep room for one body line.
    const double firstLine = _doc.textHeight(QStringLiteral(" "), _bodyStyle, _width) + _padding.top + _padding.bottom;
    // _ensureRoom would not do here: with _hasHeader set it could draw the heading on the new page
    // itself, and the call below would draw it again.
    if (_doc.ensureSpace(h + firstLine))
        _framePage = -1;
    _drawRow(cells, true, h);
}

void PagedTable::addRow(const QList<PagedCell> &cells)
{
    const double h = rowHeight(cells, false);
    _ensureRoom(h);
    _drawRow(cells, false, h);
    // Headings are not counted, so the index given to _rowFill runs on across pages.
    ++_rowsDrawn;
}

void PagedTable::finish()
{
    if (_finished)
        return;
    _closeFrame();
    _finished = true;
}

void PagedTable::_ensureRoom(double height)
{
    if (height <= _doc.remaining() + 0.01 || _doc.pageIsEmpty())
        return;
    // The outline has to go on the page being left, before the page index changes. After the break
    // the row is drawn whatever its height.
    _closeFrame();
    _doc.newPage();
    if (_repeatHeader && _hasHeader)
        _drawRow(_header, true, rowHeight(_header, true));
}

void PagedTable::_drawRow(const QList<PagedCell> &cells, bool header, double height)
{
    const double top = _doc.y();
    if (_framePage != _doc.page().index) {
        _framePage = _doc.page().index;
        _frameTop = top;
    }
    QPainter &p = _doc.painter();
    p.save();
    // A row taller than the whole page is cut at the page's content edge.
    const QRectF content = _doc.contentRect();
    if (top + height > content.bottom() + 0.01)
        p.setClipRect(QRectF(content.left() - 1, top - 1, content.width() + 2, content.bottom() - top + 2));

    const QBrush rowFill = header ? _headerFill : (_rowFill ? _rowFill(_rowsDrawn) : QBrush(Qt::NoBrush));
    int column = 0;
    for (const PagedCell &cell : cells) {
        if (column >= _columns.size())
            break;
        const auto [sx, sw] = columnSpan(column, cell.span);
        const QRectF rect(sx, top, sw, height);
        const QBrush fill = cell.fill.value_or(rowFill);
        if (fill.style() != Qt::NoBrush)
            _doc.drawBox(rect, Paged::BoxStyle::filled(fill));
        const QRectF slot(rect.left() + _padding.left, rect.top() + _padding.top,
            std::max(1.0, rect.width() - _padding.left - _padding.right),
            std::max(1.0, rect.height() - _padding.top - _padding.bottom));
        if (cell.paint) {
            p.save();
            cell.paint(_doc, slot);
            p.restore();
        } else {
            _doc.drawText(
                slot, cell.text, cellStyle(cell, header ? _headerStyle : _bodyStyle, _columns[column], header));
        }
        // The grid comes after the cell's own fill and content so that they do not cover it.
        if (_gridWidth > 0)
            _doc.drawBox(rect, Paged::BoxStyle::outlined(_gridColor, _gridWidth, _gridStyle));
        column += std::max(1, cell.span);
    }
    p.restore();
    _doc.advance(height);
    // With the content ending at 770, a row of 200 from 700 leaves the cursor at 900, so the next
    // row finds no room and breaks the page, while the frame stops at 770.
    _frameBottom = std::min(top + height, content.bottom());
}

void PagedTable::_closeFrame()
{
    if (_frame && _framePage == _doc.page().index && _frameBottom > _frameTop) {
        Paged::BoxStyle frame = *_frame;
        // The frame is drawn over finished rows, so a fill would hide them.
        frame.fill = Qt::NoBrush;
        _doc.drawBox(QRectF(_x, _frameTop, _width, _frameBottom - _frameTop), frame);
    }
    _framePage = -1;
}
