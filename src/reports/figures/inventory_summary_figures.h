#pragma once

#include "data/inventory_report_data.h"

#include "export_table.h"
#include "figure_tile.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace InventorySummaryFigures
{

/// (retail − cost) ÷ cost as a percentage with one decimal; "0.0%" without a cost.
///   (1000, 1250) -> "25.0%", (1000, 965) -> "-3.5%", (0, 500) -> "0.0%"
QString marginText(double stockValue, double retailValue);

/// The eight figures in screen order.
QList<FigureTile> tiles(const InventorySummary &summary);
/// 4 columns from a panel 900 px wide, 3 from 600, 2 from 400, else 1, as
/// breakpoints of the tile grid inside the panel's padding.
QList<std::pair<int, int>> tileBreakpoints();

/// The eight figures "As of" the moment of the export; the panel's two
/// tables are not part of it.
ExportTable table(const InventorySummary &summary, const QDateTime &asOf);

} // namespace InventorySummaryFigures
