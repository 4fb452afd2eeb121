/*
 * Serves square renderings of the logo to Qt and keeps each one in a hash keyed by its side, so
 * painting and later requests for that side reuse it. A clone starts with the pictures already
 * drawn.
 */
#include "app_icon_engine.h"

#include "app_logo.h"

#include <QPainter>

#include <algorithm>

namespace
{

const QList<int> kSizes = { 16, 24, 32, 48, 64, 128, 256 };

} // namespace

QIcon AppIconEngine::icon()
{
    return QIcon(new AppIconEngine);
}

QSize AppIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int side = std::min(size.width(), size.height());
    return QSize(side, side);
}

QList<QSize> AppIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (int s : kSizes)
        sizes << QSize(s, s);
    return sizes;
}

QPixmap AppIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    // The shorter side decides: 48 by 32 gives 32. An empty size is raised to 1, so the logo is
    // not asked for at side 0.
    const int side = std::max(1, std::min(size.width(), size.height()));
    auto found = _drawn.constFind(side);
    if (found != _drawn.constEnd())
        return *found;
    // The ratio is passed as 1.0 because the default 0 would pick the application's own.
    const QPixmap drawn = appLogoPixmap(side, side * 0.22, 1.0);
    _drawn.insert(side, drawn);
    return drawn;
}

void AppIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const QPixmap p = pixmap(rect.size(), mode, state);
    const QSize s = p.size();
    painter->drawPixmap(
        QRect(rect.topLeft() + QPoint((rect.width() - s.width()) / 2, (rect.height() - s.height()) / 2), s), p);
}

QIconEngine *AppIconEngine::clone() const
{
    return new AppIconEngine(*this);
}

QString AppIconEngine::key() const
{
    return QStringLiteral("AppIconEngine");
}
