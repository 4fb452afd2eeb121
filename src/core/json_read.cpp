/*
 * Turns JSON values, held either as QJsonValue or as Scalar, into ints, doubles, flags and text.
 * The free functions answer a value they cannot use with an empty optional, a default or the
 * caller's fallback. Number texts first try a plain ASCII path and reach Qt only when that refuses
 * them. The Checked methods build on the same parsers but also clear `_ok` when a figure is out of
 * range; they never set it again, so one bad figure marks the whole record, while a value of the
 * wrong type merely counts as absent.
 */
#include "json_read.h"

#include "made_up_answer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Json
{

bool isSuccess(const QJsonObject &answer)
{
    // The client's own answer to an empty body or a bare array: the backend wrote no "success".
    if (MadeUpAnswer::isMadeUp(answer))
        return false;
    // Only a JSON true counts: 1, "true" and a missing key all read as failure.
    const QJsonValue v = answer.value(QStringLiteral("success"));
    return v.isBool() && v.toBool();
}

// A missing key and an explicit null both count as absent; 0, false and an empty string are
// present.
bool isPresent(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return !v.isUndefined() && !v.isNull();
}

// Must hold before a double is cast to int, because casting one outside the int range is
// undefined. Both bounds are exact as doubles, so 2147483647.5 is refused.
static bool fitsInt(double d)
{
    return std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
}

namespace
{

// The backend writes its numbers as short plain decimals ("25", "-3", "45.50").
// Those are read here directly: QString::toInt and toDouble go through the
// locale machinery, which costs more than the JSON parse of the record they
// sit in. Every other form (blanks, a plus sign, an exponent, "inf") still
// goes to Qt.
constexpr qsizetype kPlainIntDigits = 9; // nine digits always fit an int
constexpr qsizetype kPlainDecimalLength = 24; // far from under- and overflow

// The characters of a text as QString holds them or as UTF-8 bytes: the
// plain forms below are ASCII, so both read alike.
template <typename Char> struct Chars {
    const Char *at;
    qsizetype size;
    // Widened through the unsigned type, so that a UTF-8 byte of 0x80 or above is not
    // sign-extended where char is signed.
    char32_t operator[](qsizetype i) const { return char32_t(std::make_unsigned_t<Char>(at[i])); }
};
Chars<char16_t> charsOf(QStringView s)
{
    return { s.utf16(), s.size() };
}
Chars<char> charsOf(QByteArrayView s)
{
    return { s.data(), s.size() };
}

// Counts the digits that begin at `from`; a start at the very end of the text gives 0.
template <typename Char> qsizetype digitRun(Chars<Char> s, qsizetype from)
{
    qsizetype i = from;
    while (i < s.size && s[i] >= U'0' && s[i] <= U'9')
        ++i;
    return i - from;
}

// "-?[0-9]{1,9}"
template <typename Char> std::optional<int> plainInt(Chars<Char> s)
{
    const qsizetype sign = s.size > 0 && s[0] == U'-' ? 1 : 0;
    const qsizetype digits = s.size - sign;
    // The run must cover everything after the sign, which refuses "", "-" and "12a". For "-25" the
    // sign is 1 and both the digits and the run are 2, so the loop builds 25 and the result is
    // -25.
    if (digits == 0 || digits > kPlainIntDigits || digitRun(s, sign) != digits)
        return std::nullopt;
    int n = 0;
    for (qsizetype i = sign; i < s.size; ++i)
        n = n * 10 + int(s[i] - U'0');
    return sign ? -n : n;
}

// "-?[0-9]+(\.[0-9]+)?", at most kPlainDecimalLength characters. from_chars
// rounds correctly, as Qt's parser does, so the two agree on every such text.
template <typename Char> std::optional<double> plainDouble(Chars<Char> s)
{
    if (s.size > kPlainDecimalLength)
        return std::nullopt;
    const qsizetype sign = s.size > 0 && s[0] == U'-' ? 1 : 0;
    const qsizetype whole = digitRun(s, sign);
    qsizetype end = sign + whole;
    // "45.50" has a whole run of 2 and a fraction of 2, so `end` becomes 5, the text's size. "12."
    // has no fraction digits, and -1 can never equal the size, so it is refused here.
    if (end < s.size && s[end] == U'.') {
        const qsizetype fraction = digitRun(s, end + 1);
        end = fraction > 0 ? end + 1 + fraction : -1;
    }
    if (whole == 0 || end != s.size)
        return std::nullopt;
    // The length check above keeps the copy within this buffer, and by now each character is a
    // digit, "-" or ".", so narrowing to char loses nothing.
    char ascii[kPlainDecimalLength];
    for (qsizetype i = 0; i < s.size; ++i)
        ascii[i] = char(s[i]);
    double d = 0.0;
    if (std::from_chars(ascii, ascii + s.size, d).ec != std::errc())
        return std::nullopt;
    return d;
}

} // namespace

std::optional<int> parseIntText(const QString &s)
{
    if (const auto plain = plainInt(charsOf(s)))
        return plain;
    bool ok = false;
    // Takes what the plain path leaves: " 42 ", or ten digits such as "2147483647". A text beyond
    // the int range clears `ok` and gives no value.
    const int v = s.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> parseDoubleText(const QString &s)
{
    if (const auto plain = plainDouble(charsOf(s)))
        return plain;
    const QString t = s.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // toDouble also takes "inf" and "nan"; only finite numbers are numbers here.
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Any other form is read as its QString is, so both give the same results.
std::optional<int> parseIntText(QByteArrayView utf8)
{
    if (const auto plain = plainInt(charsOf(utf8)))
        return plain;
    return parseIntText(QString::fromUtf8(utf8));
}

std::optional<double> parseDoubleText(QByteArrayView utf8)
{
    if (const auto plain = plainDouble(charsOf(utf8)))
        return plain;
    return parseDoubleText(QString::fromUtf8(utf8));
}

std::optional<int> toOptInt(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The number 3.0 reads as 3 and 3.5 as nothing. The text "3.0" gives nothing either, since
        // texts go through the integer parser.
        if (fitsInt(d) && d == std::trunc(d))
            return static_cast<int>(d);
        return std::nullopt;
    }
    if (v.isString())
        return parseIntText(v.toString());
    return std::nullopt;
}

// An unreadable value and a real 0 look alike here; use toOptInt where the difference matters.
int toInt(const QJsonValue &v)
{
    return toOptInt(v).value_or(0);
}

std::optional<int> toOptIntTruncated(const QJsonValue &v)
{
    std::optional<double> d;
    if (v.isDouble())
        d = v.toDouble();
    else if (v.isString())
        d = parseDoubleText(v.toString());
    // Truncated before the range test, so 2147483647.9 still fits; -3.7 becomes -3, towards zero.
    if (!d || !fitsInt(std::trunc(*d)))
        return std::nullopt;
    return static_cast<int>(std::trunc(*d));
}

int toIntTruncated(const QJsonValue &v)
{
    return toOptIntTruncated(v).value_or(0);
}

std::optional<double> toOptDouble(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.isString())
        return parseDoubleText(v.toString());
    return std::nullopt;
}

double toDouble(const QJsonValue &v)
{
    return toOptDouble(v).value_or(0.0);
}

// True for true, 1 and "1" alone; 2, "true" and null are all false.
bool toFlag(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() == 1.0;
    if (v.isString())
        return v.toString() == QLatin1String("1");
    return false;
}

// Does not convert: the number 5 gives the fallback here, whereas textForm gives "5".
QString toText(const QJsonValue &v, const QString &fallback)
{
    return v.isString() ? v.toString() : fallback;
}

std::optional<QString> toOptText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

namespace
{

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString numberText(double d)
{
    // Whole numbers of this size are exact in a double and fit a qint64, so they print in full
    // without an exponent. The size test also keeps infinity away from the cast. Others get 15
    // significant digits, so 0.1 + 0.2 prints as "0.3".
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15);
}

} // namespace

