#pragma once

#include "json_read.h"

#include <QByteArrayView>

#include <array>

/// A strict reader of JSON text straight from its UTF-8 bytes, for answers
/// too large to build a QJsonDocument of first.
///
/// It reads a subset of what Qt's parser reads, each value exactly as Qt
/// reads it, and gives up at anything outside that subset: invalid JSON, a
/// key holding an escape, a text beginning with U+FEFF (Qt's parser drops
/// it written out, keeps it escaped), an escaped surrogate or noncharacter, an integer
/// of more than 18 digits, a real that under- or overflows, nesting deeper
/// than 64 levels. `failed()` then tells the caller to leave the text to
/// QJsonDocument, whose verdict holds; nothing read so far may be used.
///
///   JsonByteReader r(body);
///   QByteArrayView key;
///   Json::Scalar v;
///   if (r.enterObject())
///       while (r.nextKey(key))
///           key == "id" ? r.read(v) : r.skip();
///   if (r.failed() || !r.atEnd()) ...
class JsonByteReader final
{
public:
    explicit JsonByteReader(QByteArrayView text);

    bool failed() const { return _failed; }
    /// The offset of the next byte to read.
    qsizetype position() const { return _at; }

    /// The first byte of the next value (blanks skipped), or 0 at the end.
    char peek();
    /// Enters the object or array that comes next; fails on anything else.
    bool enterObject();
    bool enterArray();
    /// The next key of the object entered last, with the ":" after it read;
    /// false at the object's "}" (then left) or on failure. The key is a view
    /// of the text's bytes, valid while the text lives.
    bool nextKey(QByteArrayView &key);
    /// Whether another element of the array entered last follows; false at
    /// its "]" (then left) or on failure.
    bool nextElement();
    /// Reads the next value; an array or an object is checked through and
    /// reads as `Other`.
    bool read(Json::Scalar &out);
    /// Checks the next value through without keeping it.
    bool skip();
    /// Only blanks remain.
    bool atEnd();

private:
    bool _fail();
    void _skipBlanks();
    bool _enter(char open);
    bool _next(char close);
    bool _string(QString *out);
    bool _escapedString(qsizetype start, QString *out);
    int _character() const;
    bool _number(double &out);
    bool _literal(QByteArrayView word);

    const char *_text;
    qsizetype _size;
    qsizetype _at = 0;
    bool _failed = false;
    // Whether the last text read held an escape.
    bool _escaped = false;
    // Each open level: the bracket that closes it, and whether it still
    // awaits its first entry.
    struct Level {
        char close = '\0';
        bool first = true;
    };
    static constexpr int kMaxDepth = 64;
    std::array<Level, kMaxDepth> _levels {};
    int _depth = 0;
};
