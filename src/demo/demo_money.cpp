/*
 * Values a purchase line, applying `_r2` once, after tax.
 */
#include "demo_money.h"

namespace DemoMoney
{

double lineTotal(const QJsonObject &line)
{
    // 10 at 50 less 10% is 450; 12% GST makes 504.
    const double taxable = line.value(QStringLiteral("quantity")).toDouble()
        * line.value(QStringLiteral("purchase_rate")).toDouble()
        * (1.0 - line.value(QStringLiteral("discount_percent")).toDouble() / 100.0);
    return _r2(taxable * (1.0 + line.value(QStringLiteral("gst_percent")).toDouble() / 100.0));
}

} // namespace DemoMoney