QString textForm(const QJsonValue &v, const QString &fallback)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return boolText(v.toBool());
    case QJsonValue::Double:
        return numberText(v.toDouble());
    default:
        return fallback;
    }
}

// Copies a text into `text` and leaves `utf8` null, which is how the other functions tell an owned
// text from a view of bytes. Of an array or object only the kind is kept.
Scalar Scalar::of(const QJsonValue &v)
{
    Scalar s;
    switch (v.type()) {
    case QJsonValue::Undefined:
        break;
    case QJsonValue::Null:
        s.kind = Kind::Null;
        break;
    case QJsonValue::Bool:
        s.kind = Kind::Bool;
        s.boolean = v.toBool();
        break;
    case QJsonValue::Double:
        s.kind = Kind::Number;
        s.number = v.toDouble();
        break;
    case QJsonValue::String:
        s.kind = Kind::Text;
        s.text = v.toString();
        break;
    case QJsonValue::Array:
    case QJsonValue::Object:
        s.kind = Kind::Other;
        break;
    }
    return s;
}

QString Scalar::string() const
{
    // Tests for null, not empty: a view of an empty text read in place is not null and gives an
    // empty string. Otherwise the viewed bytes must still be alive at this call.
    if (utf8.isNull())
        return text;
    const auto size = utf8.size();
    // For bytes below 0x80 Latin-1 and UTF-8 agree, so `ascii` allows the simpler conversion.
    return ascii ? QString::fromLatin1(utf8.data(), size) : QString::fromUtf8(utf8.data(), size);
}

