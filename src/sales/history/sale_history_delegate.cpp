/*
 * Paints the bill rows and handles their clicks without real button widgets. `actionRect` is the
 * one source of the button places: painting, clicks and tooltips all ask it, so what is seen is
 * what is hit. The row's content comes from the model's roles, with `BusyRole` swapping the
 * buttons for the spinner; only the spinner's angle is kept here. The delegate carries out no
 * action itself, it emits `openRequested` or `actionRequested` with the row number.
 */
#include "sale_history_delegate.h"
#include "app_theme.h"

#include "painted_text.h"

#include "sale_history_model.h"

#include "material_icons.h"

#include <QAbstractItemView>
#include <QWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Button side, gap between the two buttons and inner margin of a cell, in pixels; `actionRect` and
// `sizeHint` both build on them and have to agree.
constexpr int kButton = 28;
constexpr int kGap = 4;
constexpr int kEdge = 8;

} // namespace

SaleHistoryDelegate::SaleHistoryDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

SaleHistoryDelegate::~SaleHistoryDelegate() = default;

// Measured from the right edge, so the buttons stay there when the column is wider than they need.
// In a cell 100 wide and 60 high at (0, 0), `right()` is 99: Print starts at 99 - 8 - 28 + 1 = 64
// and Download PDF at 64 - 4 - 28 = 32, both with their top at 16.
QRect SaleHistoryDelegate::actionRect(const QRect &cell, Action action)
{
    const int top = cell.top() + (cell.height() - kButton) / 2;
    // `right()` is the last pixel inside the cell, one less than left plus width; the + 1 makes up
    // for it.
    const int printLeft = cell.right() - kEdge - kButton + 1;
    const int left = action == Action::Print ? printLeft : printLeft - kGap - kButton;
    return QRect(left, top, kButton, kButton);
}

void SaleHistoryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Pairs with the `restore` at the end, so this cell's pen, font and antialiasing do not reach
    // the next one.
    painter->save();
    // The current bill: a teal band, stronger while the table has the focus,
    // with a bar at its left edge.
    const bool current = option.state & QStyle::State_Selected;
    const bool focused = option.widget && option.widget->hasFocus();
    if (current)
        painter->fillRect(option.rect, AppTheme::withAlpha(AppTheme::current().primary, focused ? 46 : 24));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, AppTheme::withAlpha(AppTheme::current().primary, 14));
    if (current && focused && index.column() == 0)
        painter->fillRect(
            QRect(option.rect.left(), option.rect.top(), 3, option.rect.height()), AppTheme::current().primary);

    switch (index.column()) {
    case SaleHistoryModel::InvoiceColumn:
        _paintInvoice(painter, option, index);
        break;
    case SaleHistoryModel::ActionsColumn:
        _paintActions(painter, option, index);
        break;
    default: {
        QStyleOptionViewItem plain(option);
        // The band is already drawn; with these states left in, the base class could paint its own
        // selection, hover or focus over it.
        plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected | QStyle::State_MouseOver);
        plain.rect = option.rect.adjusted(kEdge, 0, -kEdge, 0);
        QStyledItemDelegate::paint(painter, plain, index);
        break;
    }
    }

    // Each cell draws its own piece of the divider. Only the outer ends of the first and last
    // column are shortened by 12 pixels, so the pieces join up to one line across the row.
    const int rows = index.model()->rowCount(index.parent());
    if (index.row() < rows - 1) {
        painter->setPen(QPen(AppTheme::current().border, 1));
        const int y = option.rect.bottom();
        const int left = index.column() == 0 ? option.rect.left() + 12 : option.rect.left();
        const int right = index.column() == SaleHistoryModel::ColumnCount - 1 ? option.rect.right() - 12
                                                                              : option.rect.right();
        painter->drawLine(left, y, right, y);
    }
    painter->restore();
}

