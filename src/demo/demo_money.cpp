#include "demo_money.h"

#include <cmath>

namespace DemoMoney {

double r2(double x)
{
    return std::round(x * 100.0) / 100.0;
}

SaleTotals saleTotals(const QList<SaleLine> &lines, double discount, double paid)
{
    double sum = 0;
    double gst = 0;
    for (const SaleLine &l : lines) {
        const double amount = r2(l.tabs * l.mrpPerTab);
        sum += amount;
        gst += r2(amount * l.gst / 100);
    }
    SaleTotals t;
    t.subtotal = r2(sum);
    t.gst = r2(gst);
    t.total = r2(std::max(0.0, t.subtotal + t.gst - discount));
    t.due = r2(std::max(0.0, t.total - paid));
    return t;
}

double lineTotal(const QJsonObject &line)
{
    const double taxable = line.value(QStringLiteral("quantity")).toDouble()
                           * line.value(QStringLiteral("purchase_rate")).toDouble()
                           * (1.0 - line.value(QStringLiteral("discount_percent")).toDouble() / 100.0);
    return r2(taxable * (1.0 + line.value(QStringLiteral("gst_percent")).toDouble() / 100.0));
}

} // namespace DemoMoney