QJsonValue Scalar::toJsonValue() const
{
    switch (kind) {
    case Kind::Missing:
        return QJsonValue(QJsonValue::Undefined);
    case Kind::Null:
        return QJsonValue();
    case Kind::Bool:
        return QJsonValue(boolean);
    case Kind::Number:
        return QJsonValue(number);
    case Kind::Text:
        return QJsonValue(string());
    case Kind::Other:
        break;
    }
    // Other keeps no contents, so an object as well as an array comes back as an empty array.
    return QJsonValue(QJsonArray());
}

QString toText(const Scalar &v, const QString &fallback)
{
    return v.kind == Scalar::Kind::Text ? v.string() : fallback;
}

QString textForm(const Scalar &v, const QString &fallback)
{
    switch (v.kind) {
    case Scalar::Kind::Text:
        return v.string();
    case Scalar::Kind::Bool:
        return boolText(v.boolean);
    case Scalar::Kind::Number:
        return numberText(v.number);
    default:
        return fallback;
    }
}

// Any other type gives an empty array, so a caller's loop over the result simply does not run.
QJsonArray toArray(const QJsonValue &v)
{
    return v.isArray() ? v.toArray() : QJsonArray();
}

QJsonObject toObject(const QJsonValue &v)
{
    return v.isObject() ? v.toObject() : QJsonObject();
}

// Read the text once. Only the text of an integer is a whole number ("12.5"
// and "1e3" are not), though any numeric text past the range
// ("99999999999" among them) still marks the record.
template <typename Text> std::optional<int> Checked::_wholeText(const Text &text, int min, int max)
{
    if (const auto i = parseIntText(text)) {
        if (*i >= min && *i <= max)
            return i;
        _ok = false;
        return std::nullopt;
    }
    // This second parse never yields a value, it only decides on the mark. With a range of 0 to
    // 100, "12.5" gives nothing and leaves `_ok` alone, "150.5" clears it, and "abc" does neither.
    const auto d = parseDoubleText(text);
    if (d && (*d < min || *d > max))
        _ok = false;
    return std::nullopt;
}

