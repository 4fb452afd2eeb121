#pragma once

#include <QJsonObject>
#include <QList>

/// The money rules the demo's server applies, the same as the counter's.
namespace DemoMoney {

/// Rounded to two places, halves away from zero.
double r2(double x);

struct SaleLine
{
    double gst = 0;
    double mrpPerTab = 0;
    int tabs = 0;
};
struct SaleTotals
{
    double subtotal = 0;
    double gst = 0;
    double total = 0;
    double due = 0;
};
/// GST on each line's amount, added on top; the discount comes off after GST.
SaleTotals saleTotals(const QList<SaleLine> &lines, double discount, double paid);

/// A purchase line's value with its discount and GST: strips bought at the rate.
double lineTotal(const QJsonObject &purchaseLine);

} // namespace DemoMoney
