/*
 * Draws slots as chips under date labels in one scrolling view, without a widget per chip. The
 * setters store their data and call _relayout, which computes _chips, _headers and the scroll
 * range in content coordinates; painting, hit tests and scrolling then read that one geometry.
 * _current is an index into _chips for the keyboard, apart from _selected, a set of slot ids.
 * Mouse and keys emit toggled but leave _selected alone, so a chip looks picked once the owner
 * passes the new ids to setSelection.
 */
#include "slot_board.h"

#include "app_theme.h"
#include "material_icons.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <limits>
#include <optional>

namespace
{

// Pixels shared by _relayout, which reserves the room, and paintEvent, which fills it; a size
// changed in one must match in the other.
constexpr int kMargin = 12;
constexpr int kChipHeight = 30;
constexpr int kChipGap = 8;
constexpr int kHeaderHeight = 26;
constexpr int kIconSize = 16;
constexpr int kChipPadding = 10;

QColor faded(QColor c, double alpha)
{
    c.setAlphaF(alpha);
    return c;
}

} // namespace

SlotBoard::SlotBoard(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(tr("Slots"));
    viewport()->setAutoFillBackground(false);
}

SlotBoard::~SlotBoard() = default;

void SlotBoard::setSlots(const QList<SlotModel> &list, const QDate &today)
{
    _groups = groupSlotsByDate(list);
    _today = today;
    // The index belongs to the old list, so no chip is current until a key or a click sets one.
    _current = -1;
    _relayout();
}

void SlotBoard::setSelection(bool active, const QList<int> &selectedIds)
{
    _selecting = active;
    _selected = QSet<int>(selectedIds.cbegin(), selectedIds.cend());
    // The check boxes change the chips' widths.
    _relayout();
}

void SlotBoard::setFooter(const QString &text)
{
    _footer = text;
    _relayout();
}

QStringList SlotBoard::groupLabels() const
{
    QStringList out;
    for (const SlotGroup &g : _groups)
        out.append(slotDateLabel(g.key, _today));
    return out;
}

// Scrolls first, then subtracts the new scroll value, so the rect fits what is on screen after the
// call. A caller must expect the view to move.
QRect SlotBoard::chipRect(int slotId)
{
    for (int i = 0; i < _chips.size(); ++i) {
        if (_chips.at(i).slot.slotId == slotId) {
            _ensureVisible(i);
            return _chips.at(i).rect.translated(0, -verticalScrollBar()->value());
        }
    }
    return {};
}

// Places everything from the top down. With one line of chips per group, the first header is at y
// 12, its chips at 12 + 26 + 6 = 44 and the next header at 44 + 30 + 16 = 90. Chip order follows
// the groups, so _current keeps its chip when just the width or the selection changes.
void SlotBoard::_relayout()
{
    _chips.clear();
    _headers.clear();
    const QFontMetrics fm(font());
    const int width = std::max(viewport()->width(), 120);
    int y = kMargin;
    for (const SlotGroup &g : _groups) {
        _headers.append(Header { slotDateLabel(g.key, _today), g.key, y });
        y += kHeaderHeight + 6;
        int x = kMargin;
        for (const SlotModel &s : g.slotList) {
            // A text 60 pixels wide gives 60 + 20 = 80. The replay icon and the check box add 20
            // each, so a chip with both is 120 wide. paintEvent draws the icons under the same two
            // conditions.
            int w = fm.horizontalAdvance(s.displayTime()) + 2 * kChipPadding;
            if (s.hasCancelledBooking && !s.isBooked)
                w += kIconSize + 4;
            if (_selecting && !s.isBooked)
                w += kIconSize + 4;
            // The first chip of a line is not wrapped, so one wider than the view stays there
            // instead of leaving an empty line.
            if (x > kMargin && x + w > width - kMargin) {
                x = kMargin;
                y += kChipHeight + kChipGap;
            }
            _chips.append(Chip { s, QRect(x, y, w, kChipHeight) });
            x += w + kChipGap;
        }
        y += kChipHeight + 16;
    }
    _footerY = y;
    if (!_footer.isEmpty())
        y += kHeaderHeight + kMargin;
    _contentHeight = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kChipHeight);
    // Content that fits gives a range of 0 to 0; content 500 high in a view of 300 scrolls from 0
    // to 200.
    verticalScrollBar()->setRange(0, std::max(0, _contentHeight - viewport()->height()));
    viewport()->update();
}

