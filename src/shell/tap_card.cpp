/*
 * Paints a button as a rounded card whose content is the widgets laid out inside it. The layout
 * gives the size, paintEvent draws just the fill and outline, and childEvent turns the mouse off
 * for added widgets so that presses reach the card.
 */
#include "tap_card.h"

#include "app_theme.h"
#include "choice_accessible.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>

TapCard::TapCard(QWidget *parent)
    : QAbstractButton(parent)
{
    ChoiceAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TapCard::sizeHint() const
{
    return layout() ? layout()->totalSizeHint() : QAbstractButton::sizeHint();
}

QSize TapCard::minimumSizeHint() const
{
    return layout() ? layout()->totalMinimumSize() : QAbstractButton::minimumSizeHint();
}

TapCard::~TapCard() = default;

void TapCard::setLook(const QColor &fill, const QColor &border, qreal borderWidth)
{
    _fill = fill;
    _border = border;
    _borderWidth = borderWidth;
    update();
}

void TapCard::setRadius(qreal radius)
{
    _radius = radius;
    update();
}

void TapCard::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = _fill.isValid() ? _fill : c.card;
    // Also true while animateClick runs, so Enter shows the pressed shade too.
    if (isDown())
        fill = fill.darker(106);
    const bool focused = hasFocus();
    // Focus overrides the look that was set: a border of 1 is drawn as 2, one of 3 stays 3, both
    // in the primary colour.
    const qreal width = focused ? std::max<qreal>(_borderWidth, 2) : _borderWidth;
    const QColor border = focused ? c.primary : _border;
    // The pen is centred on its path, so moving in by half its width keeps the outline inside the
    // card: 2 wide moves in by 1.
    const qreal inset = border.isValid() ? width / 2 : 0;
    p.setPen(border.isValid() && width > 0 ? QPen(border, width) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), _radius, _radius);
}

void TapCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The click is emitted a moment later, after this handler has returned.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TapCard::childEvent(QChildEvent *event)
{
    // The card takes the clicks meant for what it shows.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget *>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QAbstractButton::childEvent(event);
}
