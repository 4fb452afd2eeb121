/*
 * Draws the title bar button that reports the state of an update and opens the update dialog on a
 * click. It stores no update state: showsRing and showsDot read the provider afresh, for the
 * tooltip in _refresh and for the drawing in paintEvent. The changed signal leads to _refresh,
 * which also schedules the repaint that moves the ring.
 */
#include "update_indicator.h"

#include "app_theme.h"
#include "material_icons.h"
#include "update_dialog.h"
#include "update_provider.h"

#include <QPainter>
#include <QPainterPath>

UpdateIndicator::UpdateIndicator(UpdateProvider &provider, QWidget *parent)
    : QAbstractButton(parent)
    , _provider(provider)
{
    setObjectName(QStringLiteral("updateIndicator"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Reached with the Tab key but not by a click, so clicking it leaves the focus where the clerk
    // was working.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { UpdateDialog::showFor(this, _provider); });
    connect(&_provider, &UpdateProvider::changed, this, &UpdateIndicator::_refresh);
    _refresh();
}

UpdateIndicator::~UpdateIndicator() = default;

bool UpdateIndicator::showsRing() const
{
    return _provider.status() == UpdateStatus::downloading;
}

bool UpdateIndicator::showsDot() const
{
    const UpdateStatus s = _provider.status();
    return s == UpdateStatus::available || s == UpdateStatus::downloading || s == UpdateStatus::downloaded;
}

void UpdateIndicator::_refresh()
{
    // info is tested as well because the version is read from it; without it the general tip is
    // used.
    const QString tip = showsDot() && _provider.info()
        ? QStringLiteral("Update available (v%1)").arg(_provider.info()->latestVersion)
        : QStringLiteral("Check for updates");
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

void UpdateIndicator::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &c = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
        p.setPen(Qt::NoPen);
        QColor hover = c.onTitleBar;
        hover.setAlphaF(hasFocus() ? 0.16 : 0.08);
        p.setBrush(hover);
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }
    // A 22-pixel square in the middle of the 40-pixel button: (40 - 22) / 2 = 9.
    const QRectF centre(QPointF(9, 9), QSizeF(22, 22));
    if (showsRing()) {
        const double fraction = qBound(0.0, _provider.progress(), 1.0);
        QColor track = c.primary;
        track.setAlphaF(0.25);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(track, 3));
        // The 3-pixel pen is centred on the path, so moving in by half of it keeps the ring within
        // the square.
        p.drawEllipse(centre.adjusted(1.5, 1.5, -1.5, -1.5));
        p.setPen(QPen(c.primary, 3, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. 90 * 16
        // starts at the top and the minus sign turns it clockwise: a fraction of 0.25 gives -1440,
        // a quarter turn.
        p.drawArc(centre.adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, -int(fraction * 360 * 16));
    } else {
        MaterialIcons::paint(p, centre, MaterialIcons::Glyph::systemUpdate, c.onTitleBar, 22);
    }
    // Drawn last so that it lies over the ring, since a download shows both.
    if (showsDot()) {
        // 10 pixels with a 1.5-pixel white rim, on the top right corner of the glyph.
        const QRectF dot(QPointF(centre.right() - 6, centre.top() - 4), QSizeF(10, 10));
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(c.error);
        p.drawEllipse(dot);
    }
}
