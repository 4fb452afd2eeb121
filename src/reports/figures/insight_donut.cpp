/*
 * Lays the shares end to end around the ring, each arc starting where the previous share's sweep
 * ended.
 */
#include "insight_donut.h"

namespace InsightDonut
{

QList<Arc> arcs(const QList<double> &fractions)
{
    QList<Arc> out;
    double start = -90;
    for (int i = 0; i < fractions.size(); ++i) {
        const double sweep = fractions.at(i) * 360.0;
        if (sweep > 0)
            out.append({ start, sweep, i });
        start += sweep;
    }
    return out;
}

} // namespace InsightDonut
