#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace PercentShares
{

/// Each part's share of their sum in tenths of a percent, rounded by largest
/// remainder so the shares add up to exactly 1000 (100.0 %); a part of 0 or
/// less counts as nothing. No positive part at all gives all zeros.
///   {1, 1, 1} -> {334, 333, 333}; {600, 300, 100} -> {600, 300, 100}
QList<int> tenths(const QList<qint64> &parts);

/// 334 -> "33.4%".
QString text(int tenths);

} // namespace PercentShares
