#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

/// A JSON value that keeps the order in which object keys were inserted.
/// Request bodies and the invoice QR payload must go out in a fixed key
/// order, which QJsonObject cannot keep (it sorts its keys).
///
/// Reals are written in their shortest exact form with a ".0" for whole
/// values (120.0 -> "120.0", 0.1 -> "0.1"); integers without a fraction.
/// A real that is not finite is written as null.
class OrderedJson
{
public:
    enum class Kind { Null, Bool, Int, Real, Text, Array, Object };

    OrderedJson() = default;
    OrderedJson(std::nullptr_t) {}
    OrderedJson(bool b) : _kind(Kind::Bool), _bool(b) {}
    OrderedJson(int i) : _kind(Kind::Int), _int(i) {}
    OrderedJson(qint64 i) : _kind(Kind::Int), _int(i) {}
    OrderedJson(double d) : _kind(Kind::Real), _real(d) {}
    OrderedJson(const QString &s) : _kind(Kind::Text), _text(s) {}
    OrderedJson(const char *s) : _kind(Kind::Text), _text(QString::fromUtf8(s)) {}
    OrderedJson(const QJsonValue &v);

    static OrderedJson object() { return OrderedJson(Kind::Object); }
    static OrderedJson array() { return OrderedJson(Kind::Array); }
    static OrderedJson object(std::initializer_list<std::pair<QString, OrderedJson>> members);

    Kind kind() const { return _kind; }
    bool isNull() const { return _kind == Kind::Null; }

    /// Adds a key at the end, or replaces the value of an existing key in place.
    OrderedJson &insert(const QString &key, OrderedJson value);
    OrderedJson &append(OrderedJson value);
    bool contains(const QString &key) const;
    OrderedJson value(const QString &key) const;
    QStringList keys() const;
    qsizetype size() const;

    QByteArray toJson() const;
    QJsonValue toJsonValue() const;

    /// The number form used in every document and body: "120.0", "0.1", "1e+21".
    static QByteArray formatReal(double d);

private:
    explicit OrderedJson(Kind k) : _kind(k) {}
    void _write(QByteArray &out) const;

    Kind _kind = Kind::Null;
    bool _bool = false;
    qint64 _int = 0;
    double _real = 0;
    QString _text;
    QList<std::pair<QString, OrderedJson>> _members;
    QList<OrderedJson> _items;
};
