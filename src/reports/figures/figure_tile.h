#pragma once

#include <QColor>
#include <QString>

/// One figure of a report's head: an icon in a tinted square, the value
/// large, the caption small and grey under it.
struct FigureTile {
    QString caption;
    QString value;
    char32_t glyph = 0;
    QColor color;
};
