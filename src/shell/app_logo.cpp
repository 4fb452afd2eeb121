#include "app_logo.h"

#include "app_assets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

QPixmap appLogoPixmap(int size, qreal radius, qreal devicePixelRatio)
{
    loadAppAssets();
    if (devicePixelRatio <= 0)
        devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    static const QPixmap source(QStringLiteral(":/app_logo.png"));
    QPixmap out(QSize(size, size) * devicePixelRatio);
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    if (source.isNull())
        return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, size, size);
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(target, radius, radius);
        p.setClipPath(clip);
    }
    p.drawPixmap(target, source, QRectF(source.rect()));
    return out;
}
