#pragma once

#include "report_tone.h"

#include <QList>
#include <QString>

#include <utility>

/// One figure of a report's head: an icon in a tinted square, the value
/// large in the tone's colour, the caption small and grey under it.
struct FigureTile {
    QString caption;
    QString value;
    char32_t glyph = 0;
    ReportTone tone = ReportTone::primary;
};

/// An amount as every report tile shows it: in the money text of its table's
/// footer and printout, to the paisa, so a tile and the total under it read
/// alike: "₹5,900.00", "₹553,846.85".
QString tileMoney(double rupees);

/// The columns of tiles a grid `width` px wide holds: those of the first
/// breakpoint (least width, columns) it reaches, else 1.
///   {{800, 3}, {500, 2}}: 800 -> 3, 799 -> 2, 499 -> 1
int figureTileColumns(int width, const QList<std::pair<int, int>> &breakpoints);
