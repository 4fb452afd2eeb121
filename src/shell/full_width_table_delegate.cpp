#include "full_width_table_delegate.h"

#include "painted_text.h"

#include <QAbstractItemModel>
#include <QPainter>

FullWidthTableDelegate::FullWidthTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

FullWidthTableDelegate::~FullWidthTableDelegate() = default;

void FullWidthTableDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect rect = option.rect;
    const QVariant text = index.data(Qt::DisplayRole);
    if (text.isValid()) {
        const QVariant fontData = index.data(Qt::FontRole);
        QFont font = fontData.isValid() ? fontData.value<QFont>() : option.font;
        if (_bold)
            font.setBold(true);
        const QVariant colorData = index.data(Qt::ForegroundRole);
        const QColor color = colorData.isValid() ? colorData.value<QColor>() : option.palette.color(QPalette::Text);
        const Qt::Alignment align
            = (_rightAligned.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QRect textRect = rect.adjusted(cellPadding, 0, -cellPadding, 0);
        const QFontMetrics fm(font);
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(textRect, int(align | Qt::TextSingleLine),
            PaintedText::elided(
                option.widget, fm, text.toString(), textRect.width(),
                _elided.contains(index.column()) && !index.data(Qt::ToolTipRole).toString().isEmpty()));
    }

    const QAbstractItemModel *model = index.model();
    const bool last = model && index.row() == model->rowCount(index.parent()) - 1;
    if (!last || _dividerAfterLast) {
        const int columns = model ? model->columnCount(index.parent()) : 1;
        const int left = rect.left() + (index.column() == 0 ? dividerIndent : 0);
        const int right = rect.right() - (index.column() == columns - 1 ? dividerIndent : 0);
        QColor divider = _dividerColor.isValid() ? _dividerColor : option.palette.color(QPalette::Text);
        if (!_dividerColor.isValid())
            divider.setAlphaF(0.12);
        painter->setPen(QPen(divider, 1));
        painter->drawLine(left, rect.bottom(), right, rect.bottom());
    }
    painter->restore();
}

QSize FullWidthTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Widths come from the column weights, never from the texts.
    return QSize(0, QStyledItemDelegate::sizeHint(option, index).height());
}