// Lines wrap by the viewport width, so a new size, or a scroll bar that comes or goes, needs a new
// layout.
void SlotBoard::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    _relayout();
}

void SlotBoard::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0, -verticalScrollBar()->value());
    const QPalette pal = palette();
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);

    for (const Header &h : _headers) {
        QFont bold = small;
        bold.setBold(true);
        const int labelWidth = QFontMetrics(bold).horizontalAdvance(h.label) + 16;
        const QRect label(kMargin, h.y, labelWidth, kHeaderHeight - 4);
        p.setPen(Qt::NoPen);
        p.setBrush(faded(AppTheme::current().primary, 0.12));
        p.drawRoundedRect(label, 6, 6);
        p.setFont(bold);
        p.setPen(AppTheme::current().primary);
        p.drawText(label, Qt::AlignCenter, h.label);
        p.setFont(small);
        p.setPen(AppTheme::current().mutedText);
        p.drawText(QRect(label.right() + 8, h.y, 200, kHeaderHeight - 4), Qt::AlignVCenter | Qt::AlignLeft, h.date);
    }

    p.setFont(font());
    for (int i = 0; i < _chips.size(); ++i) {
        const Chip &c = _chips.at(i);
        const SlotModel &s = c.slot;
        const bool selected = _selected.contains(s.slotId);
        QColor fill, border, text;
        qreal borderWidth = 1;
        // The order decides: a selected id looks selected whatever its slot's state, and a booked
        // slot with a cancelled booking looks booked.
        if (selected) {
            fill = faded(AppTheme::current().primary, 0.15);
            border = AppTheme::current().primary;
            text = AppTheme::current().primary;
            borderWidth = 2;
        } else if (s.isBooked) {
            fill = faded(AppTheme::current().error, 0.08);
            border = faded(AppTheme::current().error, 0.3);
            text = AppTheme::current().error;
        } else if (s.hasCancelledBooking) {
            fill = faded(AppTheme::current().mutedText, 0.08);
            border = faded(AppTheme::current().mutedText, 0.3);
            text = AppTheme::current().mutedText;
        } else {
            fill = faded(AppTheme::current().primaryPale, 0.10);
            border = faded(AppTheme::current().primaryPale, 0.3);
            text = AppTheme::current().primary;
        }
        // A stroke is centred on its path, so half the pen width is taken off each side to keep
        // the border inside the chip.
        const QRectF r = QRectF(c.rect).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
        p.setBrush(fill);
        p.setPen(QPen(border, borderWidth));
        p.drawRoundedRect(r, 8, 8);
        if (i == _current && hasFocus()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DashLine));
            p.drawRoundedRect(QRectF(c.rect).adjusted(-3, -3, 3, 3), 10, 10);
        }
        int x = c.rect.left() + kChipPadding;
        const int iconY = c.rect.top() + (kChipHeight - kIconSize) / 2;
        if (_selecting && !s.isBooked) {
            MaterialIcons::paint(p, QRectF(x, iconY, kIconSize, kIconSize),
                selected ? MaterialIcons::Glyph::checkBox : MaterialIcons::Glyph::checkBoxOutlineBlank,
                selected ? AppTheme::current().primary : AppTheme::current().mutedText, kIconSize);
            x += kIconSize + 4;
        }
        if (s.hasCancelledBooking && !s.isBooked) {
            MaterialIcons::paint(
                p, QRectF(x, iconY, kIconSize, kIconSize), MaterialIcons::Glyph::replay, text, kIconSize);
            x += kIconSize + 4;
        }
        QFont f = font();
        f.setStrikeOut(s.isBooked && !selected);
        p.setFont(f);
        p.setPen(text);
        p.drawText(
            QRect(x, c.rect.top(), c.rect.right() - x, kChipHeight), Qt::AlignVCenter | Qt::AlignLeft, s.displayTime());
    }

    if (!_footer.isEmpty()) {
        p.setFont(small);
        p.setPen(AppTheme::current().mutedText);
        p.drawText(QRect(0, _footerY, viewport()->width(), kHeaderHeight), Qt::AlignCenter, _footer);
    }
}

