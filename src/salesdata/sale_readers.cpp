#include "sale_readers.h"

#include "json_read.h"

namespace Sales {

SaleReadError::SaleReadError(const QString &key)
    : std::runtime_error(QStringLiteral("unexpected JSON kind for \"%1\"").arg(key).toStdString())
{
}

int _asInt(const QJsonValue &v)
{
    return Json::toInt(v);
}

double _asDouble(const QJsonValue &v)
{
    return Json::toDouble(v);
}

QString _textOrMissing(const QJsonObject &o, const QString &key, const QString &fallback)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString())
        throw SaleReadError(key);
    return v.toString();
}

} // namespace Sales
