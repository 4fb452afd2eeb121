#pragma once

#include "json_read.h"

#include <optional>

/// The readers' check of the figures that cannot be below 0: a fee, a paid
/// amount, a price, MRP or a rate, a count, a total. A reader that finds one
/// below 0 refuses the answer as invalid, as it refuses one out of range.
namespace Json
{

/// No figure, or 0 and above:
///   none -> true, 0 -> true, 12.5 -> true, -0.01 -> false
inline bool isNonNegative(std::optional<double> v)
{
    return !v || *v >= 0.0;
}
inline bool isNonNegative(double v)
{
    return v >= 0.0;
}

/// `Checked::amount` for a figure that cannot be below 0: one below 0 reads
/// as `fallback` and marks the record as unreadable, as a value out of its
/// range does.
double nonNegativeAmount(Checked &checked, const QJsonValue &v, double fallback = 0.0);
double nonNegativeAmount(Checked &checked, const Scalar &v, double fallback = 0.0);

} // namespace Json