// Converts the viewport position to content coordinates. A point in a gap or on a header gives -1.
int SlotBoard::_chipAt(const QPoint &viewportPos) const
{
    const QPoint pos = viewportPos + QPoint(0, verticalScrollBar()->value());
    for (int i = 0; i < _chips.size(); ++i) {
        if (_chips.at(i).rect.contains(pos))
            return i;
    }
    return -1;
}

// Scrolls as little as needed, plus a margin of 12. In a view 200 high at scroll 0, a chip with
// its bottom at 329 sets 329 - 200 + 12 = 141. A chip fully in view changes nothing.
void SlotBoard::_ensureVisible(int chipIndex)
{
    const QRect r = _chips.at(chipIndex).rect;
    QScrollBar *bar = verticalScrollBar();
    if (r.top() < bar->value())
        bar->setValue(r.top() - kMargin);
    else if (r.bottom() > bar->value() + viewport()->height())
        bar->setValue(r.bottom() - viewport()->height() + kMargin);
}

void SlotBoard::mousePressEvent(QMouseEvent *event)
{
    const int i = _chipAt(event->position().toPoint());
    if (i < 0 || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A booked chip can become current too, so the arrow keys go on from it; the test below just
    // keeps it from toggling.
    _current = i;
    viewport()->update();
    const SlotModel &s = _chips.at(i).slot;
    if (_selecting && !s.isBooked)
        emit toggled(s.slotId);
}

void SlotBoard::keyPressEvent(QKeyEvent *event)
{
    if (_chips.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int last = int(_chips.size()) - 1;
    // Two passes: first the closest line top in the given direction, across date groups too, then
    // the chip in that line. From a middle at 100, candidates at 52 and 140 are 48 and 40 away, so
    // the second wins; on a tie the left one stays. Without a further line, `from` is returned.
    auto nearestInRow = [this](int from, int direction) {
        // The chip of the next line up or down whose middle is closest.
        const QRect origin = _chips.at(from).rect;
        std::optional<int> rowY;
        for (const Chip &c : _chips) {
            const int top = c.rect.top();
            if (direction > 0 ? top > origin.top() && (!rowY || top < *rowY)
                              : top < origin.top() && (!rowY || top > *rowY))
                rowY = top;
        }
        if (!rowY)
            return from;
        int best = from;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = 0; i < _chips.size(); ++i) {
            const QRect r = _chips.at(i).rect;
            const int distance = std::abs(r.center().x() - origin.center().x());
            if (r.top() == *rowY && distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    };
    int next = _current;
    switch (event->key()) {
    case Qt::Key_Right:
        // With no current chip yet, the first arrow press lands on chip 0, whichever arrow it is.
        next = _current < 0 ? 0 : std::min(_current + 1, last);
        break;
    case Qt::Key_Left:
        next = _current < 0 ? 0 : std::max(_current - 1, 0);
        break;
    case Qt::Key_Down:
        next = _current < 0 ? 0 : nearestInRow(_current, 1);
        break;
    case Qt::Key_Up:
        next = _current < 0 ? 0 : nearestInRow(_current, -1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Outside selection mode or on a booked chip the key goes to the base class, so a parent
        // widget can still use it.
        if (_current >= 0 && _selecting && !_chips.at(_current).slot.isBooked) {
            emit toggled(_chips.at(_current).slot.slotId);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    _current = next;
    _ensureVisible(next);
    viewport()->update();
}

// The dashed frame of the current chip depends on focus, so gaining or losing it needs a repaint.
void SlotBoard::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void SlotBoard::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
