#include "card_shadow.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace
{

constexpr int kLayers = 8;
// The edges' part of the cut shadow: a few pixels, so that at a fractional
// device pixel ratio the stretched strip is still all edge.
constexpr int kMiddle = 4;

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

void CardShadow::_paintLayers(QPainter &p, const QRectF &cardRect) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF card = cardRect.translated(0, _offsetY);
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
        const QRect card = _card->geometry();
        const int outside = int(std::ceil(_spread + std::abs(_offsetY))) + 1;
        const int inside = int(std::ceil(_radius + _spread + std::abs(_offsetY))) + 1;
        if (card.width() < 2 * inside + kMiddle || card.height() < 2 * inside + kMiddle) {
            _paintLayers(p, QRectF(card));
            return false;
        }
        // The shadow of a small card, cut in nine: corners as drawn, edges
        // stretched along the card (the layers are uniform there), the
        // middle left out under the card. Filling each layer over the
        // whole card cost a login card's first frame about 5 ms.
        const qreal dpr = parent->devicePixelRatioF();
        if (_tile.isNull() || !qFuzzyCompare(_tile.devicePixelRatio(), dpr)) {
            const int side = 2 * (outside + inside) + kMiddle;
            _tile = QImage(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
            _tile.setDevicePixelRatio(dpr);
            _tile.fill(Qt::transparent);
            QPainter t(&_tile);
            _paintLayers(t, QRectF(outside, outside, 2 * inside + kMiddle, 2 * inside + kMiddle));
        }
        const int from[4] = { 0, outside + inside, outside + inside + kMiddle, 2 * (outside + inside) + kMiddle };
        const int toX[4] = { card.left() - outside, card.left() + inside, card.left() + card.width() - inside,
            card.left() + card.width() + outside };
        const int toY[4] = { card.top() - outside, card.top() + inside, card.top() + card.height() - inside,
            card.top() + card.height() + outside };
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 1 && column == 1)
                    continue;
                const QRectF target(QPointF(toX[column], toY[row]), QPointF(toX[column + 1], toY[row + 1]));
                const QRectF source(QPointF(from[column], from[row]) * dpr, QPointF(from[column + 1], from[row + 1]) * dpr);
                p.drawImage(target, _tile, source);
            }
        }
    }
    return false;
}
