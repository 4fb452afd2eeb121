/*
 * Holds a JSON reader that works straight on bytes against Qt's own parser. readAll runs a text
 * through the reader, where build walks it recursively into a QJsonValue and a map of its numbers
 * by path; compareWithQt then parses the same bytes with QJsonDocument and demands the same
 * values, doubles to the bit. The rule is one-sided: the reader may give up on valid JSON, but
 * whatever it does read must be read by Qt to the same result. The fixed tables check chosen texts
 * on both sides of that rule, and the mutation test applies it to thousands of damaged ones.
 */
#include "json_byte_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// A number of a text and where it stands ("/a/0").
using Numbers = QMap<QString, double>;

// The value at the reader's place, built through the reader alone; false
// when the reader gives up. `repeated` tells of an object that gave a key
// twice, whose parsed form is QJsonDocument's to choose. The numbers are
// also kept as read, since a QJsonValue would hide a negative zero.
bool build(JsonByteReader &r, const QString &path, QJsonValue &out, Numbers &numbers, bool &repeated)
{
    // Only the two openers are told apart here. Any other byte, even a stray closer or a letter,
    // goes on to read(), which has to refuse what is no scalar.
    const char c = r.peek();
    if (c == '{') {
        if (!r.enterObject())
            return false;
        QJsonObject o;
        QByteArrayView key;
        while (r.nextKey(key)) {
            // The key becomes a QString of its own before the value is built, so nothing below
            // depends on what the view points at once the reader moves on.
            const QString name = QString::fromUtf8(key);
            QJsonValue v;
            if (!build(r, path + u'/' + name, v, numbers, repeated))
                return false;
            // Must come before the insert, which replaces an older value and would make each key
            // look repeated. In {"a":1,"a":2} the second round finds "a" and sets the flag; as it
            // is one reference through all levels, a repeat deep inside marks the whole text.
            repeated = repeated || o.contains(name);
            o.insert(name, v);
        }
        out = o;
        // nextKey gives false both at the closing brace and on an error, so only failed() tells a
        // finished object from a broken one. The list branch ends the same way.
        return !r.failed();
    }
    if (c == '[') {
        if (!r.enterArray())
            return false;
        QJsonArray a;
        while (r.nextElement()) {
            QJsonValue v;
            // Before the append, a.size() is the index of the element being built: {"a":[5,7]}
            // gives the paths "/a/0" and "/a/1".
            if (!build(r, path + u'/' + QString::number(a.size()), v, numbers, repeated))
                return false;
            a.append(v);
        }
        out = a;
        return !r.failed();
    }
    Json::Scalar s;
    if (!r.read(s))
        return false;
    // A key given twice writes to the same path twice and the later number stays. compareWithQt
    // leaves such texts before it looks at the map.
    if (s.kind == Json::Scalar::Kind::Number)
        numbers.insert(path, s.number);
    out = s.toJsonValue();
    return true;
}

// Collects from a finished value what build collects while reading. Both must spell paths alike,
// or the key lists in compareWithQt would differ: {"a":[1,{"b":2}]} gives "/a/0" and "/a/1/b" on
// either side.
void numbersOf(const QJsonValue &v, const QString &path, Numbers &numbers)
{
    // QJsonValue has one number type, so isDouble holds for 12 as well as for 12.5.
    if (v.isDouble())
        numbers.insert(path, v.toDouble());
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            numbersOf(a.at(i), path + u'/' + QString::number(i), numbers);
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            numbersOf(it.value(), path + u'/' + it.key(), numbers);
    }
}

// Compares the bytes because == takes 0.0 and -0.0 as equal, and a lost sign would go unseen.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The outcome of one pass over a text. Look at read first: after a failure the map may still hold
// the numbers met before it, and value may be unset.
struct Reading {
    bool read = false;
    bool repeated = false;
    QJsonValue value;
    Numbers numbers;
};