std::optional<int> Checked::_wholeNumber(double d, int min, int max)
{
    // NaN compares false with both bounds, so it needs the explicit finite test. Passing the range
    // also makes the cast below well defined.
    if (!std::isfinite(d) || d < min || d > max) {
        _ok = false;
        return std::nullopt;
    }
    // A fraction within the range is no whole number, yet it does not mark the record.
    return d == std::trunc(d) ? std::optional<int>(static_cast<int>(d)) : std::nullopt;
}

std::optional<int> Checked::optWhole(const QJsonValue &v, int min, int max)
{
    if (v.isString())
        return _wholeText(v.toString(), min, max);
    if (v.isDouble())
        return _wholeNumber(v.toDouble(), min, max);
    return std::nullopt;
}

std::optional<int> Checked::optWhole(const Scalar &v, int min, int max)
{
    if (v.kind == Scalar::Kind::Text)
        return v.utf8.isNull() ? _wholeText(v.text, min, max) : _wholeText(v.utf8, min, max);
    if (v.kind == Scalar::Kind::Number)
        return _wholeNumber(v.number, min, max);
    return std::nullopt;
}

// The fallback stands for both an absent and an out-of-range value, and only `_ok` tells them
// apart. It is not itself checked against the range.
int Checked::whole(const QJsonValue &v, int min, int max, int fallback)
{
    return optWhole(v, min, max).value_or(fallback);
}

int Checked::whole(const Scalar &v, int min, int max, int fallback)
{
    return optWhole(v, min, max).value_or(fallback);
}

std::optional<int> Checked::optCount(const QJsonValue &v, int max)
{
    return optWhole(v, 0, max);
}

int Checked::count(const QJsonValue &v, int max, int fallback)
{
    return optWhole(v, 0, max).value_or(fallback);
}

int Checked::count(const Scalar &v, int max, int fallback)
{
    return optWhole(v, 0, max).value_or(fallback);
}

int Checked::truncatedCount(const QJsonValue &v, int max, int fallback)
{
    std::optional<double> d;
    if (v.isDouble())
        d = v.toDouble();
    else if (v.isString())
        d = parseDoubleText(v.toString());
    if (!d)
        return fallback;
    const double t = std::trunc(*d);
    // Tested after truncation: with a max of 12, 12.9 passes as 12, and -0.5 passes as 0, because
    // negative zero is not below 0. -1 clears `_ok`.
    if (!std::isfinite(t) || t < 0 || t > max) {
        _ok = false;
        return fallback;
    }
    return static_cast<int>(t);
}

std::optional<double> Checked::_amountIn(std::optional<double> d)
{
    if (!d)
        return std::nullopt;
    // The limit applies to the magnitude and is itself allowed. Negative amounts pass, so figures
    // that cannot be below 0 go through nonNegativeAmount, which calls optAmount first.
    if (!std::isfinite(*d) || std::fabs(*d) > kAmountLimit) {
        _ok = false;
        return std::nullopt;
    }
    return d;
}

std::optional<double> Checked::optAmount(const QJsonValue &v)
{
    if (v.isDouble())
        return _amountIn(v.toDouble());
    if (v.isString())
        return _amountIn(parseDoubleText(v.toString()));
    return std::nullopt;
}

std::optional<double> Checked::optAmount(const Scalar &v)
{
    if (v.kind == Scalar::Kind::Number)
        return _amountIn(v.number);
    // Text that is no number reaches _amountIn as an empty optional, so it gives no amount and
    // leaves `_ok` as it was.
    if (v.kind == Scalar::Kind::Text)
        return _amountIn(v.utf8.isNull() ? parseDoubleText(v.text) : parseDoubleText(v.utf8));
    return std::nullopt;
}

double Checked::amount(const QJsonValue &v, double fallback)
{
    return optAmount(v).value_or(fallback);
}

double Checked::amount(const Scalar &v, double fallback)
{
    return optAmount(v).value_or(fallback);
}

} // namespace Json
