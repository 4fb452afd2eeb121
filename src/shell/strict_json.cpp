/*
 * Reads single values out of a JSON object and throws WrongKind with the key when the kind does
 * not fit. The require functions call the matching reader and drop its result, so both refuse the
 * same values.
 */
#include "strict_json.h"

#include "json_figures.h"
#include "json_read.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace
{

bool absent(const QJsonValue &v)
{
    // A missing key comes back from value() as undefined.
    return v.isUndefined() || v.isNull();
}

} // namespace

int StrictJson::integer(const QJsonObject &o, const QString &key, int fallback)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return fallback;
    const double d = v.toDouble();
    // The range is tested before the cast, which is undefined for a double outside int. 5.0 gives
    // 5, while 5.5 and 2147483648 throw.
    if (!v.isDouble() || !std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        throw WrongKind { key };
    return static_cast<int>(d);
}

double StrictJson::number(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return 0.0;
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        throw WrongKind { key };
    return v.toDouble();
}

std::optional<QString> StrictJson::text(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        throw WrongKind { key };
    return v.toString();
}

int StrictJson::count(const QJsonObject &o, const QString &key)
{
    const int n = integer(o, key);
    // A missing key has become 0 by now and passes.
    if (n < 0)
        throw WrongKind { key };
    return n;
}

void StrictJson::requireCount(const QJsonObject &o, const QString &key)
{
    count(o, key);
}

void StrictJson::requireInteger(const QJsonObject &o, const QString &key)
{
    integer(o, key);
}

void StrictJson::requireText(const QJsonObject &o, const QString &key)
{
    text(o, key);
}
