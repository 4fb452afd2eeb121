#include "insight_donut.h"

#include "app_theme.h"

namespace InsightDonut
{

QColor channelColor(int index, int count)
{
    return AppTheme::chartColor(AppTheme::current(), index, count);
}

QList<Arc> arcs(const QList<double> &fractions)
{
    QList<Arc> out;
    double start = -90;
    for (int i = 0; i < fractions.size(); ++i) {
        const double sweep = fractions.at(i) * 360.0;
        if (sweep > 0)
            out.append({ start, sweep, channelColor(i, int(fractions.size())) });
        start += sweep;
    }
    return out;
}

} // namespace InsightDonut
