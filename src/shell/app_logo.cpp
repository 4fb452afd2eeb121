#include "app_logo.h"

#include "app_assets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResource>

namespace
{

constexpr int kLogoSide = 256;

// The logo's pixels as they are, not a PNG: the first picture an application
// decodes makes Qt look through every image format plugin installed, which
// costs the login form more than all its own widgets.
const QImage &logoSource()
{
    loadAppAssets();
    static const QByteArray pixels = QResource(QStringLiteral(":/app_logo.rgba")).uncompressedData();
    static const QImage image = pixels.size() == kLogoSide * kLogoSide * 4
        ? QImage(reinterpret_cast<const uchar *>(pixels.constData()), kLogoSide, kLogoSide, kLogoSide * 4,
            QImage::Format_RGBA8888_Premultiplied)
        : QImage();
    return image;
}

} // namespace

QPixmap appLogoPixmap(int size, qreal radius, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 0)
        devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QImage &source = logoSource();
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
    p.drawImage(target, source, QRectF(source.rect()));
    return out;
}
