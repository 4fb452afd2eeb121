/*
 * Splits a quantity into whole packs and a remainder, using integer division and modulo.
 */
#include "stock_alerts_figures.h"

namespace StockAlertsFigures
{

QString qtyLabel(int qty, int unitsPerPack)
{
    if (unitsPerPack < 2 || qty < 0)
        return QString::number(qty);
    return QStringLiteral("%1 st + %2 tab").arg(qty / unitsPerPack).arg(qty % unitsPerPack);
}

} // namespace StockAlertsFigures
