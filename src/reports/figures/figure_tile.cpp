#include "figure_tile.h"

int figureTileColumns(int width, const QList<std::pair<int, int>> &breakpoints)
{
    for (const auto &[minWidth, columns] : breakpoints) {
        if (width >= minWidth)
            return columns;
    }
    return 1;
}
