#pragma once

#include <QPixmap>

/// The application logo (":/app_logo.png") scaled to `size` logical pixels
/// with its corners cut at `radius` (size / 2 gives a circle, 0 none).
QPixmap appLogoPixmap(int size, qreal radius = 0, qreal devicePixelRatio = 0);
