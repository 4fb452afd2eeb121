#include "json_byte_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

namespace ondemand = simdjson::ondemand;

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

// A token as simdjson hands it on runs to the next structural character,
// blanks after the value included.
std::string_view trimmed(std::string_view token)
{
    while (!token.empty() && isBlank(token.back()))
        token.remove_suffix(1);
    return token;
}

// The length of a key as written: the bytes up to its closing quote, or up
// to a backslash that begins an escape; `ascii` tells whether none of them
// is 0x80 or above. The index has found the closing quote, and simdjson's
// padding follows the text: the sixteen bytes read at a time stay within it.
size_t keyLength(const char *p, bool &ascii)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    unsigned high = 0;
    for (size_t i = 0;; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const auto end
            = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))));
        // As signed bytes, those from 0x80 up are negative: their sign bits.
        const auto bytes = unsigned(_mm_movemask_epi8(v));
        if (end) {
            const unsigned at = unsigned(__builtin_ctz(end));
            ascii = !high && !(bytes & ((1u << at) - 1));
            return i + at;
        }
        high |= bytes;
    }
#else
    size_t i = 0;
    ascii = true;
    for (; p[i] != '"' && p[i] != '\\'; ++i)
        ascii = ascii && static_cast<unsigned char>(p[i]) < 0x80;
    return i;
#endif
}

// What a text as written holds: a backslash (an escape), a byte of 0x80 or
// above. Sixteen bytes at a time where the processor can; simdjson's padding
// follows the text, so a read past its end stays within the buffer.
struct Holds {
    bool escape = false;
    bool high = false;
};
Holds holdsIn(const char *p, size_t n)
{
    Holds out;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    unsigned escape = 0, high = 0;
    for (size_t i = 0; i < n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const unsigned within = n - i >= 16 ? 0xFFFFu : (1u << (n - i)) - 1;
        escape |= unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash))) & within;
        high |= unsigned(_mm_movemask_epi8(v)) & within;
    }
    out.escape = escape != 0;
    out.high = high != 0;
#else
    for (size_t i = 0; i < n; ++i) {
        out.escape = out.escape || p[i] == '\\';
        out.high = out.high || static_cast<unsigned char>(p[i]) >= 0x80;
    }
#endif
    return out;
}

// Whether UTF-8 the index has already checked holds a noncharacter.
bool holdsNoncharacter(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            ++p;
            continue;
        }
        const int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
        if (end - p < length)
            return true; // cannot be, once checked; refused all the same
        char32_t code = b0 & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (p[i] & 0x3F);
        if (isNoncharacter(code))
            return true;
        p += length;
    }
    return false;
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

// Whether the escapes of a text as written name a surrogate: pairs and lone
// halves alike are left to Qt.
bool escapesSurrogate(std::string_view raw)
{
    for (size_t i = 0; i + 1 < raw.size(); ++i) {
        if (raw[i] != '\\')
            continue;
        if (raw[++i] != 'u' || raw.size() - i < 5)
            continue;
        char32_t u = 0;
        for (size_t j = 1; j <= 4; ++j)
            u = (u << 4) | char32_t(std::max(hexDigit(raw[i + j]), 0));
        if (u >= 0xD800 && u <= 0xDFFF)
            return true;
        i += 4;
    }
    return false;
}

// Integers of up to 18 digits are exact in 64 bits, as Qt keeps them.
constexpr qsizetype kMaxIntegerDigits = 18;
constexpr qsizetype kMaxNumberLength = 64;
constexpr int kMaxDepth = 64;

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, the whole token, read as
// Qt reads it: an integer as its exact 64-bit value, anything else correctly
// rounded.
bool numberOf(std::string_view token, double &out)
{
    const char *start = token.data();
    const char *end = start + token.size();
    const char *at = start;
    if (at < end && *at == '-')
        ++at;
    const char *digitsFrom = at;
    if (at < end && *at == '0') {
        ++at;
    } else if (at < end && isDigit(*at)) {
        while (at < end && isDigit(*at))
            ++at;
    } else {
        return false;
    }
    const char *digitsTo = at;
    bool integer = true;
    bool nonZeroDigit = false;
    for (const char *i = digitsFrom; i < digitsTo; ++i)
        nonZeroDigit = nonZeroDigit || *i != '0';
    if (at < end && *at == '.') {
        integer = false;
        const char *fraction = ++at;
        while (at < end && isDigit(*at)) {
            nonZeroDigit = nonZeroDigit || *at != '0';
            ++at;
        }
        if (at == fraction)
            return false;
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        integer = false;
        ++at;
        if (at < end && (*at == '+' || *at == '-'))
            ++at;
        const char *exponent = at;
        while (at < end && isDigit(*at))
            ++at;
        if (at == exponent)
            return false;
    }
    if (at != end || at - start > kMaxNumberLength)
        return false;
    if (integer) {
        if (digitsTo - digitsFrom > kMaxIntegerDigits)
            return false;
        qint64 n = 0;
        for (const char *i = digitsFrom; i < digitsTo; ++i)
            n = n * 10 + (*i - '0');
        out = double(digitsFrom > start ? -n : n);
        return true;
    }
    double d = 0;
    const auto [stop, ec] = std::from_chars(start, end, d);
    if (ec != std::errc() || stop != end || !std::isfinite(d))
        return false;
    // Qt refuses a real that underflows to zero; subnormals are left to it too.
    if ((d == 0 && nonZeroDigit) || (d != 0 && std::fabs(d) < std::numeric_limits<double>::min()))
        return false;
    // Qt keeps no negative zero: "-0.0" reads as 0.
    out = d == 0 ? 0.0 : d;
    return true;
}

} // namespace

