#include "json_byte_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Noncharacters are valid UTF-8, yet readers differ on them: left to Qt.
bool isNoncharacter(char32_t u)
{
    return (u >= 0xFDD0 && u <= 0xFDEF) || (u & 0xFFFE) == 0xFFFE;
}

// The length of the well-formed UTF-8 sequence of a non-ASCII character at
// `p` (at most `left` bytes available), with its code point; 0 when the
// sequence is malformed (overlong, a surrogate, past U+10FFFF, cut short).
int utf8Sequence(const unsigned char *p, qsizetype left, char32_t &code)
{
    const unsigned char b0 = p[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        code = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        code = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char b = p[i];
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return 0;
        code = (code << 6) | (b & 0x3F);
    }
    return length;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(QByteArray &out, char32_t u)
{
    if (u < 0x80) {
        out.append(char(u));
    } else if (u < 0x800) {
        out.append(char(0xC0 | (u >> 6)));
        out.append(char(0x80 | (u & 0x3F)));
    } else {
        out.append(char(0xE0 | (u >> 12)));
        out.append(char(0x80 | ((u >> 6) & 0x3F)));
        out.append(char(0x80 | (u & 0x3F)));
    }
}

// How many bytes from `p` (of `n`) a text takes as they are: up to its
// closing quote, an escape, a control character or a non-ASCII byte. Sixteen
// at a time where the processor can: the texts are most of an answer's bytes.
qsizetype plainRun(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // As signed bytes, those from 0x80 up are negative: below a blank too.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), _mm_cmplt_epi8(v, space));
        if (const int mask = _mm_movemask_epi8(special))
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; i < n; ++i) {
        const unsigned char c = p[i];
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            break;
    }
    return i;
}

// Integers of up to 18 digits are exact in 64 bits, as Qt keeps them.
constexpr qsizetype kMaxIntegerDigits = 18;
constexpr qsizetype kMaxNumberLength = 64;

} // namespace

JsonByteReader::JsonByteReader(QByteArrayView text)
    : _text(text.data())
    , _size(text.size())
{
}

bool JsonByteReader::_fail()
{
    _failed = true;
    return false;
}

void JsonByteReader::_skipBlanks()
{
    while (_at < _size && isBlank(_text[_at]))
        ++_at;
}

char JsonByteReader::peek()
{
    _skipBlanks();
    return _at < _size ? _text[_at] : '\0';
}

bool JsonByteReader::atEnd()
{
    _skipBlanks();
    return !_failed && _at == _size;
}

bool JsonByteReader::_enter(char open)
{
    if (_failed || peek() != open || _depth == kMaxDepth)
        return _fail();
    ++_at;
    _levels[_depth++] = { open == '{' ? '}' : ']', true };
    return true;
}

bool JsonByteReader::enterObject()
{
    return _enter('{');
}

bool JsonByteReader::enterArray()
{
    return _enter('[');
}

// Before an entry of the level entered last: its "," or, at the end, its
// closing bracket, after which the level is left.
bool JsonByteReader::_next(char close)
{
    if (_failed || _depth == 0 || _levels[_depth - 1].close != close)
        return _fail();
    const char c = peek();
    bool &first = _levels[_depth - 1].first;
    if (c == close) {
        ++_at;
        --_depth;
        return false;
    }
    if (!first) {
        if (c != ',')
            return _fail();
        ++_at;
        _skipBlanks();
    }
    first = false;
    return true;
}

bool JsonByteReader::nextKey(QByteArrayView &key)
{
    if (!_next('}'))
        return false;
    if (_at >= _size || _text[_at] != '"')
        return _fail();
    const qsizetype start = _at + 1;
    if (!_string(nullptr))
        return false;
    // A key holding an escape would not be the bytes it names.
    if (_escaped)
        return _fail();
    const QByteArrayView raw(_text + start, _at - 1 - start);
    if (peek() != ':')
        return _fail();
    ++_at;
    key = raw;
    return true;
}