// Reads one text from its first byte to its last. The buffer dies on return, which is fine because
// a Reading holds Qt values with their own storage and no view into the bytes.
Reading readAll(const QByteArray &text)
{
    // A buffer of exactly the text's size, without the terminating zero of a
    // QByteArray, so that the address sanitizer sees a read past the end.
    const auto exact = std::make_unique<char[]>(std::max<qsizetype>(text.size(), 1));
    // An empty text still gets an allocation of one byte, but the copy and the view keep its true
    // size of 0.
    std::memcpy(exact.get(), text.constData(), text.size());
    JsonByteReader r(QByteArrayView(exact.get(), text.size()));
    Reading out;
    // atEnd is asked only after build has succeeded, and both must hold: a whole value with more
    // bytes behind it, as in {}{}, counts as not read.
    out.read = build(r, QString(), out.value, out.numbers, out.repeated) && r.atEnd();
    return out;
}

// Kinds, texts and numbers to the bit: 12 and 12.0 alike are numbers, as
// every reader of the backend's answers sees them.
bool same(const QJsonValue &a, const QJsonValue &b)
{
    // With the types known to be equal, one switch on a.type() serves both sides and the
    // conversions below fit each of them.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Double:
        return sameBits(a.toDouble(), b.toDouble());
    case QJsonValue::Array: {
        const QJsonArray x = a.toArray(), y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x.at(i), y.at(i)))
                return false;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // QJsonObject lists its keys sorted, so the order in the text plays no part. Once the
        // lists are equal, y.value() in the loop finds a member for each key.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!same(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

