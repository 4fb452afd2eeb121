/*
 * Checks StockListReader against parsedStockReading, which gives either a list of batches or a
 * failure text for the same bytes. The comparisons follow a one-sided rule: the reader may decline
 * a text and return nothing, but where it returns a list, the parsed reading must be a list too,
 * and compareBatches is given both. One table holds answers the reader has to take, another those
 * it has to leave together with what the parsed reading then says. Two more tests cut, change and
 * extend an answer position by position under the same rule, and the last looks at the JSON object
 * a batch hands out.
 */
#include "stock_list_reader.h"
#include "stock_reading.h"
#include "test_platform.h"

#include <QTest>

namespace
{

// The argument is pasted between the brackets as it stands, so it must already be JSON objects
// with commas between them.
QByteArray answerOf(const QByteArray &batches)
{
    return "{\"success\":true,\"items\":[" + batches + "]}";
}

// The backend's shape, and each kind in each field.
const QByteArray kBatches = QByteArrayLiteral(
    "{\"stock_id\":5,\"purchase_id\":100004,\"item_name\":\"Dolo 650\",\"batch_number\":\"BT5X\","
    "\"expiry_date\":\"2027-05-28 00:00:00\",\"current_quantity\":\"21\",\"units_per_pack\":15,"
    "\"purchase_units_per_pack\":10,\"sales_price\":\"34.50\",\"purchase_rate\":24.25,\"gst_percent\":12,"
    "\"manufacturer\":\"Micro Labs\",\"category\":\"Tablet\",\"pack_size\":\"1x15\",\"barcode\":\"P12-100004\","
    "\"location\":{\"rack\":\"A\",\"shelf\":[3,\"left\"]},\"hsn_code\":\"30049099\"},"
    "{\"barcode\":8901234567890,\"pack_size\":10,\"category\":{},\"manufacturer\":false,\"gst_percent\":null,"
    "\"purchase_rate\":\"abc\",\"sales_price\":true,\"expiry_date\":20270101,\"batch_number\":[],"
    "\"item_name\":12.5,\"units_per_pack\":null,\"purchase_units_per_pack\":15,\"current_quantity\":-4,"
    "\"purchase_id\":\"3\",\"stock_id\":\"9\"},"
    "{\"stock_id\":\" 7 \",\"purchase_id\":\"+8\",\"current_quantity\":\"1e3\",\"sales_price\":\" 4.5\","
    "\"purchase_rate\":\"5.\",\"gst_percent\":\".5\",\"batch_number\":null,\"item_name\":null,\"expiry_date\":null,"
    "\"units_per_pack\":\"12\"},"
    "{\"item_name\":\"Cough \\\"DX\\\" Syrup\\n\\u20b9 \xE2\x82\xB9\",\"manufacturer\":\"caf\xC3\xA9\","
    "\"stock_\xC3\xAD"
    "d\":6,\"Stock_id\":1,\"stock_id \":2,\"\":\"empty\",\"sales_price\":-0.0,\"stock_id\":11},"
    "{}");

} // namespace

