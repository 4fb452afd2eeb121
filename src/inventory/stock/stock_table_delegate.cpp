/*
 * Paints a stock cell in layers: its own background, the tint of the keyboard's row, the text by
 * the wrapped FullWidthTableDelegate, and last the glyphs of the actions column. paint and
 * actionAt each work out the glyph places from the same padding, size and gap, so a change in one
 * must be made in the other or clicks land on the wrong action.
 */
#include "stock_table_delegate.h"
#include "app_theme.h"

#include "full_width_table_delegate.h"
#include "material_icons.h"

#include <QPainter>
#include <QTableView>

StockTableDelegate::StockTableDelegate(
    QTableView *view, int actionsColumn, const QSet<int> &rightAligned, QList<Action> actions)
    : QStyledItemDelegate(view)
    , _view(view)
    , _actionsColumn(actionsColumn)
    , _actions(std::move(actions))
    , _cells(new FullWidthTableDelegate(this))
{
    _cells->setRightAligned(rightAligned);
}

int StockTableDelegate::actionAt(const QRect &cell, int x) const
{
    const int left = cell.left() + FullWidthTableDelegate::cellPadding;
    for (int i = 0; i < _actions.size(); ++i) {
        const int start = left + i * (actionSize + actionGap);
        // Each glyph also takes half the gap on either side, leaving no dead strip between
        // neighbours: with size 20 and gap 8, the first answers from left - 4 to left + 23 and the
        // second from left + 24.
        if (x >= start - actionGap / 2 && x < start + actionSize + actionGap / 2)
            return i;
    }
    return -1;
}

StockTableDelegate::~StockTableDelegate() = default;

void StockTableDelegate::setElidedColumns(const QSet<int> &columns)
{
    _cells->setElidedColumns(columns);
}

void StockTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QColor>() && background.value<QColor>().isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    // Only the row is compared, so every cell of the current row is tinted, not just the current
    // one.
    if (_view->hasFocus() && _view->currentIndex().row() == index.row()) {
        QColor tint = AppTheme::current().primary;
        tint.setAlphaF(0.10);
        painter->fillRect(option.rect, tint);
    }
    // After the fills, which would otherwise cover the text.
    _cells->paint(painter, option, index);
    if (index.column() == _actionsColumn) {
        for (int i = 0; i < _actions.size(); ++i) {
            const QRectF box(option.rect.left() + FullWidthTableDelegate::cellPadding + i * (actionSize + actionGap),
                option.rect.center().y() - actionSize / 2.0 + 0.5, actionSize, actionSize);
            const QColor color
                = _actions[i].color.isValid() ? _actions[i].color : option.palette.color(QPalette::PlaceholderText);
            // Drawn once per colour and scale, then copied: a glyph per row would lay out text each time.
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            // The scale is part of the key so that a screen with another pixel ratio gets its own
            // pixmap; the size is not, being constant.
            const QString key = QStringLiteral("%1/%2/%3").arg(uint(_actions[i].glyph)).arg(color.rgba()).arg(ratio);
            auto it = _glyphs.find(key);
            if (it == _glyphs.end())
                it = _glyphs.insert(key, MaterialIcons::pixmap(_actions[i].glyph, color, actionSize, ratio));
            painter->drawPixmap(box.topLeft(), *it);
        }
    }
}

QSize StockTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return _cells->sizeHint(option, index);
}