struct JsonByteReader::State {
    // simdjson reads a little past the text's end: a copy with room after it.
    simdjson::padded_string text;
    ondemand::parser parser;
    ondemand::document document;
    bool failed = false;
    // What comes next: the value at the top, the value a key or slot
    // announced (`value`), or a key, a slot or a closing bracket.
    enum class Next { Top, Value, Entry } next = Next::Top;
    ondemand::value value;
    struct Level {
        bool object = true;
        bool first = true;
        ondemand::object_iterator fields;
        ondemand::array_iterator elements;
    };
    std::array<Level, kMaxDepth> levels {};
    int depth = 0;

    const char *here()
    {
        const char *at = nullptr;
        return document.current_location().get(at) == simdjson::SUCCESS ? at : nullptr;
    }
};

JsonByteReader::JsonByteReader(QByteArrayView text)
    : _s(std::make_unique<State>())
{
    // Qt's parser passes over a byte-order mark; rare enough to leave to it.
    if (text.startsWith("\xEF\xBB\xBF")) {
        _s->failed = true;
        return;
    }
    _s->text = simdjson::padded_string(text.data(), size_t(text.size()));
    if (_s->parser.iterate(_s->text).get(_s->document) != simdjson::SUCCESS)
        _s->failed = true;
}

JsonByteReader::~JsonByteReader() = default;

bool JsonByteReader::failed() const
{
    return _s->failed;
}

qsizetype JsonByteReader::position() const
{
    const char *at = _s->here();
    return at ? qsizetype(at - _s->text.data()) : qsizetype(_s->text.size());
}

bool JsonByteReader::_fail()
{
    _s->failed = true;
    return false;
}

char JsonByteReader::peek()
{
    if (_s->failed || _s->next == State::Next::Entry)
        return '\0';
    if (_s->next == State::Next::Value)
        return _s->value.raw_json_token().front();
    const char *at = _s->here();
    return at ? *at : '\0';
}

