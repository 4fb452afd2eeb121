#include "card_shadow.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace
{

constexpr int kLayers = 8;

} // namespace

CardShadow::CardShadow(QWidget *card, double spread, double offsetY, const QColor &color, double radius)
    : QObject(card)
    , _card(card)
    , _spread(spread)
    , _offsetY(offsetY)
    , _color(color)
    , _radius(radius)
{
    if (QWidget *parent = card->parentWidget())
        parent->installEventFilter(this);
    card->installEventFilter(this);
}

CardShadow::~CardShadow() = default;

bool CardShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (!_card)
        return false;
    QWidget *parent = _card->parentWidget();
    if (watched == _card) {
        // The shadow reaches past the card: the parent repaints that margin.
        if (parent
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
                || event->type() == QEvent::Hide))
            parent->update();
        return false;
    }
    if (watched == parent && event->type() == QEvent::Paint && _card->isVisible()) {
        // Drawn before the parent's own painting, over its background, so
        // the card and its children cover the middle of it.
        QPainter p(parent);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF card = QRectF(_card->geometry()).translated(0, _offsetY);
        // Each layer adds a little of the colour: the overlap deepens it
        // towards the card's edge, the soft fall-off of a blurred shadow.
        QColor layer = _color;
        layer.setAlphaF(_color.alphaF() / kLayers * 1.6);
        p.setBrush(layer);
        for (int i = 0; i < kLayers; ++i) {
            const double grow = _spread * (kLayers - i) / kLayers;
            const QRectF r = card.adjusted(-grow, -grow, grow, grow);
            p.drawRoundedRect(r, _radius + grow, _radius + grow);
        }
    }
    return false;
}
