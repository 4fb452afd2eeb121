/*
 * Arranges items from left to right and breaks to a new line when the next one would not fit. One
 * routine, _place(), does the line breaking for both measuring and positioning, so the height
 * reported for a width matches what setGeometry() then uses. The layout owns its items until
 * takeAt() hands them out.
 */
#include "wrap_row_layout.h"

#include <QWidget>

WrapRowLayout::WrapRowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
{
    setSpacing(spacing);
}

WrapRowLayout::~WrapRowLayout()
{
    // QLayout leaves its items to the subclass. takeAt(0) returns null once the list is empty,
    // which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapRowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

QLayoutItem *WrapRowLayout::itemAt(int index) const
{
    // Qt walks a layout until it gets null, so an index past the end must return null and not
    // assert.
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem *WrapRowLayout::takeAt(int index)
{
    // The caller owns the returned item. Later items move down by one index.
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int WrapRowLayout::heightForWidth(int width) const
{
    // A dry run at the given width: nothing is moved, and just the height counts.
    return _place(QRect(0, 0, width, 0), false);
}

void WrapRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _place(rect, true);
}

QSize WrapRowLayout::sizeHint() const
{
    // The hint is the smallest size; the real height comes from heightForWidth() once the width is
    // known.
    return minimumSize();
}

QSize WrapRowLayout::minimumSize() const
{
    QSize size;
    // Takes the largest width and the largest height separately, so that any single item fits on a
    // line of its own.
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int WrapRowLayout::_place(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const int gap = spacing();
    // Lines first, so each can be centred on its tallest item.
    QList<QList<QLayoutItem *>> lines(1);
    int x = area.x();
    for (QLayoutItem *item : _items) {
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        // The first item of a line never wraps, however wide it is, which avoids empty lines.
        // QRect::right() is one less than the edge, hence the + 1. With width 100, gap 10 and
        // three items 40 wide, the second ends at 90 and fits; the third would end at 140 and
        // starts a new line.
        if (x > area.x() && x + w > area.right() + 1) {
            lines.append(QList<QLayoutItem *>());
            x = area.x();
        }
        lines.last().append(item);
        x += w + gap;
    }
    int y = area.y();
    for (const QList<QLayoutItem *> &line : lines) {
        int height = 0;
        for (const QLayoutItem *item : line)
            height = std::max(height, item->sizeHint().height());
        if (apply) {
            int lx = area.x();
            for (QLayoutItem *item : line) {
                const QSize hint = item->sizeHint();
                // An item wider than the area is narrowed to it. Vertically, a 20 pixel item on a
                // 30 pixel line moves down by 5.
                const int w = std::min(hint.width(), area.width());
                item->setGeometry(QRect(lx, y + (height - hint.height()) / 2, w, hint.height()));
                lx += w + gap;
            }
        }
        y += height + gap;
    }
    // The loop adds a gap after the last line too, so one is taken off. Two lines of 20 with gap
    // 10 reach 60 and give 50 plus margins; with no visible items just the margins remain.
    return y - gap - area.y() + m.top() + m.bottom();
}
