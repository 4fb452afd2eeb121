/*
 * Checks how a JSON answer is judged before its rows are used: whether it reports a refusal or
 * lacks its list, whether its rows repeat an id or key, and whether a page's counts contradict
 * each other. The table tests are Qt Test pairs, where a function ending in _data fills the rows
 * and the function of the same name runs once per row. Answers are written as JSON text and pass
 * through parse, so ReadAnswer gets the QJsonObject that a parsed body would give. The last pair
 * checks the message an ApiException ends up with when the given one has nothing to show.
 */
#include "api_exception.h"
#include "read_answer.h"

#include "json_read.h"
#include "made_up_answer.h"

#include <QJsonDocument>
#include <QTest>

namespace
{

// Text that is not JSON, or whose top level is an array, gives an empty object. A typo in a table
// row therefore behaves like the answer {} instead of stopping the test.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The smallest record readRows can build. The test hands readRows a QList<Row> and no reader, so
// the static fromJson is found through the element type and has to keep this name and signature.
struct Row {
    int id = 0;

    // Refuses an entry without a whole "id", naming why, as a record's reader does.
    static std::optional<Row> fromJson(const QJsonObject &o, QString *error)
    {
        // A missing key gives an undefined value, so missing, null and text ids are all refused
        // here. Without this check toInt() would turn them into 0 without a word.
        if (!o.value(QStringLiteral("id")).isDouble()) {
            // The caller may pass a null pointer when it does not want the reason.
            if (error)
                *error = QStringLiteral("an id is missing");
            return std::nullopt;
        }
        return Row { o.value(QStringLiteral("id")).toInt() };
    }
};

} // namespace

