/*
 * Paints a clickable row by hand and finds the height it needs from its wrapped subtitle.
 * `_textWidth` gives the room left for the texts, `_subtitleHeight` wraps the subtitle into it,
 * and `heightForWidth` adds what goes beyond one line. `paintEvent` works out the same room from
 * its own coordinates, so the gaps and badge sizes in both places must change together. A click
 * does not select the card; its owner does that through `setSelected`.
 */
#include "report_list_card.h"
#include "app_theme.h"

#include "painted_text.h"

#include "material_icons.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{

} // namespace

ReportListCard::ReportListCard(const QString &title, const QString &subtitle, char32_t glyph, QWidget *parent)
    : QAbstractButton(parent)
    , _title(title)
    , _subtitle(subtitle)
    , _glyph(glyph)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(title);
    _updateAccessibleName();
}

ReportListCard::~ReportListCard() = default;

void ReportListCard::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

void ReportListCard::setBadge(int count)
{
    if (_badge == count)
        return;
    _badge = count;
    _updateAccessibleName();
    // The badge takes width from the texts, so the subtitle may now need another line and the
    // layout has to ask for the height again.
    updateGeometry();
    update();
}

void ReportListCard::_updateAccessibleName()
{
    // A card with a badge of 3 is announced as its title followed by ", 3"; below 1 the count is
    // left out, just as it is not painted.
    setAccessibleName(_badge >= 1 ? QStringLiteral("%1, %2").arg(_title).arg(_badge) : _title);
    setAccessibleDescription(_subtitle);
}

QSize ReportListCard::sizeHint() const
{
    return QSize(280, heightForWidth(280));
}

QFont ReportListCard::_titleFont() const
{
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    return f;
}

QFont ReportListCard::_subtitleFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    return f;
}

// Mirrors the positions in `paintEvent`: at 280 px wide, 280 - 2 - 60 - 36 leaves 182 px. A badge
// at its least width of 22 px, with its gap of 8, brings that down to 152.
double ReportListCard::_textWidth(double width) const
{
    // The frame, the icon square and its gaps on the left; the chevron on the right.
    double room = width - 2 - (12 + 36 + 12) - (10 + 26);
    if (_badge >= 1) {
        QFont badgeFont = font();
        badgeFont.setPixelSize(11);
        badgeFont.setBold(true);
        room -= std::max(22.0, QFontMetricsF(badgeFont).horizontalAdvance(QString::number(_badge)) + 12) + 8;
    }
    return std::max(0.0, room);
}

double ReportListCard::_subtitleHeight(double textWidth) const
{
    const QFontMetricsF sm(_subtitleFont());
    // The height of 1000 is only a generous bound; the width is what makes the text wrap.
    return sm.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWordWrap, _subtitle).height();
}

// 64 px already hold a one-line subtitle, so only the excess is added: 30 px of wrapped text with
// lines of 15 px gives 79. Rounding up keeps a fraction of a pixel from being cut.
int ReportListCard::heightForWidth(int width) const
{
    const double extra = std::max(0.0, _subtitleHeight(_textWidth(width)) - QFontMetricsF(_subtitleFont()).height());
    return 64 + int(std::ceil(extra));
}

void ReportListCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // Follows the window's focus chain, so the neighbour is the next widget in tab order, not
        // necessarily the one drawn above or below.
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    default:
        // Space is left to the base class, which presses the button and clicks on release.
        QAbstractButton::keyPressEvent(event);
    }
}

void ReportListCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is stroked half outside its path, so the 1 px inset keeps the 2 px line of a
    // selected card within the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath card;
    card.addRoundedRect(r, 12, 12);
    QColor fill = palette().color(QPalette::Base);
    if (_selected) {
        QColor tint = AppTheme::current().primary;
        tint.setAlphaF(0.08);
        // The tint is only 8 % opaque, so the base colour goes under it; otherwise the list's
        // background would show through.
        p.fillPath(card, fill);
        fill = tint;
    }
    p.fillPath(card, fill);
    p.setPen(QPen(
        _selected || hasFocus() ? AppTheme::current().primary : AppTheme::current().border, _selected ? 2.0 : 1.0));
    p.drawPath(card);

    const QColor iconColor = _selected ? AppTheme::current().primary : AppTheme::current().mutedText;
    const QRectF iconRect(r.left() + 12, r.center().y() - 18, 36, 36);
    QColor tint = iconColor;
    tint.setAlphaF(_selected ? 0.18 : 0.10);
    QPainterPath square;
    square.addRoundedRect(iconRect, 9, 9);
    p.fillPath(square, tint);
    MaterialIcons::paint(p, iconRect, _glyph, iconColor, 20);

    double right = r.right() - 10;
    MaterialIcons::paint(p, QRectF(right - 20, r.center().y() - 10, 20, 20), MaterialIcons::Glyph::chevronRight,
        AppTheme::current().mutedText, 20);
    // The chevron's 20 px and a gap of 6.
    right -= 26;
    if (_badge >= 1) {
        QFont badgeFont = font();
        badgeFont.setPixelSize(11);
        badgeFont.setBold(true);
        const QString text = QString::number(_badge);
        const double w = std::max(22.0, QFontMetricsF(badgeFont).horizontalAdvance(text) + 12);
        const QRectF badge(right - w, r.center().y() - 11, w, 22);
        QPainterPath pill;
        pill.addRoundedRect(badge, 11, 11);
        p.fillPath(pill, AppTheme::current().error);
        p.setFont(badgeFont);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, text);
        right = badge.left() - 8;
    }

    const double left = iconRect.right() + 12;
    const QFont titleFont = _titleFont();
    const QFont subFont = _subtitleFont();
    const QFontMetricsF tm(titleFont);
    const double width = right - left;
    // The subtitle wraps rather than being cut; the block stays centred.
    const double subHeight = _subtitleHeight(width);
    // Title, a gap of 2 and subtitle are centred as one block: at heights of 17 and 15 in a card
    // of 64 px, the block of 34 starts at 32 - 17 = 15.
    const double top = r.center().y() - (tm.height() + 2 + subHeight) / 2;
    p.setFont(titleFont);
    p.setPen(_selected ? AppTheme::current().primary : palette().color(QPalette::WindowText));
    p.drawText(QRectF(left, top, width, tm.height()), Qt::AlignLeft | Qt::AlignBottom,
        PaintedText::elided(this, tm, _title, width));
    p.setFont(subFont);
    p.setPen(AppTheme::current().mutedText);
    // If the layout gives less height than `heightForWidth` asked for, the subtitle's box ends at
    // the card's edge. The call below gets the needed and the available height, with 1 px of slack
    // for rounding.
    const QRectF subRect(left, top + tm.height() + 2, width, std::min(subHeight, r.bottom() - top - tm.height() - 2));
    PaintedText::report(this, _subtitle, int(std::ceil(subHeight)), int(std::ceil(subRect.height())) + 1);
    p.drawText(subRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, _subtitle);
}
