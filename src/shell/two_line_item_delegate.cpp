/*
 * Paints a view item as a title with an optional smaller subtitle under it, and reserves the row
 * height for both. The style first draws the item without its text, then the two lines are drawn
 * by hand into the text area the style reports. paint and sizeHint each work out the line heights
 * from the same two fonts, so a change to the layout in one has to be matched in the other.
 */
#include "two_line_item_delegate.h"

#include "painted_text.h"

#include "app_theme.h"

#include <QApplication>
#include <QPainter>

TwoLineItemDelegate::TwoLineItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

TwoLineItemDelegate::~TwoLineItemDelegate() = default;

QFont TwoLineItemDelegate::subtitleFont(const QFont &font)
{
    QFont f = font;
    // A 10 pt title gives an 8.5 pt subtitle.
    f.setPointSizeF(font.pointSizeF() * 0.85);
    return f;
}

void TwoLineItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QString title = opt.text;
    // The title is kept aside above and emptied here, or the style would draw it a second time in
    // its own position.
    opt.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);

    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(2, 2, -2, -2);
    const QString subtitle = index.data(SubtitleRole).toString();
    const QFontMetrics titleMetrics(option.font);
    const QFont subFont = subtitleFont(option.font);
    const QFontMetrics subMetrics(subFont);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect titleRect(text.left(), text.top(), text.width(), titleMetrics.height());
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        PaintedText::elided(option.widget, titleMetrics, title, titleRect.width()));
    if (!subtitle.isEmpty()) {
        painter->setFont(subFont);
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : AppTheme::current().mutedText);
        // bottom() is top + height - 1, so adding 1 starts the subtitle directly under the title:
        // top 2 and height 16 give bottom 17 and a subtitle from 18.
        const QRect subRect(text.left(), titleRect.bottom() + 1, text.width(), subMetrics.height());
        painter->drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, subMetrics, subtitle, subRect.width()));
    }
    painter->restore();
}

QSize TwoLineItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    int h = QFontMetrics(option.font).height() + 6;
    if (!index.data(SubtitleRole).toString().isEmpty())
        h += QFontMetrics(subtitleFont(option.font)).height() + 1;
    // The base hint wins when it is taller, for example because of an icon. With line heights of
    // 16 and 14 the texts ask for 16 + 6 + 14 + 1 = 37 pixels, which covers the 2-pixel inset
    // paint takes at top and bottom.
    s.setHeight(std::max(s.height(), h));
    return s;
}
