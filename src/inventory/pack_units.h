#pragma once

#include <QJsonValue>
#include <QString>

/// The most tabs a strip may hold; a larger number is a volume or a typo.
inline constexpr int kMaxUnitsPerPack = 1000;

/// Tabs per strip from a stored batch's "units_per_pack" (or
/// "purchase_units_per_pack"): an integer 1..1000, else 1.
///   10 -> 10, "10" -> 10, " +10 " -> 10, 0 -> 1, 1001 -> 1, "10.5" -> 1, absent -> 1
int unitsPerPackFrom(const QJsonValue &value);

/// Tabs per strip from a printed pack text: the last run of digits when it
/// lies in 1..1000, else 1.
///   "1x15" -> 15, "10 x 10" -> 10, "3x100ml" -> 100, "1500" -> 1, "Syrup" -> 1
int parseUnitsFromPack(const QString &pack);

/// True when the pack text names a liquid, a cream or an injection sold
/// whole, whose digits are a volume or a weight and never tabs per strip:
///   "100ml", "200 ML", "Inj 2ml vial", "drops", "50gm", "grams" -> true; "50gms", "10x10" -> false
bool isLiquidPack(const QString &pack);

/// 25 at 10 -> "25 (2s+5)", 20 at 10 -> "20 (2 strips)", 5 at 1 -> "5".
QString formatStockShort(int tabs, int unitsPerPack);

/// 25 at 10 -> "25 tabs (2 strips + 5 tabs)", 20 at 10 -> "20 tabs (2 strips)", 12 at 1 -> "12 pcs".
QString formatStockLong(int tabs, int unitsPerPack);