bool JsonByteReader::nextElement()
{
    if (!_next(']'))
        return false;
    // An empty slot ("[1,]") is invalid; the value reader says so.
    return true;
}

bool JsonByteReader::_literal(QByteArrayView word)
{
    if (_size - _at < word.size() || std::memcmp(_text + _at, word.data(), word.size()) != 0)
        return _fail();
    _at += word.size();
    return true;
}

bool JsonByteReader::read(Json::Scalar &out)
{
    using Kind = Json::Scalar::Kind;
    switch (peek()) {
    case '"':
        out.kind = Kind::Text;
        return _string(&out.text);
    case 't':
        out.kind = Kind::Bool;
        out.boolean = true;
        return _literal("true");
    case 'f':
        out.kind = Kind::Bool;
        out.boolean = false;
        return _literal("false");
    case 'n':
        out.kind = Kind::Null;
        return _literal("null");
    case '{':
    case '[':
        out.kind = Kind::Other;
        return skip();
    default:
        out.kind = Kind::Number;
        return _number(out.number);
    }
}

bool JsonByteReader::skip()
{
    switch (peek()) {
    case '"':
        return _string(nullptr);
    case 't':
        return _literal("true");
    case 'f':
        return _literal("false");
    case 'n':
        return _literal("null");
    case '{': {
        if (!enterObject())
            return false;
        QByteArrayView key;
        while (nextKey(key))
            if (!skip())
                return false;
        return !_failed;
    }
    case '[':
        if (!enterArray())
            return false;
        while (nextElement())
            if (!skip())
                return false;
        return !_failed;
    default: {
        double ignored = 0;
        return _number(ignored);
    }
    }
}

// The length of the non-ASCII character at the current byte, or 0 when it
// is malformed or a noncharacter.
int JsonByteReader::_character() const
{
    char32_t code = 0;
    const int length = utf8Sequence(reinterpret_cast<const unsigned char *>(_text) + _at, _size - _at, code);
    return length > 0 && !isNoncharacter(code) ? length : 0;
}

// At the opening quote. Plain texts, the backend's usual kind, are taken in
// one pass over their bytes; the first escape hands over to the slower
// reader.
bool JsonByteReader::_string(QString *out)
{
    if (_failed)
        return false;
    ++_at;
    _escaped = false;
    const qsizetype start = _at;
    const auto *bytes = reinterpret_cast<const unsigned char *>(_text);
    // Qt's parser drops a U+FEFF written out at the start of a text (key or
    // value), "\xEF\xBB\xBFitem_name" reading as "item_name": rare enough to
    // leave to it rather than copy.
    if (_size - _at >= 3 && bytes[_at] == 0xEF && bytes[_at + 1] == 0xBB && bytes[_at + 2] == 0xBF)
        return _fail();
    bool ascii = true;
    while (_at < _size) {
        _at += plainRun(bytes + _at, _size - _at);
        if (_at >= _size)
            break;
        const unsigned char c = bytes[_at];
        if (c == '"') {
            if (out) {
                const qsizetype length = _at - start;
                *out = ascii ? QString::fromLatin1(_text + start, length) : QString::fromUtf8(_text + start, length);
            }
            ++_at;
            return true;
        }
        if (c == '\\')
            return _escapedString(start, out);
        if (c < 0x20)
            return _fail();
        if (c < 0x80) {
            ++_at;
            continue;
        }
        const int length = _character();
        if (length == 0)
            return _fail();
        ascii = false;
        _at += length;
    }
    return _fail();
}

