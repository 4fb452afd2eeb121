#pragma once

#include "json_read.h"

#include <QByteArrayView>

#include <memory>

/// A strict reader of JSON text straight from its UTF-8 bytes, for answers
/// too large to build a QJsonDocument of first. The text is indexed and
/// checked as UTF-8 in one pass by simdjson; every value is then read through
/// in order, none taken on trust.
///
/// It reads a subset of what Qt's parser reads, each value exactly as Qt
/// reads it, and gives up at anything outside that subset: invalid JSON, a
/// value at the top that is no object or array, a key holding an escape, a
/// text beginning with U+FEFF (Qt's parser drops it written out, keeps it
/// escaped), an escaped surrogate or noncharacter, an integer of more than 18
/// digits, a real that under- or overflows, nesting deeper than 64 levels.
/// `failed()` then tells the caller to leave the text to QJsonDocument,
/// whose verdict holds; nothing read so far may be used.
///
///   JsonByteReader r(body);
///   QByteArrayView key;
///   Json::Scalar v;
///   if (r.enterObject())
///       while (r.nextKey(key))
///           key == "id" ? r.read(v) : r.skip();
///   if (r.failed() || !r.atEnd()) ...
///
/// Every value a key or a slot announces must be read, skipped or entered
/// before the next key or slot; one passed over fails the reading.
class JsonByteReader final
{
public:
    explicit JsonByteReader(QByteArrayView text);
    ~JsonByteReader();
    JsonByteReader(const JsonByteReader &) = delete;
    JsonByteReader &operator=(const JsonByteReader &) = delete;

    bool failed() const;
    /// The offset of the next byte to read: the first byte of the value
    /// that comes next, or just past the object or array left last.
    qsizetype position() const;

    /// The first byte of the next value, or 0 at the end.
    char peek();
    /// Enters the object or array that comes next; fails on anything else.
    bool enterObject();
    bool enterArray();
    /// The next key of the object entered last, with the ":" after it read;
    /// false at the object's "}" (then left) or on failure. The key is a view
    /// of the text's bytes, valid while the reader lives.
    bool nextKey(QByteArrayView &key);
    /// Whether another element of the array entered last follows; false at
    /// its "]" (then left) or on failure.
    bool nextElement();
    /// Reads the next value; an array or an object is checked through and
    /// reads as `Other`. A text is kept as its bytes (`Json::Scalar::utf8`),
    /// valid while the reader lives.
    bool read(Json::Scalar &out);
    /// Checks the next value through without keeping it.
    bool skip();
    /// The value at the top was read through and nothing follows it.
    bool atEnd();

private:
    struct State;
    bool _fail();
    bool _enter(char open);
    bool _string(Json::Scalar *out);
    bool _number(double &out);
    bool _literal(QByteArrayView word);

    std::unique_ptr<State> _s;
};
