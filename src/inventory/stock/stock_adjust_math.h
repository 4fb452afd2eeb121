#pragma once

#include <QString>

#include <optional>

/// The adjustment dialog's arithmetic, in 64 bits so that no typed number
/// can wrap: a signed quantity in tabs or strips turned into the batch's new
/// absolute quantity.
struct StockAdjustPlan {
    /// The refusal to show; empty when the plan holds.
    QString error;
    /// Tabs added (negative: removed).
    qint64 delta = 0;
    /// The batch's new quantity in tabs, 0 … kMaxStockTabs.
    qint64 target = 0;
};

/// 25 tabs at 10 per strip, "-2" in strips -> delta -20, target 5;
/// "-3" in strips -> "Cannot reduce below zero (current: 25 tabs)".
/// "", "-", "0" -> "Enter adjustment quantity (negative to reduce)".
StockAdjustPlan planStockAdjustment(const QString &qtyText, qint64 current, int unitsPerPack, bool inStrips);

/// An optional minus and at most 12 digits (no plus sign, no blanks inside).
std::optional<qint64> parseSignedTabs(const QString &text);
