/*
 * Paints the card and the avatar, then works inward from the right edge: chevron, chip if there
 * are bookings, and the title and detail line in the width that remains. Everything shown comes
 * through the model's roles. The selected card is the one whose doctor id equals the id set on the
 * delegate, not the one the view has selected. Setting that id requests no repaint, so the change
 * appears when the row is next painted.
 */
#include "doctor_row_delegate.h"

#include "painted_text.h"

#include "app_theme.h"
#include "doctor_list_model.h"
#include "initial_avatar.h"
#include "material_icons.h"

#include <QPainter>

namespace
{

} // namespace

DoctorRowDelegate::DoctorRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

DoctorRowDelegate::~DoctorRowDelegate() = default;

QSize DoctorRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The card is inset by 4 above and below, so a row of 72 holds a card of 64 and neighbouring
    // cards stand 8 apart.
    return QSize(option.rect.width(), 72);
}

void DoctorRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme::Colors &colors = AppTheme::current();
    const bool selected = index.data(DoctorListModel::DoctorIdRole).toInt() == _selectedId;
    // Focus and selection are separate: the dashed frame follows the keyboard and may be on
    // another row than the tinted card.
    const bool current = option.state & QStyle::State_HasFocus;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(8, 4, -8, -4);
    QColor tint = AppTheme::current().primary;
    tint.setAlphaF(0.08);
    p->setBrush(selected ? tint : colors.card);
    p->setPen(selected ? QPen(AppTheme::current().primary, 1.5) : QPen(AppTheme::current().border, 1));
    p->drawRoundedRect(card, 10, 10);
    if (current) {
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DashLine));
        p->drawRoundedRect(card.adjusted(2, 2, -2, -2), 8, 8);
    }

    const QString title = index.data(Qt::DisplayRole).toString();
    const QString name = index.data(DoctorListModel::NameRole).toString();
    const QRectF avatar(card.left() + 12, card.center().y() - 20, 40, 40);
    InitialAvatar::paint(*p, avatar, name.isEmpty() ? QStringLiteral("D") : name.left(1).toUpper(), option.font);
    QFont bold = option.font;
    bold.setBold(true);

    const int today = index.data(DoctorListModel::TodayRole).toInt();
    const qreal right = card.right() - 12;
    const QRectF chevron(right - 20, card.center().y() - 10, 20, 20);
    MaterialIcons::paint(*p, chevron, MaterialIcons::Glyph::chevronRight, AppTheme::current().mutedText, 20);
    // textRight is the limit for the text and moves left as things are placed. With card.right()
    // at 400 the chevron starts at 368 and the limit is 360; a chip 66 wide then starts at 294 and
    // leaves 286.
    qreal textRight = chevron.left() - 8;
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    if (today >= 1) {
        const QString chipText = QStringLiteral("%1 today").arg(today);
        // The chip is as wide as its text plus 8 on each side. It is measured in the small font,
        // which must also be the one it is drawn in.
        const qreal w = QFontMetricsF(small).horizontalAdvance(chipText) + 16;
        const QRectF chip(textRight - w, card.center().y() - 11, w, 22);
        QColor chipFill = AppTheme::current().success;
        chipFill.setAlphaF(0.14);
        p->setPen(Qt::NoPen);
        p->setBrush(chipFill);
        p->drawRoundedRect(chip, 11, 11);
        p->setFont(small);
        p->setPen(AppTheme::current().success.darker(130));
        p->drawText(chip, Qt::AlignCenter, chipText);
        textRight = chip.left() - 8;
    }

    const qreal textLeft = avatar.right() + 12;
    const QFontMetricsF boldMetrics(bold);
    // Room for the dot, a gap of 6 and a diameter of 8, is taken off before the title is
    // shortened, so a long name cannot push the dot into the chip. In a very narrow row the width
    // stops at 0 instead of going negative.
    const qreal dotRoom = 14;
    const QString elidedTitle
        = PaintedText::elided(option.widget, boldMetrics, title, std::max<qreal>(0, textRight - textLeft - dotRoom));
    const QRectF titleRect(textLeft, card.top() + 12, textRight - textLeft, boldMetrics.height());
    p->setFont(bold);
    p->setPen(colors.onSurface);
    p->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, elidedTitle);
    // The dot follows the shortened title's real width, so it sits right behind the text and not
    // at the end of its rectangle.
    const qreal dotX = textLeft + boldMetrics.horizontalAdvance(elidedTitle) + 6;
    p->setPen(Qt::NoPen);
    p->setBrush(
        index.data(DoctorListModel::ActiveRole).toBool() ? AppTheme::current().success : AppTheme::current().mutedText);
    p->drawEllipse(QRectF(dotX, titleRect.center().y() - 4, 8, 8));

    const QString detail = index.data(DoctorListModel::DetailRole).toString();
    // The detail line has no dot and may use the full width up to textRight; when empty, nothing
    // is drawn and the title keeps its place.
    if (!detail.isEmpty()) {
        p->setFont(small);
        p->setPen(AppTheme::current().mutedText);
        const QFontMetricsF smallMetrics(small);
        p->drawText(QRectF(textLeft, titleRect.bottom() + 4, textRight - textLeft, smallMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            PaintedText::elided(option.widget, smallMetrics, detail, std::max<qreal>(0, textRight - textLeft)));
    }
    // Pairs with save() above, since the view's painter goes on to other rows and must not keep
    // this row's pen, brush and font.
    p->restore();
}
