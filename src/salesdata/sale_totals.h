#pragma once

#include <QList>
#include <QtGlobal>

/// One valid row as the totals see it: GST percent, MRP of one tab, tabs.
struct SaleLine {
    double gst = 0;
    double mrp = 0;
    qint64 qty = 0;
};

struct SaleTotals {
    double subtotal = 0;
    double gst = 0;
    double total = 0;
    double due = 0;

    bool operator==(const SaleTotals &) const = default;
};

/// Two decimals, halves away from zero, on the double as it is:
///   0.125 -> 0.13, 1.005 -> 1.0 (1.005 x 100 is 100.49999999999999), -0.125 -> -0.13
double _r2(double x);

/// The one place a sale's money is computed. GST is added on top of each
/// line's MRP amount and rounded per line; the discount comes off after GST
/// and brings the total to 0 at most; paying more than the total leaves no due.
///   one line 199.90 at 5 % -> GST 9.99 (199.90 x 5 / 100 = 9.995 rounds down), total 209.89
SaleTotals saleTotals(const QList<SaleLine> &lines, double discount, double paid);
