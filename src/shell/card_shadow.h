#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>

class QPainter;
class QRectF;
class QWidget;

/// A soft shadow under a card, painted by the card's parent behind it as a
/// few stacked translucent rounded rectangles. Unlike a drop-shadow effect
/// it renders nothing off screen and blurs nothing, so a card costs the same
/// to show on the first frame as on any later one.
class CardShadow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardShadow)

public:
    /// Shadows `card` (which has a parent) with the given spread, downward
    /// offset and darkest colour, under corners of `radius`.
    CardShadow(QWidget *card, double spread, double offsetY, const QColor &color, double radius);
    ~CardShadow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _paintLayers(QPainter &painter, const QRectF &card) const;

    QPointer<QWidget> _card;
    double _spread;
    double _offsetY;
    QColor _color;
    double _radius;
    /// The shadow of a small card, drawn once at the parent's pixel ratio.
    QImage _tile;
};
