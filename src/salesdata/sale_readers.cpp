#include "sale_readers.h"

#include "json_read.h"

namespace Sales {

SaleReadError::SaleReadError(const QString &key)
    : std::runtime_error(QStringLiteral("unexpected JSON kind for \"%1\"").arg(key).toStdString())
{
}

SaleReadError::SaleReadError(const Message &message) : std::runtime_error(message.text) {}

SaleReadError SaleReadError::outOfRange(const QString &record)
{
    return SaleReadError(Message{QStringLiteral("a number out of range in %1").arg(record).toStdString()});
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

void _requireInRange(const Json::Checked &checked, const QString &record)
{
    if (!checked.ok())
        throw SaleReadError::outOfRange(record);
}

} // namespace Sales
