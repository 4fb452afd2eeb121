/*
 * Draws a faint ring with a stronger arc over it, turned by a timer. Each tick moves the angle and
 * asks for a repaint, and painting reads the angle, colour and stroke as they then stand. Show and
 * hide events start and stop the timer.
 */
#include "busy_spinner.h"

#include "app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

BusySpinner::BusySpinner(QWidget *parent)
    : QWidget(parent)
    , _color(AppTheme::brandPrimary())
{
    setAccessibleName(tr("Loading"));
    // Clicks pass through to the widget below, so a spinner leaves no dead spot on a button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(16);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms makes a full turn in 60 ticks, just under a second.
        _angle = (_angle + 6) % 360;
        update();
    });
    setFixedSize(sizeHint());
}

BusySpinner::~BusySpinner() = default;

BusySpinner *BusySpinner::inButton(QPushButton *button)
{
    // The button must not have a layout yet, as a widget holds only one.
    auto *inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new BusySpinner(button);
    spinner->setDiameter(16, 2);
    spinner->setColor(Qt::white);
    inside->addWidget(spinner, 0, Qt::AlignCenter);
    return spinner;
}

void BusySpinner::setColor(const QColor &color)
{
    _color = color;
    update();
}

void BusySpinner::setDiameter(int diameter, qreal stroke)
{
    _diameter = diameter;
    _stroke = stroke;
    // The size is fixed, so a new hint alone would not resize the widget.
    setFixedSize(sizeHint());
    update();
}

QSize BusySpinner::sizeHint() const
{
    return { _diameter, _diameter };
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the stroke would fall outside the widget. A stroke of
    // 2 in 16 pixels gives an inset of 1.5 and a ring 13 wide.
    const qreal inset = _stroke / 2.0 + 0.5;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QColor track = _color;
    track.setAlphaF(0.18);
    p.setPen(QPen(track, _stroke));
    p.drawEllipse(r);
    p.setPen(QPen(_color, _stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt's angles are in 1/16 degree, counter-clockwise; the arc turns clockwise.
    p.drawArc(r, -_angle * 16, 100 * 16);
}

void BusySpinner::showEvent(QShowEvent *)
{
    _timer.start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    _timer.stop();
}
