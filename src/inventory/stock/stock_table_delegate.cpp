#include "stock_table_delegate.h"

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
        if (x >= start - actionGap / 2 && x < start + actionSize + actionGap / 2)
            return i;
    }
    return -1;
}

StockTableDelegate::~StockTableDelegate() = default;

void StockTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QColor>() && background.value<QColor>().isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    if (_view->hasFocus() && _view->currentIndex().row() == index.row()) {
        QColor tint(0x0F, 0x9D, 0x7A);
        tint.setAlphaF(0.10);
        painter->fillRect(option.rect, tint);
    }
    _cells->paint(painter, option, index);
    if (index.column() == _actionsColumn) {
        for (int i = 0; i < _actions.size(); ++i) {
            const QRectF box(option.rect.left() + FullWidthTableDelegate::cellPadding + i * (actionSize + actionGap),
                option.rect.center().y() - actionSize / 2.0 + 0.5, actionSize, actionSize);
            const QColor color
                = _actions[i].color.isValid() ? _actions[i].color : option.palette.color(QPalette::PlaceholderText);
            MaterialIcons::paint(*painter, box, _actions[i].glyph, color, actionSize);
        }
    }
}

QSize StockTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return _cells->sizeHint(option, index);
}
