/*
 * Places items on wrapped lines and answers Qt's size questions with the same arithmetic.
 * `_arrange` walks the visible items line by line and returns the height they take;
 * `heightForWidth` runs it without moving anything, and `setGeometry` runs it to place the items.
 * Both get item sizes from `_fitted`, so for the same width the height promised is the height
 * used. The trailing count decides where the right-hand group begins.
 */
#include "flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items: `takeAt(0)` hands them over one by one and gives null once the
    // list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return _items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return _arrange(QRect(0, 0, width, 0).marginsRemoved(m), false) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Room for the widest and the tallest single item, not for a row of them: narrower layouts
    // wrap instead.
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect.marginsRemoved(contentsMargins()), true);
}

QSize FlowLayout::_fitted(QLayoutItem *item, const QRect &rect)
{
    // An item wider than the line gets the line (a label there cuts or wraps its text).
    QSize hint = item->sizeHint();
    if (hint.width() > rect.width() && rect.width() > 0) {
        hint.setWidth(std::max(item->minimumSize().width(), rect.width()));
        if (item->hasHeightForWidth())
            hint.setHeight(item->heightForWidth(hint.width()));
    }
    return hint;
}

int FlowLayout::_arrange(const QRect &rect, bool apply) const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : _items)
        if (!(item->widget() && item->widget()->isHidden()))
            shown.append(item);
    // A trailing count above the number of shown items makes them all trailing: 3 with 2 shown
    // starts the group at index 0.
    const int firstTrailing = std::max(0, int(shown.size()) - _trailing);
    int groupWidth = 0;
    for (int i = firstTrailing; i < shown.size(); ++i)
        groupWidth += _fitted(shown[i], rect).width() + (i > firstTrailing ? _gap : 0);
    int y = rect.y();
    int start = 0;
    while (start < shown.size()) {
        // One line: as many items as fit, at least one.
        int end = start;
        int x = rect.x();
        int lineHeight = 0;
        while (end < shown.size()) {
            const QSize hint = _fitted(shown[end], rect);
            // `QRect::right()` is x + width - 1, so from x 0 with a width of 300 an item may end
            // exactly at 300.
            if (end > start && x + hint.width() > rect.right() + 1)
                break;
            // The group joins the others' line whole, or starts a line of its own.
            if (end > start && end == firstTrailing && x + groupWidth > rect.right() + 1)
                break;
            x += hint.width() + _gap;
            lineHeight = std::max(lineHeight, hint.height());
            ++end;
        }
        if (apply) {
            // The group's part of this line moves right by the room left over.
            const int shift = end > firstTrailing ? std::max(0, rect.right() + 1 - (x - _gap)) : 0;
            x = rect.x();
            for (int i = start; i < end; ++i) {
                const QSize hint = _fitted(shown[i], rect);
                // With a width of 300, a gap of 10 and items of 100, 80 and 80, the line takes
                // 280; if the last two are trailing, both move right by 20.
                const int left = i >= firstTrailing ? x + shift : x;
                shown[i]->setGeometry(QRect(QPoint(left, y + (lineHeight - hint.height()) / 2), hint));
                x += hint.width() + _gap;
            }
        }
        y += lineHeight + _gap;
        start = end;
    }
    // Takes off the gap added after the last line.
    return shown.isEmpty() ? 0 : y - _gap - rect.y();
}
