#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

/// Query parameters in the order they are added; each value is sent as its
/// text form (numbers in decimal) and fully percent-encoded, "+" included.
class QueryParams
{
public:
    QueryParams() = default;
    QueryParams(std::initializer_list<std::pair<QString, QVariant>> items) : _items(items) {}

    QueryParams &add(const QString &key, const QVariant &value)
    {
        _items.append({key, value});
        return *this;
    }
    const QList<std::pair<QString, QVariant>> &items() const { return _items; }
    bool isEmpty() const { return _items.isEmpty(); }

    /// "a=1&q=A%26B%2BC"
    QByteArray encoded() const;
    static QString textOf(const QVariant &value);

private:
    QList<std::pair<QString, QVariant>> _items;
};