// Look at ok before using the result: after a parse error the document is null, and this gives an
// empty array, just as it does for the valid text [].
QJsonValue parsedByQt(const QByteArray &text, bool &ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    ok = error.error == QJsonParseError::NoError;
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// Whatever the reader reads, Qt reads too, and to the same values.
void compareWithQt(const QByteArray &text, const Reading &reading)
{
    bool qtOk = false;
    const QJsonValue qt = parsedByQt(text, qtOk);
    QVERIFY2(qtOk, text.constData());
    // By now Qt has been shown to accept the text. Only the comparison of values is left out for a
    // repeated key.
    if (reading.repeated)
        return;
    QVERIFY2(same(reading.value, qt), text.constData());
    Numbers qtNumbers;
    numbersOf(qt, QString(), qtNumbers);
    // The keys are compared first because the loop walks Qt's map alone: a number that only the
    // reader found would be missed there, and one it lacked would come back from value() as 0.0.
    QCOMPARE(reading.numbers.keys(), qtNumbers.keys());
    for (auto it = qtNumbers.begin(); it != qtNumbers.end(); ++it)
        QVERIFY2(sameBits(reading.numbers.value(it.key()), it.value()), qPrintable(it.key()));
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt Test
// then runs once for each row.
class TestJsonByteReader : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatQtReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("object of every kind") << QByteArray(
            "{\"a\":1,\"b\":\"x\",\"c\":true,\"d\":false,\"e\":null,\"f\":[],\"g\":{},\"h\":[1,[2,{\"i\":[]}]]}");
        QTest::newRow("blanks everywhere") << QByteArray(" \t\r\n{ \"a\" :\n[ 1 , 2 ]\t, \"b\" : { } } \r\n");
        // The longest integers here have 18 digits; givesUp_data has one of 19 that must be
        // refused.
        QTest::newRow("integers") << QByteArray("[0,-0,7,-7,123456789012345678,-123456789012345678]");
        // Above 2^53 doubles stand 2 apart. 9007199254740993 lies halfway between 9007199254740992
        // and 9007199254740994, and the tie goes to the even one, 9007199254740992.
        QTest::newRow("integers past 2^53 round as Qt rounds them")
            << QByteArray("[9007199254740993,-9007199254740995,999999999999999999]");
        QTest::newRow("reals") << QByteArray("[0.1,-0.0,45.50,1e3,1E-3,2.5e+2,-1.5e-7,0e12,0.000]");
        // The largest finite double and the smallest normal one. 1e400 and 4.9e-324, beyond either
        // end, stand in givesUp_data.
        QTest::newRow("reals at the double range")
            << QByteArray("[1.7976931348623157e308,2.2250738585072014e-308,4.9e-1]");
        QTest::newRow("reals needing correct rounding")
            << QByteArray("[0.30000000000000004,2.675,1.0000000000000002,9007199254740993.0]");
        QTest::newRow("escapes") << QByteArray(
            "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\",\"\\u00e9\\u20B9\\u0000x\",\"a\\u0041\"]");
        QTest::newRow("UTF-8 texts") << QByteArray("[\"\xE2\x82\xB9 12\",\"\xE0\xA4\xA6\xE0\xA4\xB5\xE0\xA4\xBE\","
                                                   "\"\xF0\x9F\x92\x8A\",\"caf\xC3\xA9\"]");
        QTest::newRow("UTF-8 and escapes in one text") << QByteArray("[\"\xC3\xA9\\n\xE2\x82\xB9\"]");
        // The literal is split because a hex escape takes in each hex digit that follows, and the
        // d of the key is one.
        QTest::newRow("non-ASCII key") << QByteArray("{\"stock_\xC3\xAD"
                                                     "d\":6}");
        QTest::newRow("empty key and texts") << QByteArray("{\"\":\"\",\"a\":[\"\"]}");
        QTest::newRow("a key given twice") << QByteArray("{\"a\":1,\"a\":2}");
        // 32 levels have to be read and 65 refused; no row fixes what happens at the depths
        // between.
        QTest::newRow("deep, within the limit") << QByteArray(32, '[') + QByteArray(32, ']');
    }
    void readsWhatQtReads()
    {
        QFETCH(QByteArray, text);
        const Reading reading = readAll(text);
        QVERIFY(reading.read);
        compareWithQt(text, reading);
    }

    // Invalid JSON, and the corners left to Qt's parser: never read.
    void givesUp_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blanks") << QByteArray("  ");
        QTest::newRow("empty slot") << QByteArray("[1,]");
        QTest::newRow("leading comma") << QByteArray("[,1]");
        QTest::newRow("trailing comma in an object") << QByteArray("{\"a\":1,}");
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}");
        QTest::newRow("missing comma") << QByteArray("{\"a\":1 \"b\":2}");
        QTest::newRow("unquoted key") << QByteArray("{a:1}");
        QTest::newRow("unclosed object") << QByteArray("{\"a\":1");
        QTest::newRow("unclosed text") << QByteArray("[\"abc");
        QTest::newRow("wrong closer") << QByteArray("{\"a\":[1}}");
        QTest::newRow("garbage after the value") << QByteArray("{} x");
        QTest::newRow("second value") << QByteArray("{}{}");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("bare point") << QByteArray("[1.]");
        QTest::newRow("point first") << QByteArray("[.5]");
        QTest::newRow("minus alone") << QByteArray("[-]");
        QTest::newRow("plus sign") << QByteArray("[+1]");
        QTest::newRow("empty exponent") << QByteArray("[1e]");
        // Valid JSON that is refused all the same, like the number of 82 characters, the surrogate
        // pair and the escaped key further down. Should the reader learn one of these, its row
        // belongs in readsWhatQtReads_data.
        QTest::newRow("19-digit integer") << QByteArray("[1234567890123456789]");
        QTest::newRow("overflow") << QByteArray("[1e400]");
        QTest::newRow("underflow to zero") << QByteArray("[1e-400]");
        QTest::newRow("subnormal") << QByteArray("[4.9e-324]");
        QTest::newRow("long number") << QByteArray("[0." + QByteArray(80, '1') + "]");
        QTest::newRow("misspelt literal") << QByteArray("[tru]");
        QTest::newRow("capital literal") << QByteArray("[True]");
        QTest::newRow("control character in a text") << QByteArray("[\"a\x01\"]");
        QTest::newRow("raw line break in a text") << QByteArray("[\"a\nb\"]");
        QTest::newRow("unknown escape") << QByteArray("[\"\\x41\"]");
        QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]");
        QTest::newRow("surrogate pair") << QByteArray("[\"\\ud83d\\udc8a\"]");
        QTest::newRow("lone surrogate") << QByteArray("[\"\\udc8a\"]");
        QTest::newRow("escaped noncharacter") << QByteArray("[\"\\uffff\"]");
        // C0 AF would decode to 0x2F, a slash, which fits in one byte; UTF-8 allows only the
        // shortest form.
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xC0\xAF\"]");
        QTest::newRow("encoded surrogate") << QByteArray("[\"\xED\xA0\x80\"]");
        QTest::newRow("cut UTF-8") << QByteArray("[\"\xE2\x82\"]");
        QTest::newRow("stray continuation byte") << QByteArray("[\"\x82\"]");
        // These four bytes would decode to 0x110000, one past the last code point.
        QTest::newRow("past U+10FFFF") << QByteArray("[\"\xF4\x90\x80\x80\"]");
        QTest::newRow("noncharacter in UTF-8") << QByteArray("[\"\xEF\xBF\xBE\"]");
        QTest::newRow("escape in a key") << QByteArray("{\"a\\u0062\":1}");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{}");
        QTest::newRow("too deep") << QByteArray(65, '[') + QByteArray(65, ']');
        // A text followed by a colon reads like a key to a reader that only
        // passes over it.
        QTest::newRow("a colon after a text") << QByteArray("{\"a\":\"b\":\"c\"}");
        QTest::newRow("a colon after a text in a list") << QByteArray("[\"a\":1]");
        QTest::newRow("a number at the top") << QByteArray("12");
        QTest::newRow("a text at the top") << QByteArray("\"x\"");
    }
    void givesUp()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!readAll(text).read);
    }

    // A value must be read or skipped before the next key or slot: one
    // passed over would be taken unchecked.
    void aValuePassedOver_failsTheReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("an object") << QByteArray("{\"a\":{\"b\":[1,2]},\"c\":1}");
        QTest::newRow("a text") << QByteArray("{\"a\":\"b\",\"c\":1}");
        QTest::newRow("a list") << QByteArray("[[1,2],3]");
    }
    void aValuePassedOver_failsTheReading()
    {
        QFETCH(QByteArray, text);
        JsonByteReader r(text);
        QByteArrayView key;
        if (r.peek() == '{') {
            QVERIFY(r.enterObject());
            QVERIFY(r.nextKey(key));
            // The value of the first key is still unread, so this call must fail and not hand out
            // the next key.
            QVERIFY(!r.nextKey(key));
        } else {
            QVERIFY(r.enterArray());
            QVERIFY(r.nextElement());
            QVERIFY(!r.nextElement());
        }
        // A false from nextKey or nextElement could also mean the end of the object or list, so
        // failed() has to confirm the error. atEnd must stay false too, since readAll relies on
        // it.
        QVERIFY(r.failed());
        QVERIFY(!r.atEnd());
    }

    // Every cut and every one-byte change of a text that holds each kind:
    // whatever the reader still reads, Qt reads to the same values.
    void mutatedTexts_readOnlyAsQtReadsThem()
    {
        const QByteArray base = "{\"a\":[1,-0.5,2e3,true,false,null,\"x\\\"\\u00e9\\/\"],"
                                "\"b\":{\"c\":\"\xE2\x82\xB9 12\",\"d\":[]},\"e\":-0,\"f\":\"plain\",\"g\":10.25}";
        // The unchanged text has to be readable, or most of its changed forms would be refused for
        // a reason that has nothing to do with the change.
        QVERIFY(readAll(base).read);
        // Bytes that can turn structure, numbers, escapes or literals into something else, then a
        // control byte, 0x7F and four bytes from 0x80 up that break UTF-8 or start a sequence.
        const QByteArray replacements
            = QByteArray("\"\\{}[],: 09-+.eEuntf") + QByteArray("\x01\x7f\x80\xC3\xE2\xFF", 6);
        QList<QByteArray> texts;
        for (qsizetype i = 0; i < base.size(); ++i) {
            // Each position gives 28 texts: the part before it, the text without its byte, and 26
            // replacements. At position 0 the first of them is the empty text.
            texts.append(base.left(i));
            texts.append(base.left(i) + base.mid(i + 1));
            for (const char c : replacements) {
                QByteArray t = base;
                t[i] = c;
                texts.append(t);
            }
        }
        // Counts the accepted texts. The loop alone would also pass with a reader that refuses
        // everything, so the check after it demands more of them than the base has bytes.
        int read = 0;
        for (const QByteArray &t : texts) {
            const Reading reading = readAll(t);
            if (!reading.read)
                continue;
            ++read;
            compareWithQt(t, reading);
            // A failed QVERIFY inside compareWithQt returns from that helper only, so the loop has
            // to notice the failure itself and stop.
            if (QTest::currentTestFailed())
                return;
        }
        // Changes inside texts and numbers leave many of them readable.
        QVERIFY(read > base.size());
    }
};

// Makes a main() with a QCoreApplication and no GUI. The moc output is included below it because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestJsonByteReader)
#include "test_json_byte_reader.moc"
