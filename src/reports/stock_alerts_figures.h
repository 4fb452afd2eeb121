#pragma once

#include <QString>

namespace StockAlertsFigures
{

/// Strips and loose tablets of a batch with a pack size, plain tablets
/// otherwise; a quantity below 0 (stock sold ahead of a purchase entry) is
/// the plain number, as no split of it reads sensibly.
///   (25, 10) -> "2 st + 5 tab", (20, 10) -> "2 st + 0 tab", (7, 1) -> "7", (-5, 10) -> "-5"
QString qtyLabel(int qty, int unitsPerPack);

} // namespace StockAlertsFigures
