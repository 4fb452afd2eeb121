#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// One line as the save summary adds it up.
struct BillLine {
    double discount = 0; // percent
    int freeQty = 0; // strips, never priced
    double gst = 0; // percent
    int qty = 0; // strips bought
    double rate = 0; // per strip
};

struct BillTotals {
    double taxable = 0;
    double discount = 0;
    double gst = 0;
    double total = 0;

    bool operator==(const BillTotals &) const = default;
};

/// Unrounded sums: qty 10, rate 100, discount 10, gst 12 -> (900, 100, 108, 1008).
BillTotals billTotals(const QList<BillLine> &lines);

/// "10+1" -> (10, 1), " 10 + 1 " -> (10, 1); "10+", "10x1", "10+1+1" -> none.
/// Runs too long for an integer give none.
std::optional<std::pair<int, int>> parseScheme(const QString &text);

/// The one reader of expiry texts.
///   "2028-07-31" -> 31 Jul 2028; "2025-03-07 00:00:00" and "2025-03-07T10:00:00" -> 7 Mar 2025
///   "07/2028", "7-2028", "07/28" -> 31 Jul 2028 (last day of the month)
///   "07/49" -> Jul 2049, "07/50" -> Jul 1950; "13/2028", "2028-07", "July 2028" -> none
std::optional<QDate> parseExpiry(const QString &text);

/// 31 Jul 2028 -> "07/2028"; none -> "".
QString fmtExp(const std::optional<QDate> &date);

/// The first letter of each word in capitals, the rest as typed:
/// "dolo 650 mg" -> "Dolo 650 Mg", "sun PHARMA" -> "Sun PHARMA".
QString capitaliseWords(const QString &text);
