#include "percent_shares.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace PercentShares
{

QList<int> tenths(const QList<qint64> &parts)
{
    const qsizetype n = parts.size();
    QList<int> out(n, 0);
    QList<qint64> kept(n, 0);
    qint64 total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        kept[i] = std::max<qint64>(parts[i], 0);
        total += kept[i];
    }
    if (total <= 0)
        return out;
    // Parts times 1000 must stay inside 64 bits; shares of such sums lose nothing at a tenth.
    while (total > std::numeric_limits<qint64>::max() / 1000) {
        total = 0;
        for (qint64 &k : kept) {
            k /= 10;
            total += k;
        }
    }
    // Exact integer shares: floor first, then the largest remainders get the
    // tenths left over; equal remainders go to the earlier part.
    QList<qint64> remainder(n, 0);
    int given = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 scaled = kept[i] * 1000;
        out[i] = static_cast<int>(scaled / total);
        remainder[i] = scaled % total;
        given += out[i];
    }
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return remainder[a] > remainder[b]; });
    for (qsizetype k = 0; k < n && given < 1000; ++k, ++given)
        ++out[order[k]];
    return out;
}

QString text(int tenths)
{
    const int magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + QLatin1Char('.')
        + QString::number(magnitude % 10) + QLatin1Char('%');
}

} // namespace PercentShares
