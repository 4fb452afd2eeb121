#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

class QPushButton;

/// A turning arc that says "working". It only animates while shown.
class BusySpinner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusySpinner)

public:
    explicit BusySpinner(QWidget *parent = nullptr);
    ~BusySpinner() override;

    /// A small white spinner laid out at the middle of a filled `button`, for
    /// the button to show in place of its label while its work runs.
    static BusySpinner *inButton(QPushButton *button);

    void setColor(const QColor &color);
    QColor color() const { return _color; }
    /// Diameter and stroke in pixels.
    void setDiameter(int diameter, qreal stroke);
    bool isSpinning() const { return _timer.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer _timer;
    QColor _color;
    int _diameter = 36;
    qreal _stroke = 4;
    int _angle = 0;
};
