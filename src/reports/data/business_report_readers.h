#pragma once

#include "sale_readers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

/// What the sales and inventory report readers share: a key of the wrong
/// JSON kind throws Sales::SaleReadError, which the readers turn into "no
/// report".
namespace BusinessReportJson
{

/// An object, or an empty one for null and missing.
QJsonObject object(const QJsonObject &o, const QString &key);

/// A list of objects (null and missing: empty), each read in order.
template <typename T, typename Read> QList<T> list(const QJsonObject &o, const QString &key, Read read)
{
    const QJsonValue v = o.value(key);
    QList<T> out;
    if (v.isUndefined() || v.isNull())
        return out;
    if (!v.isArray())
        throw Sales::SaleReadError(key);
    const QJsonArray items = v.toArray();
    out.reserve(items.size());
    for (const QJsonValue &item : items) {
        if (!item.isObject())
            throw Sales::SaleReadError(key);
        out.append(read(item.toObject()));
    }
    return out;
}

/// The report `read` gives, or none when it threw Sales::SaleReadError.
template <typename Read> auto report(Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const Sales::SaleReadError &) {
        return std::nullopt;
    }
}

/// A lenient whole number of either sign (stock may be negative).
int whole(const QJsonValue &v);
/// `whole` for a count, which is never below 0: a negative one throws.
int count(const QJsonValue &v);
/// A lenient amount; not finite or past the client's bound reads as 0.
double amount(const QJsonValue &v);
/// `amount` for a figure never below 0 (a price, a rate, a paid amount, a
/// total): a negative one throws.
double nonNegativeAmount(const QJsonValue &v);

} // namespace BusinessReportJson