class TestReadAnswer : public QObject
{
    Q_OBJECT

private slots:
    // An empty failure text here means "no failure".
    void listFault_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a list") << QByteArray(R"({"rows":[1]})") << QString();
        QTest::newRow("an empty list") << QByteArray(R"({"rows":[]})") << QString();
        QTest::newRow("success and a list") << QByteArray(R"({"success":true,"rows":[]})") << QString();
        // A "success" of true excuses a missing or null list, which then counts as empty. Without
        // "success" the same two answers are failures, as the rows "no list" and "null list" below
        // show.
        QTest::newRow("success without a list is empty") << QByteArray(R"({"success":true})") << QString();
        QTest::newRow("success, null list is empty") << QByteArray(R"({"success":true,"rows":null})") << QString();
        QTest::newRow("success null counts as not given") << QByteArray(R"({"success":null,"rows":[]})") << QString();
        QTest::newRow("refused with a message")
            << QByteArray(R"({"success":false,"message":"Session expired"})") << "Session expired";
        // A refusal wins over a list that is present, so the rows of a refused answer are not
        // used.
        QTest::newRow("refused beside a list")
            << QByteArray(R"({"success":false,"message":"No access","rows":[]})") << "No access";
        QTest::newRow("refused, message trimmed and cleaned")
            << QByteArray(R"({"success":false,"message":" \u202eNo\u0000 access\n"})") << "No access";
        QTest::newRow("refused without a message") << QByteArray(R"({"success":false})") << "Failed to load";
        QTest::newRow("refused, empty message") << QByteArray(R"({"success":false,"message":""})") << "Failed to load";
        // Cleaning leaves nothing of this message, so the caller's fallback is shown. The test for
        // emptiness has to come after the cleaning.
        QTest::newRow("refused, message of controls and direction marks only")
            << QByteArray(R"({"success":false,"message":"\u0007\u2066\u202a\t"})") << "Failed to load";
        QTest::newRow("refused, message not a text")
            << QByteArray(R"({"success":false,"message":12})") << "Failed to load";
        // A "success" of another type is neither true nor absent: it fails the answer even though
        // the list beside it is well formed.
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","rows":[]})") << "Failed to load";
        QTest::newRow("success as 1") << QByteArray(R"({"success":1,"rows":[]})") << "Failed to load";
        QTest::newRow("no list") << QByteArray(R"({"total_count":3})") << "Failed to load";
        QTest::newRow("null list") << QByteArray(R"({"rows":null})") << "Failed to load";
        QTest::newRow("empty answer") << QByteArray("{}") << "Failed to load";
        // "success" excuses a list that is absent or null, but not a value of another type under
        // its key.
        QTest::newRow("list of another kind") << QByteArray(R"({"success":true,"rows":{}})") << "Failed to load";
    }
    void listFault()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, failure);
        const auto fault
            = ReadAnswer::listFault(parse(answer), QStringLiteral("rows"), QStringLiteral("Failed to load"));
        // The table's empty text is turned into "no fault expected" here, so a fault with an empty
        // message cannot be written as a row.
        QCOMPARE(fault.has_value(), !failure.isEmpty());
        if (fault) {
            QCOMPARE(fault->message, failure);
            // The fault comes from the body alone, so it carries no HTTP status.
            QVERIFY(!fault->statusCode);
        }
    }

    // The client's own answers to an empty body and a bare array: the backend
    // wrote no list and no "success", so neither reads as an empty list.
    void madeUpAnswers_holdNoList()
    {
        const QJsonObject empty = MadeUpAnswer::forEmptyBody();
        const QJsonObject array = MadeUpAnswer::forBareArray(QJsonArray { 1, 2 });
        // What the backend itself wrote is the counterpart: it is marked as no made-up kind, and
        // its "success" counts.
        const QJsonObject written = parse(R"({"success":true})");
        QCOMPARE(MadeUpAnswer::kindOf(empty), MadeUpAnswer::Kind::EmptyBody);
        QCOMPARE(MadeUpAnswer::kindOf(array), MadeUpAnswer::Kind::BareArray);
        QCOMPARE(MadeUpAnswer::kindOf(written), MadeUpAnswer::Kind::None);
        QVERIFY(!Json::isSuccess(empty));
        QVERIFY(!Json::isSuccess(array));
        QVERIFY(Json::isSuccess(written));
        for (const QJsonObject &answer : { empty, array }) {
            const auto listed = ReadAnswer::listFault(answer, QStringLiteral("rows"), QStringLiteral("Failed to load"));
            QVERIFY(listed);
            QCOMPARE(listed->message, QStringLiteral("Failed to load"));
            // An empty fallback makes refusal() use its own general text, so the reader still gets
            // a message.
            const auto figures = ReadAnswer::refusal(answer, QString());
            QVERIFY(figures);
            QCOMPARE(figures->message, QStringLiteral("Invalid response from server"));
        }
        // Only a reader that takes "data" as the list reads the array as one.
        QVERIFY(!ReadAnswer::listFault(array, QStringLiteral("data"), QStringLiteral("Failed to load")));
        // The answer made for an empty body holds no list under "data" either, so it fails for
        // that reader too.
        QVERIFY(ReadAnswer::listFault(empty, QStringLiteral("data"), QStringLiteral("Failed to load")));
        // The same missing "rows" that fails both made-up answers is an empty list here, because
        // the backend wrote "success" itself.
        QVERIFY(!ReadAnswer::listFault(written, QStringLiteral("rows"), QStringLiteral("Failed to load")));
    }

    void repeatsId_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("repeats");
        QTest::newRow("none") << QList<int>() << false;
        QTest::newRow("distinct") << QList<int> { 1, 2, 3 } << false;
        QTest::newRow("neighbours") << QList<int> { 1, 1 } << true;
        // The equal ids have three others between them, so comparing neighbours would miss them.
        QTest::newRow("far apart") << QList<int> { 4, 5, 6, 7, 4 } << true;
        // 0 and -1 mean that a row has no id. Such rows are not compared, or two of them would
        // count as a repeat.
        QTest::newRow("rows without ids") << QList<int> { 0, 0, -1, -1 } << false;
        // The zeros are passed over while the second 9 is still found, so a row without an id must
        // not end the search.
        QTest::newRow("one id among rows without") << QList<int> { 0, 9, 0, 9 } << true;
    }
    void repeatsId()
    {
        QFETCH(QList<int>, ids);
        QFETCH(bool, repeats);
        QList<Row> rows;
        for (int id : ids)
            rows.append(Row { id });
        QCOMPARE(ReadAnswer::repeatsId(rows, [](const Row &r) { return r.id; }), repeats);
    }

    void repeatsKey_pairs()
    {
        using Bill = std::pair<QString, QString>;
        // The key is handed over as an optional, and here it is always set.
        auto key = [](const Bill &b) { return std::optional<Bill>(b); };
        // The whole pair is the key: number 7 appears twice, but with different merchants, so
        // nothing repeats.
        const QList<Bill> sameNumberOtherMerchant { { "7", "Apex" }, { "7", "Zen" } };
        QVERIFY(!ReadAnswer::repeatsKey(sameNumberOtherMerchant, key));
        const QList<Bill> twice { { "7", "Apex" }, { "8", "Apex" }, { "7", "Apex" } };
        QVERIFY(ReadAnswer::repeatsKey(twice, key));
    }

    // An empty error text here means the rows were read.
    void readRows_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("error");
        QTest::newRow("rows in the answer's order")
            << QByteArray(R"({"rows":[{"id":3},{"id":1}]})") << QList<int> { 3, 1 } << QString();
        QTest::newRow("an empty list") << QByteArray(R"({"rows":[]})") << QList<int>() << QString();
        // Unlike listFault, readRows takes a missing or null list as no rows and succeeds. Whether
        // the list had to be there is listFault's question.
        QTest::newRow("no list is no rows") << QByteArray(R"({"total_count":4})") << QList<int>() << QString();
        QTest::newRow("a null list is no rows") << QByteArray(R"({"rows":null})") << QList<int>() << QString();
        QTest::newRow("a list of another kind")
            << QByteArray(R"({"rows":{"id":1}})") << QList<int>() << QStringLiteral("\"rows\" is not a list");
        // The text "[]" is not parsed a second time; it is a string and so no list.
        QTest::newRow("a text for the list")
            << QByteArray(R"({"rows":"[]"})") << QList<int>() << QStringLiteral("\"rows\" is not a list");
        // The word "row" in this error is the third argument of readRows, the name the caller
        // gives an entry.
        QTest::newRow("an entry that is no object")
            << QByteArray(R"({"rows":[{"id":1},7]})") << QList<int>() << QStringLiteral("a row entry is not an object");
        // The reason set by Row::fromJson comes through unchanged, and one refused entry fails the
        // whole read although the first was good.
        QTest::newRow("an entry the reader refuses")
            << QByteArray(R"({"rows":[{"id":1},{"name":"x"}]})") << QList<int>() << QStringLiteral("an id is missing");
    }
    void readRows()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<int>, ids);
        QFETCH(QString, error);
        QList<Row> rows;
        QString why;
        const bool read
            = ReadAnswer::readRows(parse(answer), QStringLiteral("rows"), QStringLiteral("row"), rows, &why);
        QCOMPARE(read, error.isEmpty());
        QCOMPARE(why, error);
        // What a failed read leaves in rows is not checked, so callers should not build on it.
        if (!read)
            return;
        QList<int> got;
        for (const Row &r : rows)
            got.append(r.id);
        QCOMPARE(got, ids);
    }

    void pageContradicts_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("contradicts");
        const QByteArray withTotal(R"({"total_count":30})");
        QTest::newRow("a full first page") << withTotal << 30 << 30 << 0 << false;
        QTest::newRow("part of the total") << withTotal << 10 << 30 << 0 << false;
        QTest::newRow("more rows than the total") << withTotal << 31 << 30 << 0 << true;
        // At offset 0 there are 30 records still ahead, so an empty page cannot be right. The next
        // two rows move the offset: 20 is still inside the total, 30 is its end.
        QTest::newRow("a total and no rows") << withTotal << 0 << 30 << 0 << true;
        QTest::newRow("no rows inside the total") << withTotal << 0 << 30 << 20 << true;
        QTest::newRow("no rows past the end") << withTotal << 0 << 30 << 30 << false;
        QTest::newRow("nothing of nothing") << QByteArray(R"({"total_count":0})") << 0 << 0 << 0 << false;
        // A total of 0 beside 37 rows is taken as a count the backend does not keep, not as a
        // contradiction.
        QTest::newRow("a total of 0 is no count kept") << QByteArray(R"({"total_count":0})") << 37 << 0 << 0 << false;
        QTest::newRow("rows and no total given") << QByteArray("{}") << 5 << 0 << 0 << false;
        QTest::newRow("null total is no total") << QByteArray(R"({"total_count":null})") << 5 << 0 << 0 << false;
        // A negative total contradicts itself, even with no rows to compare.
        QTest::newRow("a total below 0") << QByteArray(R"({"total_count":-4})") << 0 << -4 << 0 << true;
    }
    void pageContradicts()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, rows);
        QFETCH(int, total);
        QFETCH(int, offset);
        QFETCH(bool, contradicts);
        QCOMPARE(ReadAnswer::pageContradicts(parse(answer), rows, total, offset), contradicts);
    }

    void withFallback_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a message") << QStringLiteral("Out of stock") << QStringLiteral("Out of stock");
        QTest::newRow("empty") << QString() << QStringLiteral("Failed");
        QTest::newRow("blanks") << QStringLiteral("  \t\n ") << QStringLiteral("Failed");
        // QStringLiteral takes its length from the literal, so the leading NUL does not cut the
        // text short.
        QTest::newRow("controls") << QStringLiteral("\u0000\u0007\u001b") << QStringLiteral("Failed");
        QTest::newRow("direction marks") << QStringLiteral("\u202e\u2067\u2069") << QStringLiteral("Failed");
        QTest::newRow("a word among them") << QStringLiteral("\u202eok\u0007") << QStringLiteral("ok");
    }
    void withFallback()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        const ApiException e = ApiException::withFallback(message, QStringLiteral("Failed"), 403);
        QCOMPARE(e.message, shown);
        // The status is kept whichever of the two texts is shown.
        QCOMPARE(e.statusCode, std::optional<int>(403));
    }
};

// The test runs with a QCoreApplication and needs no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestReadAnswer)
#include "test_read_answer.moc"