bool JsonByteReader::atEnd()
{
    return !_s->failed && _s->depth == 0 && _s->next == State::Next::Entry && _s->document.is_alive()
        && _s->document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

bool JsonByteReader::_enter(char open)
{
    State &s = *_s;
    if (s.failed || s.next == State::Next::Entry || s.depth == kMaxDepth || peek() != open)
        return _fail();
    State::Level &level = s.levels[size_t(s.depth)];
    level.object = open == '{';
    level.first = true;
    const bool top = s.next == State::Next::Top;
    if (level.object) {
        ondemand::object o;
        const auto got = top ? s.document.get_object().get(o) : s.value.get_object().get(o);
        if (got != simdjson::SUCCESS || o.begin().get(level.fields) != simdjson::SUCCESS)
            return _fail();
    } else {
        ondemand::array a;
        const auto got = top ? s.document.get_array().get(a) : s.value.get_array().get(a);
        if (got != simdjson::SUCCESS || a.begin().get(level.elements) != simdjson::SUCCESS)
            return _fail();
    }
    ++s.depth;
    s.next = State::Next::Entry;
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

bool JsonByteReader::nextKey(QByteArrayView &key)
{
    State &s = *_s;
    if (s.failed || s.depth == 0 || s.next != State::Next::Entry || !s.levels[size_t(s.depth - 1)].object)
        return _fail();
    State::Level &level = s.levels[size_t(s.depth - 1)];
    if (level.first)
        level.first = false;
    else
        ++level.fields;
    if (!(level.fields != level.fields)) {
        // Left at its "}"; a fault met there leaves the reader short of the end.
        --s.depth;
        return false;
    }
    ondemand::field field;
    if ((*level.fields).get(field) != simdjson::SUCCESS)
        return _fail();
    // The key as written, up to its closing quote: one holding an escape
    // would not be the bytes it names.
    const char *from = field.key().raw();
    bool ascii = true;
    const char *to = from + keyLength(from, ascii);
    if (*to == '\\')
        return _fail();
    const std::string_view raw(from, size_t(to - from));
    if (!ascii && (raw.substr(0, 3) == "\xEF\xBB\xBF" || holdsNoncharacter(raw)))
        return _fail();
    key = QByteArrayView(from, to - from);
    s.value = std::move(field).value();
    s.next = State::Next::Value;
    return true;
}

bool JsonByteReader::nextElement()
{
    State &s = *_s;
    if (s.failed || s.depth == 0 || s.next != State::Next::Entry || s.levels[size_t(s.depth - 1)].object)
        return _fail();
    State::Level &level = s.levels[size_t(s.depth - 1)];
    if (level.first)
        level.first = false;
    else
        ++level.elements;
    if (!(level.elements != level.elements)) {
        // Left at its closing bracket; a fault met there leaves the reader short of the end.
        --s.depth;
        return false;
    }
    // An empty slot ("[1,]") is invalid; the value reader says so.
    if ((*level.elements).get(s.value) != simdjson::SUCCESS)
        return _fail();
    s.next = State::Next::Value;
    return true;
}

bool JsonByteReader::_literal(QByteArrayView word)
{
    if (trimmed(_s->value.raw_json_token()) != std::string_view(word.data(), size_t(word.size())))
        return _fail();
    _s->next = State::Next::Entry;
    return true;
}

bool JsonByteReader::_number(double &out)
{
    if (!numberOf(trimmed(_s->value.raw_json_token()), out))
        return _fail();
    _s->next = State::Next::Entry;
    return true;
}

bool JsonByteReader::_string(Json::Scalar *out)
{
    State &s = *_s;
    const std::string_view raw = trimmed(s.value.raw_json_token());
    if (raw.size() < 2 || raw.back() != '"')
        return _fail();
    // The index has checked the text as UTF-8 and found no control character
    // in it: a text without escapes is its own bytes, read in place.
    std::string_view text = raw.substr(1, raw.size() - 2);
    Holds holds = holdsIn(text.data(), text.size());
    // Taken, escaped or not: a text left for simdjson to pass over would let
    // a colon after it pass for a key's.
    if (!holds.escape) {
        simdjson::ondemand::raw_json_string taken;
        if (s.value.get_raw_json_string().get(taken) != simdjson::SUCCESS)
            return _fail();
    } else {
        if (escapesSurrogate(text) || s.value.get_string().get(text) != simdjson::SUCCESS)
            return _fail();
        // An escape may stand for any character.
        holds.high
            = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    s.next = State::Next::Entry;
    // QString::fromUtf8 would drop a U+FEFF at the start, which Qt's parser
    // drops written out and keeps escaped.
    if (holds.high && (text.substr(0, 3) == "\xEF\xBB\xBF" || holdsNoncharacter(text)))
        return _fail();
    if (out) {
        out->text = QString();
        out->utf8 = QByteArrayView(text.data(), qsizetype(text.size()));
        out->ascii = !holds.high;
    }
    return true;
}

bool JsonByteReader::read(Json::Scalar &out)
{
    using Kind = Json::Scalar::Kind;
    out.utf8 = QByteArrayView();
    // Qt's parser takes only an object or an array at the top.
    if (_s->next != State::Next::Value)
        return _s->next == State::Next::Top && (peek() == '{' || peek() == '[') ? skip() : _fail();
    switch (peek()) {
    case '"':
        out.kind = Kind::Text;
        return _string(&out);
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
    if (_s->failed || _s->next == State::Next::Entry)
        return _fail();
    switch (peek()) {
    case '{': {
        if (!enterObject())
            return false;
        QByteArrayView key;
        while (nextKey(key))
            if (!skip())
                return false;
        return !_s->failed;
    }
    case '[':
        if (!enterArray())
            return false;
        while (nextElement())
            if (!skip())
                return false;
        return !_s->failed;
    default:
        if (_s->next != State::Next::Value)
            return _fail();
        if (peek() == '"')
            return _string(nullptr);
        Json::Scalar ignored;
        return read(ignored);
    }
}