class TestStockListReader : public QObject
{
    Q_OBJECT

private slots:
    // Answers the reader must take itself: the test fails if it declines one, even where the
    // parsed reading copes.
    void readsAsTheParsedAnswerReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The five batches give the same fields as numbers, numeric texts, null, booleans, lists
        // and objects, with the keys in differing order. The fourth adds near misses of stock_id,
        // such as a capital S or a trailing space, beside the real key.
        QTest::newRow("every kind in every field") << answerOf(kBatches);
        // With success true the list may be absent or null and both readings still give batches.
        // Without success the same absence is a failure, as the next table shows.
        QTest::newRow("success, items missing") << QByteArray("{\"success\":true,\"message\":\"none\"}");
        QTest::newRow("success, items null") << QByteArray("{\"items\":null,\"success\":true}");
        QTest::newRow("success null is not given") << QByteArray("{\"success\":null,\"items\":[{\"stock_id\":1}]}");
        // An id of 0, as number or text, and an absent id may repeat within one list. A repeated
        // id such as 4 may not, see the next table.
        QTest::newRow("one stock id among batches without")
            << QByteArray("{\"items\":[{\"stock_id\":0},{\"stock_id\":4},{},{\"stock_id\":\"0\"}]}");
        QTest::newRow("items empty") << QByteArray(" {\"items\" : [ ] } ");
        QTest::newRow("entries that are no objects passed over")
            << QByteArray("{\"items\":[1,\"x\",null,[{\"stock_id\":3}],{\"stock_id\":2},true]}");
        // The items key inside meta lies one level down and does not count as a second list; two
        // at the top would make the reader decline.
        QTest::newRow("other keys around the list")
            << QByteArray("{\"total\":2,\"items\":[{\"stock_id\":1}],\"meta\":{\"items\":\"not this\"},\"x\":[]}");
        // Repeats of total at the top and of note inside the batch do not stop the reader, whereas
        // a repeated stock_id in a batch does.
        QTest::newRow("a key given twice outside the batches")
            << QByteArray("{\"total\":1,\"total\":2,\"items\":[{\"stock_id\":1,\"note\":1,\"note\":2}]}");
    }
    void readsAsTheParsedAnswerReads()
    {
        TestEnvironment env;
        QFETCH(QByteArray, text);
        const auto read = StockListReader::read(text);
        // A declined text must end the test here, because the result is dereferenced below.
        QVERIFY(read);
        const auto parsed = parsedStockReading(text);
        QVERIFY(std::holds_alternative<QList<StockBatch>>(parsed));
        compareBatches(*read, std::get<QList<StockBatch>>(parsed));
    }

    // What the reader leaves to the parsed answer, and what that then says.
    void leavesTheRestToTheParsedAnswer_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("parsed"); // the parsed reading's failure; empty: a list
        // What the parsed reading says when the answer has no usable list or breaks a rule; a
        // refusal gives its own message instead.
        const QString invalid = QStringLiteral("Invalid response from server");
        QTest::newRow("items a text") << QByteArray("{\"items\":\"none\"}") << invalid;
        QTest::newRow("items an object") << QByteArray("{\"items\":{\"stock_id\":1}}") << invalid;
        // Declining is not failing: here the parsed reading still gives a list, so the expected
        // failure text is empty.
        QTest::newRow("items twice") << QByteArray("{\"items\":[],\"items\":[{\"stock_id\":1}]}") << QString();
        QTest::newRow("a refusal beside its items")
            << QByteArray("{\"success\":false,\"message\":\"Session expired\",\"items\":[{\"stock_id\":1}]}")
            << "Session expired";
        // The refusal comes after a complete list, so the reader cannot hand out batches as soon
        // as the list closes; it has to see the rest of the answer first.
        QTest::newRow("a refusal after its items")
            << QByteArray("{\"items\":[],\"message\":\"No access\",\"success\":false}") << "No access";
        // Only the JSON value true counts as success; the text "true" is taken as a refusal and
        // its message is shown.
        QTest::newRow("success as text") << QByteArray("{\"success\":\"true\",\"message\":\"odd\",\"items\":[]}")
                                         << "odd";
        QTest::newRow("success twice") << QByteArray("{\"success\":true,\"success\":true,\"items\":[]}") << QString();
        QTest::newRow("items missing") << QByteArray("{\"message\":\"none\"}") << invalid;
        QTest::newRow("items null") << QByteArray("{\"items\":null}") << invalid;
        // The number 4 and the text "4" are the same id, so the first and third batch clash.
        QTest::newRow("a stock id twice")
            << QByteArray("{\"items\":[{\"stock_id\":4},{\"stock_id\":5},{\"stock_id\":\"4\"}]}") << invalid;
        QTest::newRow("a stock id twice, success said")
            << answerOf("{\"stock_id\":4,\"item_name\":\"A\"},{\"stock_id\":4,\"item_name\":\"B\"}") << invalid;
        QTest::newRow("a field twice in a batch")
            << QByteArray("{\"items\":[{\"stock_id\":1,\"stock_id\":2}]}") << QString();
        // One batch out of range fails the whole answer; the valid batch before it is not returned
        // alone.
        QTest::newRow("a batch out of range")
            << QByteArray("{\"items\":[{\"stock_id\":1},{\"stock_id\":-7}]}") << invalid;
        // This value would still fit a 32-bit int, whose lowest is -2147483648, so the limit is
        // tighter than the type.
        QTest::newRow("a quantity past the limit")
            << QByteArray("{\"items\":[{\"current_quantity\":\"-2000000000\"}]}") << invalid;
        QTest::newRow("an escape in a key") << QByteArray("{\"items\":[{\"stock\\u005fid\":4}]}") << QString();
        QTest::newRow("a list at the top") << QByteArray("[{\"stock_id\":1}]") << invalid;
        // Dropping one byte removes just the closing brace: all five batches are complete, yet the
        // answer must not be read.
        QTest::newRow("cut short") << answerOf(kBatches).chopped(1) << invalid;
        QTest::newRow("a warning before the JSON") << "<br />Notice: x\n" + answerOf("{}") << invalid;
        QTest::newRow("empty") << QByteArray() << invalid;
        QTest::newRow("a key beginning with U+FEFF")
            << QByteArray("{\"items\":[{\"stock_id\":1,\"\xEF\xBB\xBFitem_name\":\"Dolo\"}]}") << QString();
        QTest::newRow("a key of U+FEFF alone") << QByteArray("{\"items\":[{\"\xEF\xBB\xBF\":1}]}") << QString();
        // The literal is split before the D because D is a hex digit and would otherwise be taken
        // into the \xBF escape.
        QTest::newRow("a text beginning with U+FEFF") << QByteArray("{\"items\":[{\"item_name\":\"\xEF\xBB\xBF"
                                                                    "Dolo\"}]}")
                                                      << QString();
        QTest::newRow("U+FEFF before the list's key")
            << QByteArray("{\"success\":true,\"\xEF\xBB\xBFitems\":[{\"stock_id\":1}]}") << QString();
        QTest::newRow("an escaped U+FEFF first in a text")
            << QByteArray("{\"items\":[{\"item_name\":\"\\ufeffDolo\"}]}") << QString();
        QTest::newRow("a surrogate pair")
            << QByteArray("{\"items\":[{\"item_name\":\"\\ud83d\\udc8a\"}]}") << QString();
    }
    void leavesTheRestToTheParsedAnswer()
    {
        TestEnvironment env;
        QFETCH(QByteArray, text);
        QFETCH(QString, parsed);
        // The reader must decline each row, also those the parsed reading turns into a list;
        // otherwise the row belongs in the table above.
        QVERIFY(!StockListReader::read(text));
        const auto reading = parsedStockReading(text);
        if (parsed.isEmpty())
            QVERIFY(std::holds_alternative<QList<StockBatch>>(reading));
        else
            QCOMPARE(std::get<QString>(reading), parsed);
    }

    // Every cut and every one-byte change of an answer: what the reader
    // still reads, the parsed answer reads alike.
    void mutatedAnswers_readOnlyAsTheParsedAnswerReads()
    {
        TestEnvironment env;
        const QByteArray base
            = answerOf("{\"stock_id\":5,\"item_name\":\"Dolo \\\"650\\\" \xE2\x82\xB9\",\"batch_number\":null,"
                       "\"expiry_date\":\"2027-05-28\",\"current_quantity\":\"21\",\"units_per_pack\":15,"
                       "\"sales_price\":\"34.50\",\"purchase_rate\":24.25,\"x\":[1,{}]},{\"stock_id\":\"6\",\"gst_"
                       "percent\":1e1}");
        QVERIFY(StockListReader::read(base));
        // Sixteen characters that matter to JSON, then a control character, a lone UTF-8
        // continuation byte and a lead byte without its follower. The explicit length 3 belongs to
        // those last bytes.
        const QByteArray replacements = QByteArray("\"\\{}[],: 09-.eun") + QByteArray("\x01\x80\xC3", 3);
        int read = 0;
        // A failed check returns from this lambda only, which is why the loop below asks
        // currentTestFailed before going on to the next position.
        const auto check = [&](const QByteArray &text) {
            const auto batches = StockListReader::read(text);
            if (!batches)
                return;
            ++read;
            const auto parsed = parsedStockReading(text);
            QVERIFY2(std::holds_alternative<QList<StockBatch>>(parsed), text.constData());
            compareBatches(*batches, std::get<QList<StockBatch>>(parsed));
        };
        // Each position gives 21 texts: the answer cut there, the answer without that byte, and 19
        // replacements. Position 0 includes the empty text.
        for (qsizetype i = 0; i < base.size() && !QTest::currentTestFailed(); ++i) {
            check(base.left(i));
            check(base.left(i) + base.mid(i + 1));
            for (const char c : replacements) {
                QByteArray t = base;
                t[i] = c;
                check(t);
            }
        }
        // Guards against a test that passes because nothing was read: on average more than one
        // text per position must reach the comparison.
        QVERIFY(read > base.size());
    }

    // Characters written out, inserted at every place of an answer (a small
    // fuzzing table of the two readers): whatever the text reader still
    // reads, the parsed answer reads alike. U+FEFF first in a key was read
    // as the plain key by the parsed answer only.
    void insertedCharacters_readOnlyAsTheParsedAnswerReads_data()
    {
        QTest::addColumn<QByteArray>("inserted");
        QTest::addColumn<bool>("readsSome"); // somewhere the text reader still reads the answer
        QTest::newRow("U+FEFF") << QByteArray("\xEF\xBB\xBF") << true;
        QTest::newRow("U+FEFF twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << true;
        // False means the reader must decline the answer wherever these bytes are put, inside a
        // text as well as between tokens.
        QTest::newRow("U+FFFE") << QByteArray("\xEF\xBF\xBE") << false;
        QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBF") << false;
        QTest::newRow("U+FFFD") << QByteArray("\xEF\xBF\xBD") << true;
        QTest::newRow("U+200B") << QByteArray("\xE2\x80\x8B") << true;
        QTest::newRow("U+2028") << QByteArray("\xE2\x80\xA8") << true;
        QTest::newRow("no-break space") << QByteArray("\xC2\xA0") << true;
        // Six plain characters starting with a backslash, not a zero byte, so the QByteArray
        // constructor takes them whole.
        QTest::newRow("U+0000 escaped") << QByteArray("\\u0000") << true;
        QTest::newRow("U+FEFF escaped") << QByteArray("\\ufeff") << true;
        QTest::newRow("a lone surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("a pill") << QByteArray("\xF0\x9F\x92\x8A") << true;
        QTest::newRow("DEL") << QByteArray("\x7F") << true;
        QTest::newRow("a tab") << QByteArray("\t") << true;
    }
    void insertedCharacters_readOnlyAsTheParsedAnswerReads()
    {
        TestEnvironment env;
        QFETCH(QByteArray, inserted);
        QFETCH(bool, readsSome);
        const QByteArray base = answerOf("{\"stock_id\":5,\"item_name\":\"Dolo 650\",\"batch_number\":\"B1\","
                                         "\"expiry_date\":\"2027-05-28\",\"current_quantity\":21,\"x\":\"\"},{}");
        int read = 0;
        // Runs to base.size() inclusive, so the characters are also tried after the closing brace.
        for (qsizetype i = 0; i <= base.size() && !QTest::currentTestFailed(); ++i) {
            const QByteArray text = base.left(i) + inserted + base.mid(i);
            const auto batches = StockListReader::read(text);
            if (!batches)
                continue;
            ++read;
            const auto parsed = parsedStockReading(text);
            QVERIFY2(std::holds_alternative<QList<StockBatch>>(parsed), text.constData());
            compareBatches(*batches, std::get<QList<StockBatch>>(parsed));
        }
        // Works both ways: a row marked true must be read somewhere, so its comparisons did run,
        // and a row marked false nowhere.
        QCOMPARE(read > 0, readsSome);
    }

    // A batch read from the text keeps its own object for the views that
    // read further keys, and nothing of its neighbours.
    void jsonOfABatch_isItsOwnObject()
    {
        TestEnvironment env;
        const auto batches = StockListReader::read(answerOf(kBatches));
        QVERIFY(batches);
        // The empty object at the end counts as a batch of its own.
        QCOMPARE(batches->size(), 5);
        const QJsonObject first = batches->first().json();
        QCOMPARE(first.value(QStringLiteral("hsn_code")).toString(), QStringLiteral("30049099"));
        QCOMPARE(first.value(QStringLiteral("location")).toObject().value(QStringLiteral("rack")).toString(),
            QStringLiteral("A"));
        QCOMPARE(batches->first().value(QStringLiteral("stock_id")).toInt(), 5);
        // The last batch was written as {}, so any key found here would have come from a
        // neighbour.
        QVERIFY(batches->last().json().isEmpty());
        // A copy outlives the list it came from.
        const StockBatch kept = batches->at(1);
        // The answer gave this id as the text "9", and json() keeps it a string instead of turning
        // it into a number.
        QCOMPARE(kept.json().value(QStringLiteral("stock_id")).toString(), QStringLiteral("9"));
    }
};

QTEST_GUILESS_MAIN(TestStockListReader)
#include "test_stock_list_reader.moc"
