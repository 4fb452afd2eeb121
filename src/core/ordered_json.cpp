/*
 * Builds JSON trees whose object members stay in insertion order, and turns them into compact
 * UTF-8 text or back into Qt's own JSON values. Each node carries a kind that decides which of its
 * fields counts, so a node must become an object or array before members or items are added.
 * Writing walks the tree recursively and appends to one shared buffer.
 */
#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>

OrderedJson::OrderedJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        *this = OrderedJson(v.toBool());
        break;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // QJsonValue reports whole and fractional numbers alike as Double, so whole ones below
        // 9.0e15 in size become Int: 120.0 is then written "120", while 0.5 stays Real. The limit
        // lies under 2^53, where the cast to qint64 is exact.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            *this = OrderedJson(static_cast<qint64>(d));
        else
            *this = OrderedJson(d);
        break;
    }
    case QJsonValue::String:
        *this = OrderedJson(v.toString());
        break;
    case QJsonValue::Array: {
        *this = array();
        const QJsonArray a = v.toArray();
        for (const QJsonValue &item : a)
            append(OrderedJson(item));
        break;
    }
    case QJsonValue::Object: {
        *this = object();
        const QJsonObject o = v.toObject();
        // Members arrive in QJsonObject's sorted key order, and that becomes the insertion order
        // here.
        for (auto it = o.begin(); it != o.end(); ++it)
            insert(it.key(), OrderedJson(it.value()));
        break;
    }
    // Null and Undefined both keep the default Kind::Null.
    default:
        break;
    }
}

OrderedJson OrderedJson::object(std::initializer_list<std::pair<QString, OrderedJson>> members)
{
    OrderedJson o = object();
    for (const auto &m : members)
        o.insert(m.first, m.second);
    return o;
}

OrderedJson &OrderedJson::insert(const QString &key, OrderedJson value)
{
    Q_ASSERT(_kind == Kind::Object);
    // The linear scan keeps keys unique, which the look-ups and the written text rely on.
    // Inserting a, b and then a again leaves a first, with the new value.
    for (auto &m : _members) {
        if (m.first == key) {
            m.second = std::move(value);
            return *this;
        }
    }
    _members.append({key, std::move(value)});
    return *this;
}

OrderedJson &OrderedJson::append(OrderedJson value)
{
    Q_ASSERT(_kind == Kind::Array);
    _items.append(std::move(value));
    return *this;
}

bool OrderedJson::contains(const QString &key) const
{
    for (const auto &m : _members)
        if (m.first == key)
            return true;
    return false;
}

OrderedJson OrderedJson::value(const QString &key) const
{
    for (const auto &m : _members)
        if (m.first == key)
            return m.second;
    // A missing key gives the same Null as a stored null; contains() tells them apart.
    return {};
}

QStringList OrderedJson::keys() const
{
    QStringList out;
    for (const auto &m : _members)
        out << m.first;
    return out;
}

qsizetype OrderedJson::size() const
{
    // Scalars and null give 0, because their item list stays empty.
    return _kind == Kind::Object ? _members.size() : _items.size();
}

QByteArray OrderedJson::formatReal(double d)
{
    if (!std::isfinite(d))
        return QByteArrayLiteral("null");
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    QByteArray s(buf, res.ptr - buf);
    // 120.0 converts to "120" and gains ".0" to stay a real; "0.1" and "1e+21" already show it and
    // stay as they are.
    if (!s.contains('.') && !s.contains('e') && !s.contains("inf") && !s.contains("nan"))
        s += ".0";
    return s;
}

static void writeString(QByteArray &out, const QString &s)
{
    out += '"';
    qsizetype runStart = 0;
    // Converts the pending unescaped run as one block. Both halves of a surrogate pair stay in the
    // same run, so they reach toUtf8() together.
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out += QStringView(s).mid(runStart, end - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        const char *escape = nullptr;
        switch (u) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default: break;
        }
        if (!escape && u >= 0x20)
            continue;
        // The text before the special character must go out before runStart moves past it, or it
        // would be lost.
        flush(i);
        runStart = i + 1;
        if (escape) {
            out += escape;
        } else {
            out += "\\u00";
            out += QByteArray::number(u, 16).rightJustified(2, '0');
        }
    }
    flush(s.size());
    out += '"';
}

void OrderedJson::_write(QByteArray &out) const
{
    switch (_kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += _bool ? "true" : "false"; break;
    case Kind::Int: out += QByteArray::number(_int); break;
    case Kind::Real: out += formatReal(_real); break;
    case Kind::Text: writeString(out, _text); break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const auto &item : _items) {
            if (!first)
                out += ',';
            first = false;
            item._write(out);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto &m : _members) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, m.first);
            out += ':';
            m.second._write(out);
        }
        out += '}';
        break;
    }
    }
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out;
    _write(out);
    return out;
}

QJsonValue OrderedJson::toJsonValue() const
{
    switch (_kind) {
    case Kind::Null: return QJsonValue(QJsonValue::Null);
    case Kind::Bool: return _bool;
    case Kind::Int: return _int;
    // Matches toJson(), which also writes a real that is not finite as null.
    case Kind::Real: return std::isfinite(_real) ? QJsonValue(_real) : QJsonValue(QJsonValue::Null);
    case Kind::Text: return _text;
    case Kind::Array: {
        QJsonArray a;
        for (const auto &item : _items)
            a.append(item.toJsonValue());
        return a;
    }
    case Kind::Object: {
        QJsonObject o;
        // QJsonObject sorts its keys, so insertion order ends here; use toJson() where order
        // matters.
        for (const auto &m : _members)
            o.insert(m.first, m.second.toJsonValue());
        return o;
    }
    }
    return {};
}
