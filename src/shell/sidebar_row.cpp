/*
 * Paints one sidebar entry by hand and animates its background. Hover events and setSelected only
 * change a flag and hand over to _animateTint, which picks the opacity to move to. The animation
 * writes each step to _tint and asks for a repaint, and paintEvent draws from that shared state.
 */
#include "sidebar_row.h"

#include "painted_text.h"

#include "app_theme.h"
#include "material_icons.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

SidebarRow::SidebarRow(const SidebarItem &item, QWidget *parent)
    : QAbstractButton(parent)
    , _item(item)
{
    // paintEvent draws _item.label, not this text, so a later setText alone would not change what
    // is seen.
    setText(item.label);
    setAccessibleName(item.label);
    setCursor(Qt::PointingHandCursor);
    // A mouse click leaves the focus where it was; Tab brings it here.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    _animation.setDuration(200);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        _tint = v.toReal();
        update();
    });
}

SidebarRow::~SidebarRow() = default;

void SidebarRow::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    _animateTint();
    update();
}

QSize SidebarRow::sizeHint() const
{
    return { 188, 44 };
}

void SidebarRow::_animateTint()
{
    // Selection wins over hover: a selected row stays at 0.10 with the pointer on it.
    _target = _selected ? 0.10 : (_hovered ? 0.06 : 0.0);
    _animation.stop();
    // Starting from the tint drawn now avoids a jump: a pointer that leaves at 0.03 fades from
    // 0.03 to 0, not from 0.06.
    _animation.setStartValue(_tint);
    _animation.setEndValue(_target);
    if (isVisible())
        _animation.start();
    else
        _tint = _target;
}

void SidebarRow::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    _animateTint();
    QAbstractButton::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent *event)
{
    _hovered = false;
    _animateTint();
    QAbstractButton::leaveEvent(event);
}

void SidebarRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
    QAbstractButton::changeEvent(event);
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_tint > 0.001) {
        QColor bg = c.primary;
        bg.setAlphaF(_tint);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(path, bg);
    }
    const QColor fg = _selected ? c.primary : c.onSurfaceVariant;
    const int left = 14;
    const QRectF iconRect(left, (height() - 21) / 2.0, 21, 21);
    MaterialIcons::paint(p, iconRect, _selected ? _item.selectedIcon : _item.icon, fg, 21);

    const int dotSize = 7;
    const int right = width() - 14;
    const int textLeft = left + 21 + 12;
    // The label gives up room for the dot: in a row 188 wide it runs from 47 to 174, or to 159
    // when selected.
    const int textRight = _selected ? right - dotSize - 8 : right;
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(_selected ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(fg);
    // A very narrow row gets an empty text area, not a negative width.
    const QRect textRect(textLeft, 0, qMax(0, textRight - textLeft), height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
        PaintedText::elided(this, p.fontMetrics(), _item.label, textRect.width()));

    if (_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        p.drawEllipse(QRectF(right - dotSize, (height() - dotSize) / 2.0, dotSize, dotSize));
    }
    if (hasFocus()) {
        QColor ring = c.primary;
        ring.setAlphaF(0.5);
        p.setPen(QPen(ring, 1));
        p.setBrush(Qt::NoBrush);
        // The half pixel keeps the 1 px line whole and inside the row.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
}
