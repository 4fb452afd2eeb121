#pragma once

#include <QAbstractButton>
#include <QColor>

/// A card that acts as one button: the labels and icons laid out inside it
/// let the clicks through, Enter or Space presses it, and keyboard focus
/// shows as a primary outline. Its accessible name is what a reader says.
class TapCard final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapCard)

public:
    explicit TapCard(QWidget *parent = nullptr);
    ~TapCard() override;

    /// Fill, border colour and width; an invalid fill paints the theme's card colour.
    void setLook(const QColor &fill, const QColor &border, qreal borderWidth);
    void setRadius(qreal radius);

    /// The size of what is laid out inside.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    QColor _fill;
    QColor _border;
    qreal _borderWidth = 1;
    qreal _radius = 12;
};
