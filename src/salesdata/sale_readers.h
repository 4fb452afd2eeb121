#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

namespace Json {
class Checked;
}

/// The readers shared by every sales record.
namespace Sales {

/// A record key held a JSON kind its reading does not accept (a number where
/// only a text or nothing may stand), or a number outside its sane range.
/// Callers treat it as an unreadable answer.
class SaleReadError final : public std::runtime_error
{
public:
    explicit SaleReadError(const QString &key);
    /// A number of `record` lay outside its range (an amount past ±10^12
    /// rupees, a negative count or id, a pack of more than 1000 tabs).
    static SaleReadError outOfRange(const QString &record);

private:
    struct Message
    {
        std::string text;
    };
    explicit SaleReadError(const Message &message);
};

/// An integer as it is, else the integer parse of the value's text, else 0.
/// The JSON parser keeps no difference between 12 and 12.0, so a whole-valued
/// real reads as that integer; other reals, booleans and null read as 0.
///   "42" -> 42, 42.5 -> 0, "42.5" -> 0, "" -> 0, null -> 0
int _asInt(const QJsonValue &v);

/// Any finite number, else the number parse of the value's text, else 0.
///   "12.50" -> 12.5, 7 -> 7.0, null -> 0, "abc" -> 0
double _asDouble(const QJsonValue &v);

/// A JSON text unchanged; the fallback when the key is missing or null;
/// any other kind throws SaleReadError.
QString _textOrMissing(const QJsonObject &o, const QString &key, const QString &fallback = QString());

/// Throws SaleReadError::outOfRange(record) once a number read through
/// `checked` was out of its range. The records read their numbers as
/// `_asInt` and `_asDouble` do, through Json::Checked, then call this.
void _requireInRange(const Json::Checked &checked, const QString &record);

/// The longest bill number the counter shows.
inline constexpr qsizetype kInvoiceNoLimit = 32;

/// A bill number as the backend hands out the next one: a JSON text of 1 to
/// kInvoiceNoLimit printable characters (U+FFFD, the mark of a garbled
/// text, is none of them); anything else is none.
///   "S-101" -> "S-101";  1e308 -> none;  "" -> none;  "a\u0000b" -> none
std::optional<QString> _invoiceNo(const QJsonValue &v);

/// The largest pack a bill line may name, as the stock records cap it.
inline constexpr int kLinePackLimit = 1000;

} // namespace Sales
