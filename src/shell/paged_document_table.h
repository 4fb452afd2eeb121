#pragma once

#include "paged_document.h"

#include <QList>

#include <functional>
#include <optional>

/// One column of a PagedTable: its share of the table's width and how its
/// cells sit in their slot.
struct PagedColumn {
    double weight = 1;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    /// The heading's own alignment when it differs from the cells'.
    std::optional<Qt::Alignment> headerAlignment {};
};

/// One cell. Without `paint` it shows `text` wrapped in its slot; with
/// `paint` the callback draws the cell's content into the padded slot and
/// `paintHeight` is the height it needs (images, barcodes, stacked lines).
struct PagedCell {
    QString text;
    std::optional<Paged::TextStyle> style; // replaces the table's style for this cell
    std::optional<QBrush> fill; // replaces the row's fill for this cell
    int span = 1; // columns this cell covers
    std::function<void(PagedDocument &doc, const QRectF &slot)> paint;
    double paintHeight = 0;

    PagedCell() = default;
    PagedCell(const QString &t)
        : text(t)
    {
    }
    PagedCell(const char *t)
        : text(QString::fromUtf8(t))
    {
    }
};

/// A table that flows down the document at its cursor. Rows never split:
/// a row that does not fit the rest of the page moves to the next page,
/// where the heading row (when `repeatHeader` is on) is drawn again first.
/// A single row taller than a whole page is drawn clipped to the page.
///
///   PagedTable t(doc, {{2}, {1, Qt::AlignRight | Qt::AlignTop}});
///   t.setHeaderStyle(bodyStyle.withBold().withColor(Qt::white));
///   t.setHeaderFill(DocumentColors::PrintedReport::kTeal);
///   t.setGrid(DocumentColors::PrintedReport::kGridGrey, 0.5);
///   t.setHeader({"Item", "Amount"});
///   t.addRow({"Paracetamol", "₹120"});
class PagedTable final
{
    Q_DISABLE_COPY_MOVE(PagedTable)

public:
    /// Spans the content width, or `width` points from `x`.
    PagedTable(PagedDocument &doc, QList<PagedColumn> columns, std::optional<double> x = std::nullopt,
        std::optional<double> width = std::nullopt);
    ~PagedTable();

    void setBodyStyle(const Paged::TextStyle &style) { _bodyStyle = style; }
    void setHeaderStyle(const Paged::TextStyle &style) { _headerStyle = style; }
    void setHeaderFill(const QBrush &fill) { _headerFill = fill; }
    /// Fill of body row `index` (0-based over the whole table), e.g. zebra stripes.
    void setRowFill(std::function<QBrush(int index)> fill) { _rowFill = std::move(fill); }
    /// Lines around every cell; width 0 draws none.
    void setGrid(const QColor &color, double width, Paged::BorderStyle style = Paged::BorderStyle::Solid);
    /// A frame around the part of the table on each page (drawn after its rows).
    void setFrame(const Paged::BoxStyle &frame) { _frame = frame; }
    void setPadding(const Paged::Padding &padding) { _padding = padding; }
    void setMinRowHeight(double h) { _minRowHeight = h; }
    /// Draw the heading row again at the top of every continued page (on by default).
    void setRepeatHeader(bool repeat) { _repeatHeader = repeat; }

    /// Draws the heading row now (moving to a new page if it and one more
    /// line do not fit) and remembers it for later pages.
    void setHeader(const QList<PagedCell> &cells);
    /// Draws one body row at the cursor, starting a new page first when needed.
    void addRow(const QList<PagedCell> &cells);
    /// Closes the frame of the current page's part; the destructor calls it too.
    void finish();

    /// The height `cells` would take as a row with the body style.
    double rowHeight(const QList<PagedCell> &cells, bool header = false) const;
    /// Slot x and width of columns [first, first + span).
    std::pair<double, double> columnSpan(int first, int span) const;
    int rowsDrawn() const { return _rowsDrawn; }

private:
    void _drawRow(const QList<PagedCell> &cells, bool header, double height);
    void _ensureRoom(double height);
    void _closeFrame();

    PagedDocument &_doc;
    QList<PagedColumn> _columns;
    double _x = 0;
    double _width = 0;
    Paged::TextStyle _bodyStyle;
    Paged::TextStyle _headerStyle;
    QBrush _headerFill = Qt::NoBrush;
    std::function<QBrush(int)> _rowFill;
    QColor _gridColor = Qt::black;
    double _gridWidth = 0;
    Paged::BorderStyle _gridStyle = Paged::BorderStyle::Solid;
    std::optional<Paged::BoxStyle> _frame;
    Paged::Padding _padding;
    double _minRowHeight = 0;
    bool _repeatHeader = true;
    QList<PagedCell> _header;
    bool _hasHeader = false;
    int _rowsDrawn = 0;
    int _framePage = -1;
    double _frameTop = 0;
    double _frameBottom = 0;
    bool _finished = false;
};
