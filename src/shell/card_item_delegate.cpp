/*
 * Paints list entries as cards from the item's roles and reports their height. Measuring and
 * painting count rows through the same helpers and use the same line height, so a change to one
 * must be made in the other. Painting works inwards: the badge, the trailing icon and the side
 * column each take their space, and the title and muted lines are elided into what is left.
 * Nothing is kept per item; roles and theme colours are read again at each paint.
 */
#include "card_item_delegate.h"

#include "app_theme.h"
#include "material_icons.h"
#include "painted_text.h"

#include <QPainter>

#include <algorithm>

namespace
{

constexpr int kMargin = 12;
constexpr int kBadge = 36;
constexpr int kBadgeAlpha = 40;

QStringList linesOf(const QModelIndex &index)
{
    QStringList lines = index.data(CardItemDelegate::LinesRole).toStringList();
    // Dropped here so that the height and the painting agree: "A", "", "B" counts as two lines.
    lines.removeAll(QString());
    return lines;
}

QColor tone(const QModelIndex &index, int role, const QColor &fallback)
{
    // Looked up in the current theme at each call; a name that gives no valid colour falls back.
    const QColor c = AppTheme::role(AppTheme::current(), index.data(role).toString());
    return c.isValid() ? c : fallback;
}

QFont boldOf(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

QFont chipFont(const QFont &font)
{
    QFont small = boldOf(font);
    small.setPointSizeF(font.pointSizeF() * 0.8);
    return small;
}

// Counts the side column's parts that have text; an empty part takes no row, and the others close
// up.
int sideRows(const QModelIndex &index)
{
    int rows = 0;
    for (const int role :
        { CardItemDelegate::SideCaptionRole, CardItemDelegate::SideValueRole, CardItemDelegate::SideChipRole })
        rows += index.data(role).toString().isEmpty() ? 0 : 1;
    return rows;
}

} // namespace

CardItemDelegate::CardItemDelegate(Badge badge, char32_t trailingGlyph, QObject *parent)
    : QStyledItemDelegate(parent)
    , _badge(badge)
    , _trailingGlyph(trailingGlyph)
{
}

CardItemDelegate::~CardItemDelegate() = default;

QSize CardItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The 1 is the title. With a minimum of 1, two muted lines and a full side column this is
    // max(1, 3, 3), so 3 rows.
    const int rows = std::max({ _minimumLines, 1 + int(linesOf(index).size()), sideRows(index) });
    // The same line height as in paint. With a font height of 16, three rows take 54 pixels and
    // the card asks for 80; a single row is lower than the badge, so the badge's 36 counts and the
    // card asks for 62.
    const int line = option.fontMetrics.height() + 2;
    // The list gives each card its full width; a wider hint would make it scroll sideways.
    return QSize(1, std::max(rows * line, kBadge) + 26);
}

void CardItemDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme::Colors &colors = AppTheme::current();
    // The painter is shared with the view's other items, so pen, brush, font and hints are put
    // back at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect.adjusted(4, 3, -4, -3);
    const bool current = option.state & QStyle::State_Selected;
    p->setPen(current ? colors.primary : colors.border);
    p->setBrush(current ? colors.primaryTint : option.palette.base().color());
    p->drawRoundedRect(r, 8, 8);

    const QColor accent = tone(index, AccentToneRole, colors.primary);
    const QColor tint = AppTheme::withAlpha(accent, kBadgeAlpha);
    const QFont bold = boldOf(option.font);
    const QFont small = chipFont(option.font);
    const QFontMetrics fm(option.font), bfm(bold), sfm(small);
    const int line = fm.height() + 2;

    int textLeft = r.left() + kMargin;
    if (_badge != Badge::none) {
        const QRect badge(r.left() + kMargin, r.center().y() - kBadge / 2, kBadge, kBadge);
        p->setPen(Qt::NoPen);
        p->setBrush(tint);
        // Badge::icon matches neither case: its glyph gets no shape behind it but takes the same
        // space.
        if (_badge == Badge::circle)
            p->drawEllipse(badge);
        else if (_badge == Badge::square)
            p->drawRoundedRect(badge, 8, 8);
        const QString letter = index.data(BadgeTextRole).toString();
        // A letter wins over a glyph; with neither, the badge's space stays reserved, so titles
        // still line up.
        if (!letter.isEmpty()) {
            p->setFont(bold);
            p->setPen(accent);
            p->drawText(badge, Qt::AlignCenter, letter);
        } else if (const char32_t glyph = char32_t(index.data(BadgeGlyphRole).toUInt())) {
            MaterialIcons::paint(*p, QRectF(badge.adjusted(7, 7, -7, -7)), glyph, accent, 22);
        }
        textLeft = badge.right() + kMargin;
    }

    int rightEdge = r.right() - kMargin;
    if (_trailingGlyph) {
        const QRect trailing(r.right() - trailingWidth, r.top(), trailingWidth, r.height());
        MaterialIcons::paint(*p, QRectF(trailing.center().x() - 10, trailing.center().y() - 10, 20, 20), _trailingGlyph,
            colors.mutedText, 20);
        rightEdge = trailing.left();
    }

    const QString caption = index.data(SideCaptionRole).toString();
    const QString value = index.data(SideValueRole).toString();
    const QString chip = index.data(SideChipRole).toString().toUpper();
    // The margin belongs to the second branch only: with no side text the width is 0 and the title
    // gets the space. The chip is measured in its own font and upper case, with its padding of 12,
    // just as it is drawn. Widths of 40, 60 and 30 + 12 give 60 + 12 = 72.
    const int sideWidth = sideRows(index) == 0 ? 0
                                               : std::max({ fm.horizontalAdvance(caption), bfm.horizontalAdvance(value),
                                                     chip.isEmpty() ? 0 : sfm.horizontalAdvance(chip) + 12 })
            + kMargin;
    const QRect side(rightEdge - sideWidth, r.top(), sideWidth, r.height());
    const int rows = sideRows(index);
    // Centres the rows as a block: three rows of 18 start 27 pixels above the middle. Each part
    // drawn moves y down one row.
    int y = r.center().y() - rows * line / 2;
    if (!caption.isEmpty()) {
        p->setFont(option.font);
        p->setPen(colors.mutedText);
        PaintedText::drawWhole(
            *p, option.widget, QRect(side.left(), y, side.width(), line), Qt::AlignRight | Qt::AlignVCenter, caption);
        y += line;
    }
    if (!value.isEmpty()) {
        p->setFont(bold);
        p->setPen(tone(index, SideValueToneRole, option.palette.text().color()));
        PaintedText::drawWhole(
            *p, option.widget, QRect(side.left(), y, side.width(), line), Qt::AlignRight | Qt::AlignVCenter, value);
        y += line;
    }
    if (!chip.isEmpty()) {
        const int w = sfm.horizontalAdvance(chip) + 12;
        const int h = sfm.height() + 4;
        // QRect's right() is the last pixel inside, hence the + 1: with side.right() at 199 and a
        // width of 42 the chip runs from 158 to 199.
        const QRect chipRect(side.right() - w + 1, y + (line - h) / 2, w, h);
        p->setPen(Qt::NoPen);
        p->setBrush(tint);
        p->drawRoundedRect(chipRect, 6, 6);
        p->setFont(small);
        p->setPen(accent);
        p->drawText(chipRect, Qt::AlignCenter, chip);
    }

    const QStringList lines = linesOf(index);
    // The gap of 8 is taken only when there is a side column to keep clear of.
    const int width = side.left() - (sideWidth ? 8 : 0) - textLeft;
    // The title and its lines are centred by their own count, so they need not start level with
    // the side column.
    y = r.center().y() - int(1 + lines.size()) * line / 2;
    p->setFont(bold);
    p->setPen(option.palette.text().color());
    p->drawText(QRect(textLeft, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
        PaintedText::elided(option.widget, bfm, index.data(TitleRole).toString(), width));
    p->setFont(option.font);
    p->setPen(colors.mutedText);
    for (const QString &text : lines) {
        // Moved before drawing, as the title already fills the first row.
        y += line;
        p->drawText(QRect(textLeft, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, fm, text, width));
    }
    p->restore();
}
