/*
 * Picks tile columns from breakpoints, which must run widest first because the first match wins,
 * and formats tile amounts.
 */
#include "figure_tile.h"

#include "formats.h"

int figureTileColumns(int width, const QList<std::pair<int, int>> &breakpoints)
{
    for (const auto &[minWidth, columns] : breakpoints) {
        if (width >= minWidth)
            return columns;
    }
    return 1;
}

QString tileMoney(double rupees)
{
    return fmtMoneyPaise(rupees);
}