bool JsonByteReader::_escapedString(qsizetype start, QString *out)
{
    _escaped = true;
    QByteArray utf8(_text + start, _at - start);
    const auto *bytes = reinterpret_cast<const unsigned char *>(_text);
    while (_at < _size) {
        const unsigned char c = bytes[_at];
        if (c == '"') {
            ++_at;
            // QString::fromUtf8 would drop an escaped U+FEFF at the start, which Qt's parser keeps.
            if (utf8.startsWith("\xEF\xBB\xBF"))
                return _fail();
            if (out)
                *out = QString::fromUtf8(utf8);
            return true;
        }
        if (c < 0x20)
            return _fail();
        if (c >= 0x80) {
            const int length = _character();
            if (length == 0)
                return _fail();
            utf8.append(_text + _at, length);
            _at += length;
            continue;
        }
        if (c != '\\') {
            utf8.append(char(c));
            ++_at;
            continue;
        }
        if (_at + 1 >= _size)
            return _fail();
        const char e = _text[_at + 1];
        _at += 2;
        switch (e) {
        case '"':
        case '\\':
        case '/':
            utf8.append(e);
            break;
        case 'b':
            utf8.append('\b');
            break;
        case 'f':
            utf8.append('\f');
            break;
        case 'n':
            utf8.append('\n');
            break;
        case 'r':
            utf8.append('\r');
            break;
        case 't':
            utf8.append('\t');
            break;
        case 'u': {
            if (_size - _at < 4)
                return _fail();
            char32_t u = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = hexDigit(_text[_at + i]);
                if (h < 0)
                    return _fail();
                u = (u << 4) | char32_t(h);
            }
            _at += 4;
            // Pairs and lone halves alike are left to Qt.
            if ((u >= 0xD800 && u <= 0xDFFF) || isNoncharacter(u))
                return _fail();
            appendUtf8(utf8, u);
            break;
        }
        default:
            return _fail();
        }
    }
    return _fail();
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, read as Qt reads it: an
// integer as its exact 64-bit value, anything else correctly rounded.
bool JsonByteReader::_number(double &out)
{
    if (_failed)
        return false;
    const qsizetype start = _at;
    if (_at < _size && _text[_at] == '-')
        ++_at;
    const qsizetype digitsFrom = _at;
    if (_at < _size && _text[_at] == '0') {
        ++_at;
    } else if (_at < _size && isDigit(_text[_at])) {
        while (_at < _size && isDigit(_text[_at]))
            ++_at;
    } else {
        return _fail();
    }
    const qsizetype digitsTo = _at;
    bool integer = true;
    bool nonZeroDigit = false;
    for (qsizetype i = digitsFrom; i < digitsTo; ++i)
        nonZeroDigit = nonZeroDigit || _text[i] != '0';
    if (_at < _size && _text[_at] == '.') {
        integer = false;
        ++_at;
        const qsizetype fraction = _at;
        while (_at < _size && isDigit(_text[_at])) {
            nonZeroDigit = nonZeroDigit || _text[_at] != '0';
            ++_at;
        }
        if (_at == fraction)
            return _fail();
    }
    if (_at < _size && (_text[_at] == 'e' || _text[_at] == 'E')) {
        integer = false;
        ++_at;
        if (_at < _size && (_text[_at] == '+' || _text[_at] == '-'))
            ++_at;
        const qsizetype exponent = _at;
        while (_at < _size && isDigit(_text[_at]))
            ++_at;
        if (_at == exponent)
            return _fail();
    }
    if (_at - start > kMaxNumberLength)
        return _fail();
    if (integer) {
        if (digitsTo - digitsFrom > kMaxIntegerDigits)
            return _fail();
        qint64 n = 0;
        for (qsizetype i = digitsFrom; i < digitsTo; ++i)
            n = n * 10 + (_text[i] - '0');
        out = double(digitsFrom > start ? -n : n);
        return true;
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(_text + start, _text + _at, d);
    if (ec != std::errc() || end != _text + _at || !std::isfinite(d))
        return _fail();
    // Qt refuses a real that underflows to zero; subnormals are left to it too.
    if ((d == 0 && nonZeroDigit) || (d != 0 && std::fabs(d) < std::numeric_limits<double>::min()))
        return _fail();
    // Qt keeps no negative zero: "-0.0" reads as 0.
    out = d == 0 ? 0.0 : d;
    return true;
}