void SaleHistoryDelegate::_paintInvoice(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const bool cancelled = index.data(SaleHistoryModel::CancelledRole).toBool();
    const QRect area = option.rect.adjusted(12, 6, -kEdge, -6);
    // The number sits at the bottom of the upper half and the detail line at the top of the lower
    // one, so the two meet in the middle whatever the row's height.
    const int half = area.height() / 2;

    QFont number = option.font;
    number.setBold(true);
    number.setStrikeOut(cancelled);
    painter->setFont(number);
    painter->setPen(cancelled ? AppTheme::current().inactiveText : option.palette.color(QPalette::Text));
    const QRect top(area.left(), area.top(), area.width(), half);
    painter->drawText(top, Qt::AlignLeft | Qt::AlignBottom,
                      PaintedText::elided(option.widget, QFontMetrics(number), index.data().toString(), top.width()));

    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.85);
    painter->setFont(small);
    painter->setPen(AppTheme::current().mutedText);
    // Takes the odd pixel: an area 35 high splits into 17 and 18.
    const QRect bottom(area.left(), area.top() + half, area.width(), area.height() - half);
    painter->drawText(bottom, Qt::AlignLeft | Qt::AlignTop,
                      PaintedText::elided(option.widget, QFontMetrics(small), index.data(SaleHistoryModel::DetailLineRole).toString(), bottom.width()));
}

void SaleHistoryDelegate::_paintActions(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(SaleHistoryModel::BusyRole).toBool()) {
        // The spinner stands in the place of Print; the place of Download PDF stays empty
        // meanwhile.
        const QRect print = actionRect(option.rect, Action::Print);
        const QRectF ring = QRectF(print).adjusted(7, 7, -7, -7);
        painter->setPen(QPen(AppTheme::current().primary, 2, Qt::SolidLine, Qt::RoundCap));
        // `drawArc` counts in sixteenths of a degree, counter-clockwise from three o'clock. The
        // minus makes a growing angle turn clockwise, and a span of 270 leaves a quarter open. At
        // 90 degrees the arc starts at -1440, which is six o'clock.
        painter->drawArc(ring, -_spinnerAngle * 16, 270 * 16);
        return;
    }
    for (Action a : {Action::DownloadPdf, Action::Print}) {
        const QRect r = actionRect(option.rect, a);
        const char32_t glyph = a == Action::Print ? MaterialIcons::Glyph::print : MaterialIcons::Glyph::pictureAsPdf;
        MaterialIcons::paint(
            *painter, r, glyph, a == Action::Print ? AppTheme::current().primary : AppTheme::current().error, 20);
    }
}

QSize SaleHistoryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Room for the two lines of `_paintInvoice`, its margins of 6 above and below, and a little
    // air. A font 15 high gives 46, more than the 28 + 12 = 40 a button asks for; with a small
    // font the button decides.
    const int lines = QFontMetrics(option.font).height() * 2 + 16;
    s.setHeight(std::max({s.height(), lines, kButton + 12}));
    if (index.column() == SaleHistoryModel::ActionsColumn)
        s.setWidth(2 * kButton + kGap + 2 * kEdge);
    return s;
}

bool SaleHistoryDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The type check above is what makes this cast valid.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint pos = mouse->position().toPoint();
    if (index.column() == SaleHistoryModel::ActionsColumn) {
        // A busy bill shows a spinner where its buttons were: a click there does nothing.
        if (index.data(SaleHistoryModel::BusyRole).toBool()) {
            if (actionRect(option.rect, Action::Print).contains(pos)
                || actionRect(option.rect, Action::DownloadPdf).contains(pos))
                return true;
        } else {
            for (Action a : {Action::DownloadPdf, Action::Print}) {
                if (actionRect(option.rect, a).contains(pos)) {
                    emit actionRequested(index.row(), a);
                    return true;
                }
            }
        }
    }
    // Left clicks not taken above end here: those in the other columns, beside or between the
    // buttons and, for a busy bill, in the rest of the actions cell.
    emit openRequested(index.row());
    return true;
}

bool SaleHistoryDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // A busy bill has no buttons to name, so it is left to the base class.
    if (event->type() == QEvent::ToolTip && index.column() == SaleHistoryModel::ActionsColumn
        && !index.data(SaleHistoryModel::BusyRole).toBool()) {
        for (Action a : {Action::DownloadPdf, Action::Print}) {
            if (actionRect(option.rect, a).contains(event->pos())) {
                QToolTip::showText(event->globalPos(),
                                   a == Action::Print ? QStringLiteral("Print") : QStringLiteral("Download PDF"), view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
