#pragma once

#include "stock_batch.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

/// The rules the stock views share: filters, expiry readings, colours and
/// the texts of the stock list's cells. Pure functions of a batch and the
/// present moment.
namespace StockRules
{

/// The most tabs one batch may hold after an edit, an adjustment or a
/// count. Far above any shelf, far below where the arithmetic could wrap.
inline constexpr qint64 kMaxStockTabs = 10'000'000;

enum class Filter { all, low, out, expiring };

/// Ten strips' worth of tabs: 10 × tabs per strip.
int lowLimit(int unitsPerPack);
/// 0 < qty < low limit. Nothing in stock is "out", not low.
bool isLow(int qty, int unitsPerPack);
bool isOut(int qty);

/// The moment an expiry text names: an ISO date or date and time
/// ("2025-03-07", "2025-03-07 10:30:00", "2025-03-07T10:30"), eight digits
/// ("20250307"), or a date in its first ten characters. A date without a
/// time is local midnight. None for "", "null" and unreadable texts.
std::optional<QDateTime> expiryMoment(const QString &text);
/// Whole days from `now` to `expiry`, the fraction dropped toward zero:
/// later today -> 0, 36 hours ago -> -1.
qint64 daysLeft(const QDateTime &expiry, const QDateTime &now);

/// The stock list's 90-day window, in seconds.
inline constexpr qint64 kExpiringWindowSecs = 90LL * 24 * 3600;
/// A readable expiry not after `now` plus `windowSecs` (expired included).
bool isExpiring(const StockBatch &batch, const QDateTime &now, qint64 windowSecs = kExpiringWindowSecs);
bool passes(const StockBatch &batch, Filter filter, const QDateTime &now);

/// "2025-03-07 00:00:00" -> "07/03/2025"; shorter than ten characters -> "—";
/// ten characters that do not split in three at "-" come back as they are.
QString listExpiryText(const QString &text);
/// The stored date as the batch lines of the adjustment and count dialogs
/// show it: "" or "null" -> "—", a short text whole, else its first ten characters.
QString batchLineExpiry(const QString &text);
/// "—" when the batch has no batch number.
QString batchOrDash(const StockBatch &batch);

/// Two decimals with digit groups of three: 1234.5 -> "₹1,234.50", 45 -> "₹45.00".
QString money(double amount);

/// Red when expired, amber within 90 days, `normal` beyond or when unknown.
QColor expiryColor(const std::optional<QDateTime> &expiry, const QDateTime &now, const QColor &normal);
/// Red at 0, amber below the low limit, green otherwise (also below zero).
QColor quantityColor(int qty, int unitsPerPack);

} // namespace StockRules
