/*
 * Turns channel fractions into coloured ring arcs, laid end to end from the top.
 */
#include "insight_donut.h"

namespace InsightDonut
{

QColor channelColor(int index)
{
    static const QList<QColor> palette { QColor(0x0F9D7A), QColor(0x3BAFDA), QColor(0xF59E0B), QColor(0x10B981),
        QColor(0xEF4444), QColor(0x6B7280) };
    const int n = static_cast<int>(palette.size());
    // The second modulo brings a negative index into range: -1 gives 5, and 6 gives 0.
    return palette.at(((index % n) + n) % n);
}

QList<Arc> arcs(const QList<double> &fractions)
{
    QList<Arc> out;
    double start = -90;
    for (int i = 0; i < fractions.size(); ++i) {
        const double sweep = fractions.at(i) * 360.0;
        if (sweep > 0)
            out.append({ start, sweep, channelColor(i) });
        start += sweep;
    }
    return out;
}

} // namespace InsightDonut
