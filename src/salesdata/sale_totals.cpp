/*
 * Computes a sale's subtotal, GST, total and due, rounding each line before summing so the sums
 * are built from the rounded line figures.
 */
#include "sale_totals.h"

#include <algorithm>
#include <cmath>

double _r2(double x)
{
    return std::round(x * 100) / 100;
}

SaleTotals saleTotals(const QList<SaleLine> &lines, double discount, double paid)
{
    double linesSum = 0;
    double gstSum = 0;
    for (const SaleLine &line : lines) {
        const double amount = _r2(static_cast<double>(line.qty) * line.mrp);
        const double gst = _r2(amount * line.gst / 100);
        linesSum += amount;
        gstSum += gst;
    }
    SaleTotals t;
    t.subtotal = _r2(linesSum);
    t.gst = _r2(gstSum);
    // Subtotal 100 with GST 5 and discount 120 gives 0, not -15.
    t.total = _r2(std::max(0.0, t.subtotal + t.gst - discount));
    t.due = _r2(std::max(0.0, t.total - paid));
    return t;
}
