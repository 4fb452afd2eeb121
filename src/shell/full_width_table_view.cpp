/*
 * Paints the table through QTableView, then draws a thin band at the bottom of each visible row in
 * the repainted area. The setters only store a value and ask the viewport for a repaint, so the
 * drawing stays in paintEvent.
 */
#include "full_width_table_view.h"

#include <QPaintEvent>
#include <QPainter>

FullWidthTableView::FullWidthTableView(QWidget *parent)
    : QTableView(parent)
{
}

FullWidthTableView::~FullWidthTableView() = default;

void FullWidthTableView::setDividerAfterLast(bool on)
{
    if (on == _dividerAfterLast)
        return;
    _dividerAfterLast = on;
    viewport()->update();
}

void FullWidthTableView::setDividerColor(const QColor &color)
{
    _dividerColor = color;
    viewport()->update();
}

void FullWidthTableView::setDrawsDividers(bool on)
{
    _drawDividers = on;
    viewport()->update();
}

void FullWidthTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const QAbstractItemModel *m = model();
    const int rows = m ? m->rowCount(rootIndex()) : 0;
    if (!_drawDividers || rows == 0)
        return;
    const QRect area = event->rect();
    int first = rowAt(area.top());
    int last = rowAt(area.bottom());
    if (first < 0)
        first = 0;
    // rowAt gives -1 below the last row. With 3 rows of 40 pixels and an area down to y = 199,
    // last becomes 2, then 1 when the last divider is off.
    if (last < 0)
        last = rows - 1;
    if (!_dividerAfterLast && last == rows - 1)
        --last;
    if (first > last)
        return;
    QColor color = _dividerColor;
    if (!color.isValid()) {
        color = palette().color(QPalette::Text);
        color.setAlphaF(0.12);
    }
    const int left = dividerIndent;
    const int width = viewport()->width() - 2 * dividerIndent;
    if (width <= 0)
        return;
    QPainter p(viewport());
    for (int r = first; r <= last; ++r) {
        if (isRowHidden(r))
            continue;
        // The band lies on the row's own last pixel line: a row at 0, 40 high, gets it at 39.
        const int bottom = rowViewportPosition(r) + rowHeight(r) - 1;
        p.fillRect(QRect(left, bottom, width, 1), color);
    }
}
