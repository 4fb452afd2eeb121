/*
 * Builds a query string from the stored pairs in insertion order, repeated keys included, turning
 * each value into text before percent-encoding it.
 */
#include "query_params.h"

#include "ordered_json.h"

#include <QUrl>

QString QueryParams::textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return QString::fromLatin1(OrderedJson::formatReal(d));
    }
    default:
        return value.toString();
    }
}

QByteArray QueryParams::encoded() const
{
    QByteArray out;
    for (const auto &[key, value] : _items) {
        // After one pair the output holds at least "=", so even an empty key with an empty value
        // is followed by a separator.
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key);
        out += '=';
        out += QUrl::toPercentEncoding(textOf(value));
    }
    return out;
}
