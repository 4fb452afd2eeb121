#pragma once

#include "inventory_report_data.h"

#include "export_table.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

namespace InventorySummaryFigures
{

/// (retail − cost) ÷ cost as a percentage with one decimal; "0.0%" without a cost.
///   (1000, 1250) -> "25.0%", (1000, 965) -> "-3.5%", (0, 500) -> "0.0%"
QString marginText(double stockValue, double retailValue);

struct Tile {
    QString label;
    QString value;
    char32_t glyph = 0;
    QColor color;
};
/// The eight figures in screen order.
QList<Tile> tiles(const InventorySummary &summary);
/// 4 from 900 px, 3 from 600, 2 from 400, else 1.
int tileColumns(int width);

/// The eight figures "As of" the moment of the export; the panel's two
/// tables are not part of it.
ExportTable table(const InventorySummary &summary, const QDateTime &asOf);

} // namespace InventorySummaryFigures
