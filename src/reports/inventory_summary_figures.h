#pragma once

#include <QString>

namespace InventorySummaryFigures
{

/// (retail − cost) ÷ cost as a percentage with one decimal; "0.0%" without a cost.
///   (1000, 1250) -> "25.0%", (1000, 965) -> "-3.5%", (0, 500) -> "0.0%"
QString marginText(double stockValue, double retailValue);

} // namespace InventorySummaryFigures
