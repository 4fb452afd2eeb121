/*
 * Draws a patient's row by hand, from the model's roles and the current theme. The painting works
 * inwards: the card and its border come first, then the avatar on the left and the mark on the
 * right, and the room left between those two bounds the name, the code badge and the subtitle. The
 * density is set at construction and read by both the size and the painting, so the two must be
 * changed together. Nothing is kept from one row to the next.
 */
#include "patient_row_delegate.h"

#include "painted_text.h"

#include "material_icons.h"
#include "patient_list_model.h"

#include "app_theme.h"
#include "initial_avatar.h"
#include "material_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

// Row heights include the space between cards: `paint` takes 3 pixels off the top and bottom of a
// 68 pixel row, which leaves a card 62 high, and 1 pixel off each end of a 44 pixel row, which
// leaves 42.
constexpr int kCardHeight = 68;
constexpr int kLineHeight = 44;
constexpr int kGap = 3;

} // namespace

PatientRowDelegate::PatientRowDelegate(QObject *parent, Density density)
    : QStyledItemDelegate(parent)
    , _density(density)
{
}

int PatientRowDelegate::rowHeight() const
{
    return _density == Density::line ? kLineHeight : kCardHeight;
}

PatientRowDelegate::~PatientRowDelegate() = default;

QSize PatientRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The list gives each card its full width.
    return QSize(1, rowHeight());
}

void PatientRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme::Colors &colors = AppTheme::current();
    const QColor primary = AppTheme::brandPrimary();
    const bool selected = index.data(PatientListModel::SelectedRole).toBool();
    // The view's keyboard focus is separate from the model's selected role, so a row can have
    // either, both or neither.
    const bool current = option.state & QStyle::State_HasFocus;

    // The view goes on to use the same painter for other rows, so the pen, brush, font and render
    // hint set below are undone by the `restore` at the end. An early return in between would have
    // to restore too.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool line = _density == Density::line;
    const QRectF card = QRectF(option.rect).adjusted(2, line ? 1 : kGap, -2, line ? -1 : -kGap);
    QColor fill = colors.card;
    if (selected) {
        QColor tint = primary;
        tint.setAlphaF(0.08);
        // The tint over the card colour, so a dark theme keeps its card.
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(card, 10, 10);
        // The opaque card is already down; the bordered rectangle below now lays the 8% tint over
        // it.
        fill = tint;
    }
    // Selection wins over focus: a focused row gets the lighter edge only while it is not the
    // selected one.
    QPen border(selected ? primary : (current ? primary.lighter(140) : AppTheme::current().border));
    border.setWidthF(selected ? 1.5 : 1.0);
    painter->setPen(border);
    painter->setBrush(fill);
    // A pen straddles its path, so the half pixel inset puts a 1 pixel border wholly inside the
    // card and on whole pixels.
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    // Avatar
    const qreal avatarSize = line ? 26 : 40;
    const QRectF avatar(card.left() + (line ? 8 : 12), card.center().y() - avatarSize / 2, avatarSize, avatarSize);
    QFont letterFont = option.font;
    letterFont.setPixelSize(line ? 12 : 17);
    InitialAvatar::paint(*painter, avatar, index.data(PatientListModel::InitialRole).toString(), letterFont);

    // Chevron, or on one line the row's own "Select" (a click or Enter anywhere on the row chooses it).
    QRectF chevron(card.right() - 32, card.center().y() - 10, 20, 20);
    if (line) {
        QFont actionFont = option.font;
        actionFont.setBold(true);
        actionFont.setPixelSize(12);
        const QString action = QStringLiteral("Select");
        const qreal actionWidth = QFontMetrics(actionFont).horizontalAdvance(action);
        // The measured word replaces the chevron's rectangle and ends 10 pixels before the card's
        // edge. The text limit below is taken from this rectangle, so a wider word shortens the
        // name by itself.
        chevron = QRectF(card.right() - 10 - actionWidth, card.top(), actionWidth, card.height());
        painter->setFont(actionFont);
        painter->setPen(primary);
        painter->drawText(chevron, Qt::AlignCenter, action);
    } else {
        MaterialIcons::paint(*painter, chevron, MaterialIcons::Glyph::chevronRight, colors.faintText, 20);
    }

    // Counted from the card's left edge, the text starts at 12 + 40 + 12 = 64 pixels on a card and
    // at 8 + 26 + 8 = 42 on a line.
    const qreal textLeft = avatar.right() + (line ? 8 : 12);
    const qreal textRight = chevron.left() - 8;
    const QColor onSurface = colors.onSurface.isValid() ? colors.onSurface : option.palette.color(QPalette::Text);

    // Name and code
    QFont nameFont = option.font;
    nameFont.setBold(true);
    nameFont.setPixelSize(14);
    const QFontMetrics nameMetrics(nameFont);
    const QString code = index.data(PatientListModel::CodeRole).toString();
    QFont codeFont = option.font;
    codeFont.setPixelSize(11);
    codeFont.setBold(true);
    const QFontMetrics codeMetrics(codeFont);
    // The 12 pixels are the badge's padding, 6 on each side of the code. Without a code the width
    // is 0 and the name gets all the room.
    const qreal codeWidth = code.isEmpty() ? 0 : codeMetrics.horizontalAdvance(code) + 12;
    const qreal nameTop = line ? card.top() + 4 : card.top() + 13;
    // The badge's room and its 6 pixel gap are taken off before the name is elided, so a long name
    // gives way to the code. With 300 pixels of room and a badge of 50, the name gets 244. The
    // lower bound of 0 keeps a very narrow row from a negative width.
    const qreal nameWidthAvail = std::max<qreal>(0, textRight - textLeft - (codeWidth > 0 ? codeWidth + 6 : 0));
    const QString name
        = PaintedText::elided(option.widget, nameMetrics, index.data(Qt::DisplayRole).toString(), int(nameWidthAvail));
    painter->setFont(nameFont);
    painter->setPen(onSurface);
    const QRectF nameRect(textLeft, nameTop, nameWidthAvail, nameMetrics.height());
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!code.isEmpty()) {
        // Measured from the name as elided, not from the room it was allowed, so the badge follows
        // a short name closely.
        const qreal codeLeft = textLeft + nameMetrics.horizontalAdvance(name) + 6;
        // The badge shrinks to what is left before the right-hand mark, down to nothing, instead
        // of running into it.
        const QRectF badge(codeLeft, nameTop + (nameMetrics.height() - codeMetrics.height() - 2) / 2.0,
            std::min(codeWidth, std::max<qreal>(0, textRight - codeLeft)), codeMetrics.height() + 2);
        QColor badgeFill = primary;
        badgeFill.setAlphaF(0.12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(badgeFill);
        painter->drawRoundedRect(badge, 6, 6);
        painter->setFont(codeFont);
        painter->setPen(primary);
        // Eliding allows for 8 pixels of padding where the full badge has 12, so a code that fits
        // is not cut by rounding.
        painter->drawText(badge, Qt::AlignCenter, PaintedText::elided(option.widget, codeMetrics, code, int(badge.width()) - 8));
    }

    // Mobile and bookings under the name, with the row's whole width: a
    // compact row stacks them tighter, never cuts them.
    QFont subFont = option.font;
    subFont.setPixelSize(line ? 11 : 12);
    const QFontMetrics subMetrics(subFont);
    painter->setFont(subFont);
    painter->setPen(colors.mutedText.isValid() ? colors.mutedText : option.palette.color(QPalette::PlaceholderText));
    const qreal subLeft = textLeft;
    // Placed from the name's rectangle, so it moves down with a taller name font; the row height
    // is fixed and does not follow.
    const qreal subTop = nameRect.bottom() + (line ? 1 : 4);
    const QRectF subRect(subLeft, subTop, std::max<qreal>(0, textRight - subLeft), subMetrics.height());
    painter->drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter,
        PaintedText::elided(option.widget, subMetrics, index.data(PatientListModel::SubtitleRole).toString(), int(subRect.width())));
    painter->restore();
}
