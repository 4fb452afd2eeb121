/*
 * Draws a pill with a round knob from the checked state and focus that the button base class
 * keeps, at a fixed size of 44 by 24.
 */
#include "toggle_switch.h"

#include "app_theme.h"
#include "choice_accessible.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    ChoiceAccessible::install();
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

ToggleSwitch::~ToggleSwitch() = default;

QSize ToggleSwitch::sizeHint() const
{
    return { 44, 24 };
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const QColor off = c.mode == ThemeMode::dark ? QColor(0x55, 0x55, 0x55) : QColor(0xCB, 0xD5, 0xE1);
    p.setPen(hasFocus() ? QPen(c.primary.darker(130), 1.5) : Qt::NoPen);
    p.setBrush(isChecked() ? c.primary : off);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = height() - 4;
    // At a height of 24 the knob is 20 wide; it starts at 2 when off and at 44 - 20 - 2 = 22 when
    // on, leaving 2 pixels at the near edge either way.
    const qreal x = isChecked() ? width() - d - 2 : 2;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, 2, d, d));
}
