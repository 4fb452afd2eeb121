/*
 * Paints one booking as a card and tells which part of the card a point falls on. areas() derives
 * the card, the status control and the two buttons from the row rectangle alone, and both paint()
 * and hitAt() start from it, so a change of layout there moves picture and click target together.
 * Texts are measured before they are drawn: the name, contact and schedule lines are shortened to
 * fit, while the money line drops its fee instead. Nothing is kept between calls; selection and
 * busy state are read from the model for each row.
 */
#include "booking_row_delegate.h"
#include "app_theme.h"

#include "painted_text.h"

#include "booking_list_model.h"
#include "booking_row_text.h"
#include "booking_share.h"
#include "booking_status.h"
#include "booking_status_look.h"
#include "material_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

QColor withAlpha(QColor c, double alpha)
{
    // The colour is a copy, and the alpha replaces the one it had rather than scaling it; 0 is
    // clear, 1 opaque.
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

BookingRowDelegate::BookingRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

BookingRowDelegate::~BookingRowDelegate() = default;

BookingRowDelegate::Areas BookingRowDelegate::areas(const QRect &rowRect)
{
    Areas a;
    a.card = rowRect.adjusted(8, 4, -8, -4);
    // The status control hangs from the top right corner and the buttons from the bottom right,
    // their right edges in line. For a row 400 wide at x 0 the card spans 8 to 391, the status
    // control 239 to 378, the WhatsApp button 353 to 378 and the call button 321 to 346. Offsets
    // count from right() and bottom(), which in a QRect are the last pixels inside.
    a.status = QRect(a.card.right() - 12 - 140, a.card.top() + 10, 140, 26);
    a.whatsApp = QRect(a.card.right() - 12 - 26, a.card.bottom() - 10 - 26, 26, 26);
    a.call = a.whatsApp.translated(-32, 0);
    return a;
}

BookingRowDelegate::Hit BookingRowDelegate::hitAt(const QRect &rowRect, const BookingModel &booking, const QPoint &pos)
{
    const Areas a = areas(rowRect);
    if (a.call.contains(pos))
        return Hit::call;
    if (a.whatsApp.contains(pos))
        return Hit::whatsApp;
    // A booking with no next status shows a badge there instead, and a press on it counts as a
    // press on the card.
    if (a.status.contains(pos) && !BookingStatus::nextStatuses(booking.status).isEmpty())
        return Hit::status;
    return Hit::row;
}

QSize BookingRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height must not depend on the booking, as the list view lays its rows out with uniform
    // sizes.
    return QSize(option.rect.width(), kRowHeight);
}

void BookingRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Needs the model itself: behind a proxy model the cast fails and the row stays blank.
    const auto *model = qobject_cast<const BookingListModel *>(index.model());
    if (!model)
        return;
    const BookingModel &b = model->booking(index.row());
    const bool selected = index.data(BookingListModel::SelectedRole).toBool();
    const bool busy = index.data(BookingListModel::BusyRole).toBool();
    const bool focused = option.state & QStyle::State_HasFocus;
    const Areas a = areas(option.rect);
    const QColor statusColor = BookingStatus::color(b.status);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Half a pixel in, a one-pixel outline falls on whole pixels and stays sharp under
    // antialiasing.
    card.addRoundedRect(QRectF(a.card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p->fillPath(card, AppTheme::current().card);
    if (selected) {
        p->setPen(QPen(AppTheme::current().primary, 2));
        p->drawPath(card);
        // The clip cuts the 4 pixel bar to the card's rounded corners; the inner restore drops it
        // again before the rest is painted.
        p->save();
        p->setClipPath(card);
        p->fillRect(QRect(a.card.left(), a.card.top(), 4, a.card.height()), AppTheme::current().primary);
        p->restore();
    } else {
        p->setPen(QPen(
            focused ? withAlpha(AppTheme::current().primary, 0.7) : withAlpha(AppTheme::current().border, 0.6), 1));
        p->drawPath(card);
    }

    // Status icon on its tinted circle.
    const QRect circle(a.card.left() + 14, a.card.top() + 12, 36, 36);
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(statusColor, 0.12));
    p->drawEllipse(circle);
    MaterialIcons::paint(*p, circle, BookingStatus::glyph(b.status), statusColor, 20);

    const int left = circle.right() + 12;
    const int textRight = a.status.left() - 8;
    QFont base = option.font;
    base.setPixelSize(13);
    QFont bold = base;
    bold.setBold(true);
    bold.setPixelSize(14);
    QFont small = base;
    small.setPixelSize(12);

    // Patient, with the QR tag for bookings made through the code.
    p->setFont(bold);
    p->setPen(AppTheme::current().strongText);
    const QFontMetrics boldMetrics(bold);
    QRect nameRect(left, a.card.top() + 10, textRight - left, 20);
    int nameWidth = boldMetrics.horizontalAdvance(b.patientName);
    // The tag takes 44 pixels from the name: a gap of 6 and 38 for itself. In a row 400 wide the
    // name has 162, or 118 beside a tag.
    const int tagWidth = b.isQrBooking() ? 44 : 0;
    const QString name = PaintedText::elided(option.widget, boldMetrics, b.patientName, nameRect.width() - tagWidth);
    p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (b.isQrBooking()) {
        // The tag follows the name as drawn. With those 118 pixels, a name 200 wide puts the tag
        // 124 after the left edge, ending where the name's space ends; a name 50 wide puts it at
        // 56.
        nameWidth = std::min(nameWidth, nameRect.width() - tagWidth);
        const QRect tag(left + nameWidth + 6, nameRect.top() + 2, 38, 16);
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(AppTheme::current().primary, 0.12));
        p->drawRoundedRect(tag, 4, 4);
        MaterialIcons::paint(*p, QRect(tag.left() + 2, tag.top() + 1, 14, 14), MaterialIcons::Glyph::qrCode,
            AppTheme::current().primary, 12);
        QFont tagFont = small;
        tagFont.setPixelSize(10);
        tagFont.setBold(true);
        p->setFont(tagFont);
        p->setPen(AppTheme::current().primary);
        p->drawText(tag.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QR"));
    }

    p->setFont(base);
    p->setPen(AppTheme::current().mutedText);
    const QFontMetrics baseMetrics(base);
    const QRect contactRect(left, a.card.top() + 36, a.card.right() - 12 - left, 18);
    p->drawText(contactRect, Qt::AlignLeft | Qt::AlignVCenter,
        PaintedText::elided(option.widget, baseMetrics, BookingRowText::contactLine(b), contactRect.width()));

    const QRect scheduleRect(left, a.card.top() + 55, a.card.right() - 12 - left, 18);
    p->setFont(small);
    p->drawText(scheduleRect, Qt::AlignLeft | Qt::AlignVCenter,
        PaintedText::elided(option.widget, QFontMetrics(small), BookingRowText::scheduleLine(b), scheduleRect.width()));

    // Money line; the state in green when clear, red and bold when owed.
    // Every amount whole: on a narrow list (a scroll bar beside it) the line
    // starts under the status circle, and where even that is too narrow the
    // fee gives way, never the due.
    const BookingRowText::Money money = BookingRowText::money(b);
    QFont stateFont = small;
    stateFont.setBold(!money.clear);
    const QFontMetrics smallMetrics(small);
    // Measured in its own font, since the bold state of an owed amount is wider.
    const int stateWidth = QFontMetrics(stateFont).horizontalAdvance(money.state());
    QString prefix = money.prefix();
    QRect moneyRect(left, a.card.bottom() - 10 - 24, a.call.left() - 8 - left, 24);
    // In a row 400 wide the line has 244 pixels beside the circle. Moving only its left edge gives
    // it 291, and the right edge stays clear of the call button.
    if (smallMetrics.horizontalAdvance(prefix) + stateWidth > moneyRect.width())
        moneyRect.setLeft(circle.left());
    if (smallMetrics.horizontalAdvance(prefix) + stateWidth > moneyRect.width())
        prefix = money.paidPrefix();
    PaintedText::report(
        option.widget, prefix + money.state(), smallMetrics.horizontalAdvance(prefix) + stateWidth, moneyRect.width());
    // Drawn in the small font and muted colour still set from the schedule line. The prefix was
    // measured in that font, so another font set before this line would put the state in the wrong
    // place.
    p->drawText(moneyRect, Qt::AlignLeft | Qt::AlignVCenter, prefix);
    p->setFont(stateFont);
    p->setPen(money.clear ? AppTheme::current().success : AppTheme::current().error);
    p->drawText(moneyRect.adjusted(smallMetrics.horizontalAdvance(prefix), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        money.state());

    MaterialIcons::paint(*p, a.call, MaterialIcons::Glyph::phone, AppTheme::current().primary, 19);
    // The insets turn 26 pixels into 19, the size asked of the pixmap, so it is not stretched.
    p->drawPixmap(a.whatsApp.adjusted(3, 3, -4, -4), whatsappPixmap(19));

    // Status control: a drop-down where a change is offered, else the badge.
    const bool offersChange = !BookingStatus::nextStatuses(b.status).isEmpty();
    QFont statusFont = small;
    statusFont.setBold(true);
    p->setFont(statusFont);
    if (offersChange) {
        const QColor c = busy ? withAlpha(statusColor, 0.45) : statusColor;
        p->setPen(QPen(c, 1));
        p->setBrush(withAlpha(statusColor, 0.08));
        p->drawRoundedRect(QRectF(a.status).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p->setPen(c);
        // The 24 pixels on the right are kept for the arrow, which leaves the label 106 of the
        // 140.
        p->drawText(a.status.adjusted(10, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter, BookingStatus::label(b.status));
        MaterialIcons::paint(
            *p, QRect(a.status.right() - 22, a.status.top() + 3, 20, 20), MaterialIcons::Glyph::arrowDropDown, c, 20);
    } else {
        QFont badgeFont = small;
        badgeFont.setPixelSize(11);
        badgeFont.setBold(true);
        p->setFont(badgeFont);
        const QString text = b.status.toUpper();
        // Ten pixels of padding on either side; the badge grows leftwards from the control's right
        // edge, so short and long words end in line.
        const int w = QFontMetrics(badgeFont).horizontalAdvance(text) + 20;
        const QRect badge(a.status.right() - w, a.status.top() + 2, w, 22);
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(statusColor, 0.12));
        p->drawRoundedRect(badge, 11, 11);
        p->setPen(statusColor);
        p->drawText(badge, Qt::AlignCenter, text);
    }
    p->restore();
}
