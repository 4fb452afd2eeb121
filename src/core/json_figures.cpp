#include "json_figures.h"

namespace Json
{

namespace
{

double atLeastZero(Checked &checked, std::optional<double> d, double fallback)
{
    if (!d)
        return fallback;
    if (*d < 0.0) {
        // A whole number read below its least value is how Checked is told
        // that a record is out of range.
        checked.whole(QJsonValue(-1), 0, 0);
        return fallback;
    }
    return *d;
}

} // namespace

double nonNegativeAmount(Checked &checked, const QJsonValue &v, double fallback)
{
    return atLeastZero(checked, checked.optAmount(v), fallback);
}

double nonNegativeAmount(Checked &checked, const Scalar &v, double fallback)
{
    return atLeastZero(checked, checked.optAmount(v), fallback);
}

} // namespace Json
