#pragma once

#include "sale_totals.h"

#include <QJsonObject>

/// The money rules the demo's server applies: a sale's totals are the
/// counter's own (`saleTotals`, `_r2`); a purchase line's value is the demo's.
namespace DemoMoney
{

/// A purchase line's value with its discount and GST: strips bought at the rate.
double lineTotal(const QJsonObject &purchaseLine);

} // namespace DemoMoney
