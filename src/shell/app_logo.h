#pragma once

#include <QPixmap>

/// The application logo (":/app_logo.rgba": the pixels of assets/app_logo.png,
/// premultiplied RGBA, row after row) scaled to `size` logical pixels
/// with its corners cut at `radius` (size / 2 gives a circle, 0 none).
QPixmap appLogoPixmap(int size, qreal radius = 0, qreal devicePixelRatio = 0);
