/*
 * Places child items from left to right and starts a new line when the width runs out. _arrange
 * serves both measuring and placing: heightForWidth runs it without moving anything to learn the
 * height, and setGeometry runs it again to position the items, so both follow the same wrapping
 * rule.
 */
#include "chip_flow_layout.h"

#include <QWidget>

ChipFlowLayout::ChipFlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ChipFlowLayout::~ChipFlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ChipFlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

int ChipFlowLayout::count() const
{
    return int(_items.size());
}

QLayoutItem *ChipFlowLayout::itemAt(int index) const
{
    // Qt walks a layout by asking for items until it gets null, so an index past the end must give
    // null.
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem *ChipFlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

Qt::Orientations ChipFlowLayout::expandingDirections() const
{
    return {};
}

bool ChipFlowLayout::hasHeightForWidth() const
{
    return true;
}

int ChipFlowLayout::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), false);
}

QSize ChipFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ChipFlowLayout::sizeHint() const
{
    return minimumSize();
}

void ChipFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int ChipFlowLayout::_arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : _items) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        const int width = std::min(hint.width(), std::max(0, area.width()));
        // The first item on a line never wraps, and right() is one less than the true edge. In a
        // width of 200 with a gap of 8, chips of 90, 90 and 60 start at 0 and 98, and the third
        // wraps because 196 + 60 is over 200.
        if (x > area.x() && x + width > area.right() + 1) {
            x = area.x();
            y += lineHeight + _gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        x += width + _gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}
