/*
 * Draws a cell's text on one line, cut to the column, and remembers the cut texts. Painting takes
 * text, font and colour from the model's roles, with the style option as fallback for the last
 * two, then asks _elided for the string that fits between the paddings. _elided keeps its results
 * in _cuts, one entry per font and width, mutable because painting is const.
 */
#include "full_width_table_delegate.h"

#include "painted_text.h"

#include <QAbstractItemModel>
#include <QPainter>

namespace
{

// Bounds on the remembered cut texts: a few fonts and widths per table, and
// about the rows of a few screens each.
constexpr size_t kMaxCuts = 16;
constexpr qsizetype kMaxTextsPerCut = 4096;

} // namespace

FullWidthTableDelegate::FullWidthTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

FullWidthTableDelegate::~FullWidthTableDelegate() = default;

QString FullWidthTableDelegate::_elided(const QString &text, const QFont &font, int width) const
{
    Cut *cut = nullptr;
    for (Cut &c : _cuts) {
        if (c.width == width && c.font == font) {
            cut = &c;
            break;
        }
    }
    if (!cut) {
        // A 17th pair of font and width empties the whole list. This comes before the push, so cut
        // points at the new entry and stays valid below.
        if (_cuts.size() >= kMaxCuts)
            _cuts.clear();
        _cuts.push_back(Cut { font, QFontMetrics(font), width, {} });
        cut = &_cuts.back();
    }
    auto it = cut->texts.constFind(text);
    if (it != cut->texts.constEnd())
        return *it;
    if (cut->texts.size() >= kMaxTextsPerCut)
        cut->texts.clear();
    const QString elided = cut->metrics.elidedText(text, Qt::ElideRight, width);
    cut->texts.insert(text, elided);
    return elided;
}

void FullWidthTableDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant text = index.data(Qt::DisplayRole);
    if (!text.isValid())
        return;
    const QVariant fontData = index.data(Qt::FontRole);
    QFont font = fontData.isValid() ? fontData.value<QFont>() : option.font;
    if (_bold)
        font.setBold(true);
    const QVariant colorData = index.data(Qt::ForegroundRole);
    const QColor color = colorData.isValid() ? colorData.value<QColor>() : option.palette.color(QPalette::Text);
    const Qt::Alignment align
        = (_rightAligned.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QRect textRect = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    // A 20 px column leaves 20 - 12 - 12 = -4, which is passed as 0.
    const QString shown = _elided(text.toString(), font, std::max(0, textRect.width()));
    if (shown.isEmpty())
        return;
    // Font and pen stay set on the painter for the next cell, so each cell compares before setting
    // its own.
    if (painter->font() != font)
        painter->setFont(font);
    if (painter->pen().color() != color || painter->pen().style() != Qt::SolidLine)
        painter->setPen(color);
    painter->drawText(textRect, int(align | Qt::TextSingleLine), shown);
    if (PaintedText::listening()) {
        const QString whole = text.toString();
        const bool declared = _elidedColumns.contains(index.column()) && !index.data(Qt::ToolTipRole).toString().isEmpty();
        // A needed width of 0 means the text was shown whole; only a cut text is measured here.
        PaintedText::report(option.widget, whole, shown == whole ? 0 : QFontMetrics(font).horizontalAdvance(whole),
            textRect.width(), declared);
    }
}

QSize FullWidthTableDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Widths come from the column weights, never from the texts.
    return QSize(0, QStyledItemDelegate::sizeHint(option, index).height());
}
