/*
 * Writes the margin over stock cost as a percentage text, with 0 % for a cost of 0 or less.
 */
#include "inventory_summary_figures.h"

namespace InventorySummaryFigures
{

QString marginText(double stockValue, double retailValue)
{
    const double margin = stockValue > 0 ? (retailValue - stockValue) / stockValue * 100 : 0;
    return QString::number(margin, 'f', 1) + u'%';
}

} // namespace InventorySummaryFigures
