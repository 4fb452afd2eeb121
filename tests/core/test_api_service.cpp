/*
 * Drives the ApiService singleton against a scripted FakeBackend and checks what a caller receives
 * for different answers, what goes out on the wire, and when the unauthorized callback fires. A
 * test registers a Reply for a method and path, sends a request, runs the event loop until the
 * returned Future finishes, and then compares the value, the error or the requests the backend
 * recorded. The service outlives each test, so init() has to point it at the new backend and
 * install the callback again before a request is made. Slots ending in _data fill the rows that
 * the slot of the same name then fetches one at a time.
 */
#include "api_service.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

using Reply = FakeBackend::Reply;

// QTest calls init() and cleanup() around each test function and around each data row. The object
// under test is not a member: the fixture holds only what surrounds it, and tests reach the
// service through instance().
class TestApiService : public QObject
{
    Q_OBJECT

private:
    // Runs the event loop while waiting, because a blocking wait would keep replies handled on
    // this thread from arriving. It returns false when the time runs out, so callers wrap it in
    // QVERIFY, which leaves the test before value() or error() is read from an unfinished future.
    // The default of 5000 ms lies well above the longest scripted delay, 800 ms.
    template <typename T> static bool waitFor(const Future<T> &f, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return f.isFinished(); }, ms);
    }

    // Declared ahead of the backend so that it is destroyed after it even without cleanup(), which
    // resets the two in the same order.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    int unauthorizedCalls = 0;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The address comes from the new backend, so this must follow its construction. A fresh
        // backend per test and per row also starts with an empty request log, which is why tests
        // can use requests().at(0).
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        unauthorizedCalls = 0;
        // Replaces the callback left by the previous test. It captures this and only counts, so a
        // test can tell no call from one call or several.
        ApiService::instance().setOnUnauthorized([this] { ++unauthorizedCalls; });
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    // Each row gives an answer (status, content type, body) and the outcome expected from it. When
    // ok is true the JSON is compared; otherwise the message and status are. The columns that do
    // not apply hold an empty value or 0 and are not looked at.
    void answers_followTheConvention_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("expectedJson");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("expectedStatus"); // -1: none

        const QByteArray json = "application/json";
        // The client's own answers carry its mark, so no rule takes them for the backend's.
        static constexpr char kMadeUpEmpty[] = R"({"\u0001made_up_by_client":"empty body","success":true})";
        QTest::newRow("204 empty") << 204 << json << QByteArray() << true << QByteArray(kMadeUpEmpty) << QString() << 0;
        // The result type is an object, so a bare array has to be wrapped under "data". With
        // status 500, as in the next row, the same body is an error instead.
        QTest::newRow("200 array") << 200 << json << QByteArray("[1,2]") << true
                                   << QByteArray(
                                          R"({"\u0001made_up_by_client":"bare array","data":[1,2],"success":true})")
                                   << QString() << 0;
        QTest::newRow("500 array") << 500 << json << QByteArray("[1,2]") << false << QByteArray()
                                   << QStringLiteral("Something went wrong") << 500;
        // A body that is not JSON gets a fixed message, but the HTTP status is kept for the
        // caller.
        QTest::newRow("404 html") << 404 << QByteArray("text/html") << QByteArray("<html>nope</html>") << false
                                  << QByteArray() << QStringLiteral("Invalid response from server") << 404;
        QTest::newRow("500 message") << 500 << json << QByteArray(R"({"message":"Stock too low"})") << false
                                     << QByteArray() << QStringLiteral("Stock too low") << 500;
        // The server's message is used only if it is a string. The number 12 is not turned into
        // text; it leads to the same general wording as a missing message.
        QTest::newRow("500 numeric message") << 500 << json << QByteArray(R"({"message":12})") << false << QByteArray()
                                             << QStringLiteral("Something went wrong") << 500;
        QTest::newRow("500 no message") << 500 << json << QByteArray(R"({"x":1})") << false << QByteArray()
                                        << QStringLiteral("Something went wrong") << 500;
        // The escapes reach the JSON parser here, so the message is a non-empty string holding
        // only U+202E, NUL, CR, LF and U+2069. Cleaning leaves nothing to show, and the general
        // wording takes its place.
        QTest::newRow("500 message of control and direction characters only")
            << 500 << json << QByteArray(R"({"message":"\u202e\u0000\r\n\u2069"})") << false << QByteArray()
            << QStringLiteral("Something went wrong") << 500;
        // For an object, the HTTP status decides and not the "success" field. Callers of post()
        // must therefore check "success" themselves after a 200.
        QTest::newRow("200 success false passes")
            << 200 << json << QByteArray(R"({"success":false,"message":"m"})") << true
            << QByteArray(R"({"message":"m","success":false})") << QString() << 0;
        // Valid JSON whose top level is neither an object nor an array is refused as well, with
        // the status 200 still attached.
        QTest::newRow("200 bare text") << 200 << json << QByteArray(R"("hello")") << false << QByteArray()
                                       << QStringLiteral("Invalid response from server") << 200;
        QTest::newRow("200 bare number") << 200 << json << QByteArray("42") << false << QByteArray()
                                         << QStringLiteral("Invalid response from server") << 200;
        QTest::newRow("500 empty") << 500 << json << QByteArray() << false << QByteArray()
                                   << QStringLiteral("Empty response from server") << 500;
        // The body is not trimmed before the test for emptiness: two spaces go on to the parser,
        // which finds no value in them. Treating them as empty would turn this into a success.
        QTest::newRow("200 blanks are not empty") << 200 << json << QByteArray("  ") << false << QByteArray()
                                                  << QStringLiteral("Invalid response from server") << 200;
        // JSON without a declared charset is read as UTF-8, where the bytes FF and FE cannot
        // occur. This error carries no status, unlike malformed JSON in properly encoded text,
        // hence the -1.
        QTest::newRow("200 bad utf8") << 200 << json << QByteArray("{\"a\":\"\xff\xfe\"}") << false << QByteArray()
                                      << QStringLiteral("Invalid response from server") << -1;
        // Sequences a decoder may quietly replace: refused as the bytes come.
        QTest::newRow("200 overlong utf8") << 200 << json << QByteArray("{\"a\":\"\xC0\xAF\"}") << false << QByteArray()
                                           << QStringLiteral("Invalid response from server") << -1;
        // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("200 utf8 surrogate") << 200 << json << QByteArray("{\"a\":\"\xED\xA0\x80\"}") << false
                                            << QByteArray() << QStringLiteral("Invalid response from server") << -1;
        // E2 announces a sequence of three bytes, but the closing quote follows after two.
        QTest::newRow("200 utf8 cut short") << 200 << json << QByteArray("{\"a\":\"\xE2\x82\"}") << false
                                            << QByteArray() << QStringLiteral("Invalid response from server") << -1;
        // The counterpart to the refusals above: E2 82 B9 (the rupee sign) and E2 80 94 (a dash)
        // are complete sequences and must come through unchanged.
        QTest::newRow("200 multi-byte utf8")
            << 200 << json << QByteArray("{\"a\":\"\xE2\x82\xB9 45 \xE2\x80\x94\"}") << true
            << QByteArray("{\"a\":\"\xE2\x82\xB9 45 \xE2\x80\x94\"}") << QString() << 0;
        // The declared charset governs the decoding. The single byte E9 is a valid letter in
        // Latin-1 and appears as C3 A9 in the UTF-8 output; read as UTF-8 the body would be
        // refused.
        QTest::newRow("200 latin1 charset")
            << 200 << QByteArray("application/json; charset=iso-8859-1") << QByteArray("{\"name\":\"Caf\xe9\"}") << true
            << QByteArray("{\"name\":\"Caf\xc3\xa9\"}") << QString() << 0;
        // The three bytes EF BB BF are removed before parsing. The expected keys stand in a
        // different order from the body because QJsonObject sorts them.
        QTest::newRow("200 after a byte-order mark")
            << 200 << json << QByteArray("\xEF\xBB\xBF{\"success\":true,\"bill_id\":5}") << true
            << QByteArray(R"({"bill_id":5,"success":true})") << QString() << 0;
        // The content type alone does not rule out JSON: this text/html answer is read and
        // wrapped, while the 404 page above fails because of its content.
        QTest::newRow("200 byte-order mark as html")
            << 200 << QByteArray("text/html; charset=UTF-8") << QByteArray("\xEF\xBB\xBF[]") << true
            << QByteArray(R"({"\u0001made_up_by_client":"bare array","data":[],"success":true})") << QString() << 0;
        // The mark has to be removed before the test for emptiness. Only then does this body of
        // three bytes count as empty and give the same result as the 204.
        QTest::newRow("200 byte-order mark only")
            << 200 << json << QByteArray("\xEF\xBB\xBF") << true << QByteArray(kMadeUpEmpty) << QString() << 0;
        QTest::newRow("500 message after a byte-order mark")
            << 500 << json << QByteArray("\xEF\xBB\xBF{\"message\":\"Stock too low\"}") << false << QByteArray()
            << QStringLiteral("Stock too low") << 500;
        QTest::newRow("500 message with a bidi override")
            << 500 << json << QByteArray("{\"message\":\"Bill \\u202eDIAP\\u202c due \\u2067x\\u2069\"}") << false
            << QByteArray() << QStringLiteral("Bill DIAP due x") << 500;
        // The line feed and the tab each become a space, so words do not run together. The bell,
        // NUL, U+009B and the outer blanks leave no trace.
        QTest::newRow("500 message with control characters")
            << 500 << json << QByteArray("{\"message\":\"\\u0007 Line one\\nline\\ttwo\\u0000\\u009b \"}") << false
            << QByteArray() << QStringLiteral("Line one line two") << 500;
        // The limit is 300 characters including the ellipsis: of the 400 letters, 299 remain and
        // U+2026 is the last character.
        QTest::newRow("500 long message capped")
            << 500 << json << (QByteArray("{\"message\":\"") + QByteArray(400, 'a') + "\"}") << false << QByteArray()
            << (QString(299, u'a') + QChar(0x2026)) << 500;
        // Without a Content-Type header the body is read as Latin-1, so the lone E9 that would be
        // refused in an application/json answer is accepted here.
        QTest::newRow("200 no content type reads latin1")
            << 200 << QByteArray() << QByteArray("{\"n\":\"\xe9\"}") << true << QByteArray("{\"n\":\"\xc3\xa9\"}")
            << QString() << 0;
    }
    void answers_followTheConvention()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QByteArray, expectedJson);
        QFETCH(QString, message);
        QFETCH(int, expectedStatus);

        Reply r;
        r.status = status;
        // An empty column means that the header is left out altogether, not that it is sent with
        // an empty value.
        r.contentType = contentType.isEmpty() ? std::nullopt : std::optional<QByteArray>(contentType);
        r.body = body;
        backend->on("POST", "/x.php", r);
        auto f = ApiService::instance().post(QStringLiteral("/x.php"), OrderedJson::object());
        QVERIFY(waitFor(f));
        QCOMPARE(!f.isFailed(), ok);
        if (ok) {
            QCOMPARE(QJsonDocument(f.value()).toJson(QJsonDocument::Compact), expectedJson);
        } else {
            QCOMPARE(f.error().message, message);
            // A row with -1 demands that no status is set at all. In the other rows value_or(-1)
            // makes a missing status show up as a plain mismatch, such as -1 against 500.
            if (expectedStatus < 0)
                QVERIFY(!f.error().statusCode.has_value());
            else
                QCOMPARE(f.error().statusCode.value_or(-1), expectedStatus);
        }
        // No row uses status 401, so neither a success nor an ordinary failure may be taken for
        // the end of a session.
        QCOMPARE(unauthorizedCalls, 0);
    }

    // Both rows get the same body. The result tells which path produced it: 7 comes from the
    // reader, 3 from the fallback counting the items.
    void aLargeAnswer_isReadAwayFromTheWindow_andAFailedReadingFallsBack_data()
    {
        QTest::addColumn<bool>("reads");
        QTest::newRow("the reader takes it") << true;
        QTest::newRow("the reader gives up") << false;
    }
    void aLargeAnswer_isReadAwayFromTheWindow_andAFailedReadingFallsBack()
    {
        QFETCH(bool, reads);
        backend->on("GET", "/bulk_inventory.php", Reply::json(QByteArray(R"({"items":[1,2,3]})")));
        // The reader writes these two from another thread through references. They must outlive
        // the request, and they are looked at only after the future has finished.
        QThread *readOn = nullptr;
        QByteArray readText;
        // The first callback gets the raw body and may decline by returning nullopt. The second
        // then receives the answer as a parsed object and returns a future, whose value becomes
        // the result.
        auto f = ApiService::instance().getReading<int>(
            QStringLiteral("/bulk_inventory.php"), std::nullopt,
            [&readOn, &readText, reads](const QByteArray &text) -> std::optional<int> {
                readOn = QThread::currentThread();
                readText = text;
                return reads ? std::optional<int>(7) : std::nullopt;
            },
            [](const QJsonObject &answer) {
                return Future<int>::resolved(int(answer.value(QStringLiteral("items")).toArray().size()));
            });
        QVERIFY(waitFor(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(f.value(), reads ? 7 : 3);
        QVERIFY(readOn != nullptr);
        // The application's thread is where a window would handle its events, so reading there
        // would hold up the interface for as long as the reader takes.
        QVERIFY(readOn != QCoreApplication::instance()->thread());
        QCOMPARE(readText, QByteArray(R"({"items":[1,2,3]})"));
    }

    // Both requests go to the same path, so entry 0 of the log is the one without a token and
    // entry 1 the one with it.
    void headers_withAndWithoutToken()
    {
        backend->on("GET", "/a.php", Reply::json(QByteArray("{}")));
        auto f1 = ApiService::instance().get(QStringLiteral("/a.php"));
        QVERIFY(waitFor(f1));
        QCOMPARE(backend->requests().at(0).header("content-type"), QByteArray("application/json"));
        QCOMPARE(backend->requests().at(0).header("accept"), QByteArray("application/json"));
        QVERIFY(!backend->requests().at(0).headers.contains("authorization"));

        ApiService::instance().configure(QStringLiteral("tok-1"));
        auto f2 = ApiService::instance().get(QStringLiteral("/a.php"));
        QVERIFY(waitFor(f2));
        QCOMPARE(backend->requests().at(1).header("authorization"), QByteArray("Bearer tok-1"));

        ApiService::instance().clearToken();
        const auto h = ApiService::instance().headers();
        // Exactly two entries means that clearToken() took the Authorization header away entirely
        // rather than leaving an empty one.
        QCOMPARE(h.size(), 2);
        QCOMPARE(h.at(0).first, QByteArray("Content-Type"));
        QCOMPARE(h.at(1).first, QByteArray("Accept"));
    }

    void post_sendsBodyInGivenKeyOrder()
    {
        backend->on("POST", "/flutter_auth.php", Reply::json(QByteArray("{}")));
        auto f = ApiService::instance().post(QStringLiteral("/flutter_auth.php"),
            OrderedJson::object({ { "action", "login" }, { "mobile", "9876543210" }, { "password", " p\"w " } }));
        QVERIFY(waitFor(f));
        QCOMPARE(backend->requests().at(0).method, QByteArray("POST"));
        // Compared byte for byte: no spaces between the members, the blanks around the password
        // kept, and its quote escaped. Trimming the password would change what the user typed.
        QCOMPARE(backend->requests().at(0).body,
            QByteArray("{\"action\":\"login\",\"mobile\":\"9876543210\",\"password\":\" p\\\"w \"}"));
    }

    void get_encodesEveryQueryValue()
    {
        backend->on("GET", "/s.php", Reply::json(QByteArray("{}")));
        // Parameters passed separately replace the query in the path, so old=1 must not be sent.
        // In the search value & becomes %26, + becomes %2B and the space %20; left as they are, &
        // would start a new parameter and + could be read as a blank.
        auto f = ApiService::instance().get(QStringLiteral("/s.php?old=1"),
            QueryParams { { "pharmacy_id", 7 }, { "search", QStringLiteral("A&B+C =#%") }, { "x", 1.5 } });
        QVERIFY(waitFor(f));
        const auto &req = backend->requests().at(0);
        QCOMPARE(req.rawQuery, QByteArray("pharmacy_id=7&search=A%26B%2BC%20%3D%23%25&x=1.5"));
        QCOMPARE(req.query(QStringLiteral("search")), QStringLiteral("A&B+C =#%"));

        // Without separate parameters the query written in the path is kept as it is.
        auto f2 = ApiService::instance().get(QStringLiteral("/s.php?action=list"));
        QVERIFY(waitFor(f2));
        QCOMPARE(backend->requests().at(1).rawQuery, QByteArray("action=list"));
    }

    // The callback needs a JSON answer with status 401 to a request whose token is still the
    // current one. The four requests each change one of these conditions, and the counter goes 0,
    // 1, 1, 1.
    void unauthorized_onlyForJsonAnswerToCurrentToken()
    {
        backend->on("GET", "/j.php", Reply::json(QByteArray(R"({"message":"Session expired"})"), 401));
        backend->on("GET", "/e.php", Reply::json(QByteArray(), 401));

        // No token: a wrong password at login must not end anything.
        auto f0 = ApiService::instance().get(QStringLiteral("/j.php"));
        QVERIFY(waitFor(f0));
        // The callback may come after the future has finished. An immediate check for "no call"
        // could pass too early, so the event loop gets 20 ms to deliver one.
        QTest::qWait(20);
        QCOMPARE(unauthorizedCalls, 0);

        ApiService::instance().configure(QStringLiteral("t"));
        auto f1 = ApiService::instance().get(QStringLiteral("/j.php"));
        QVERIFY(waitFor(f1));
        QCOMPARE(f1.error().message, QStringLiteral("Session expired"));
        QCOMPARE(f1.error().statusCode.value_or(0), 401);
        QTRY_COMPARE(unauthorizedCalls, 1);

        // An empty 401 still fails for the caller, but it does not end the session, so the counter
        // stays at 1.
        auto f2 = ApiService::instance().get(QStringLiteral("/e.php"));
        QVERIFY(waitFor(f2));
        QCOMPARE(f2.error().message, QStringLiteral("Empty response from server"));
        QTest::qWait(20);
        QCOMPARE(unauthorizedCalls, 1);

        // An answer to a request sent with an old token arrives after a new login.
        Reply slow = Reply::json(QByteArray(R"({"message":"old"})"), 401);
        // The delay keeps the request open while the token changes from "t" to "t2" below. Its 401
        // then speaks of the old token and must not log out the new session.
        slow.delayMs = 150;
        backend->on("GET", "/slow.php", slow);
        auto f3 = ApiService::instance().get(QStringLiteral("/slow.php"));
        ApiService::instance().configure(QStringLiteral("t2"));
        QVERIFY(waitFor(f3));
        QTest::qWait(20);
        QCOMPARE(unauthorizedCalls, 1);
    }

    // If the mark were left in place, this body would not parse as JSON and the 401 would no
    // longer count as the end of the session.
    void unauthorized_seenAfterAByteOrderMark()
    {
        backend->on("GET", "/j.php", Reply::json(QByteArray("\xEF\xBB\xBF{\"message\":\"Session expired\"}"), 401));
        ApiService::instance().configure(QStringLiteral("t"));
        auto f = ApiService::instance().get(QStringLiteral("/j.php"));
        QVERIFY(waitFor(f));
        QCOMPARE(f.error().message, QStringLiteral("Session expired"));
        QCOMPARE(f.error().statusCode.value_or(0), 401);
        QTRY_COMPARE(unauthorizedCalls, 1);
    }

    // A server that closes the connection after the request without answering
    // may still have stored it: a write goes out once, and the caller hears
    // that the server did not answer.
    void droppedConnection_writesAreSentOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("post") << QByteArray("POST");
        QTest::newRow("upload") << QByteArray("UPLOAD");
    }
    void droppedConnection_writesAreSentOnce()
    {
        QFETCH(QByteArray, method);
        Reply r;
        r.drop = true;
        // UPLOAD is a label of this test and not an HTTP method: it selects multipartPostBytes(),
        // which also sends a POST but to its own path.
        const bool upload = method == "UPLOAD";
        const QString path = upload ? QStringLiteral("/upload_logo.php") : QStringLiteral("/create_sale.php");
        backend->on("POST", path, r);
        backend->on("GET", QStringLiteral("/warm.php"), Reply::json(QByteArray(R"({"success":true})")));
        // A kept-alive connection first, as at a counter that has been busy.
        auto warm = ApiService::instance().get(QStringLiteral("/warm.php"));
        // The first exchange must be complete before the write starts, so that its connection is
        // idle and can be used again. That is the situation in which a client could be tempted to
        // resend.
        QVERIFY(waitFor(warm));
        const OrderedJson body = OrderedJson::object({ { "invoice", "S-1" } });
        auto f = upload ? ApiService::instance().multipartPostBytes(QByteArray("PNGDATA"), QStringLiteral("logo.png"))
                        : ApiService::instance().post(path, body);
        QVERIFY(waitFor(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, QStringLiteral("Connection error \u2014 server may be offline"));
        QVERIFY(!f.error().statusCode);
        QTest::qWait(300); // a replay would arrive by now
        // Filtered by path because the log also holds the warming request.
        const auto sent = backend->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        if (upload)
            QVERIFY(sent.at(0).body.contains("PNGDATA"));
        else
            QCOMPARE(sent.at(0).body, QByteArray(R"({"invoice":"S-1"})"));
    }

    void transport_failures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        // The mode picks the failure: 0 closes without answering, 1 holds back the headers, 2
        // holds back only the body, and 3 uses an address where no server is expected.
        QTest::newRow("dropped") << 0 << QStringLiteral("Connection error \u2014 server may be offline");
        QTest::newRow("slow headers") << 1 << QStringLiteral("Request timed out \u2014 server not responding");
        QTest::newRow("slow body") << 2 << QStringLiteral("Request timed out \u2014 server not responding");
        QTest::newRow("refused") << 3 << QStringLiteral("Connection error \u2014 server may be offline");
    }
    void transport_failures()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        // Both limits drop to 300 ms so that the 800 ms delays clearly exceed them and the test
        // stays short.
        ApiService::instance().setTimeoutsForTesting(300, 300);
        Reply r = Reply::json(QByteArray(R"({"success":true})"));
        if (mode == 0)
            r.drop = true;
        if (mode == 1)
            r.delayMs = 800;
        if (mode == 2)
            r.bodyDelayMs = 800; // headers at once: the limit covers the whole exchange
        backend->on("GET", "/t.php", r);
        if (mode == 3)
            ApiService::instance().setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/app"));
        auto f = ApiService::instance().get(QStringLiteral("/t.php"));
        QVERIFY(waitFor(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, message);
        // No status is reported even for the slow body, although its headers had already arrived.
        QVERIFY(!f.error().statusCode.has_value());
    }

    // Without a Content-Length the close of the connection marks the end of the body. It must
    // count as a normal end here and not as a dropped connection.
    void missingContentLength_readsToClose()
    {
        Reply r = Reply::json(QByteArray(R"({"success":true,"n":1})"));
        r.noContentLength = true;
        backend->on("GET", "/n.php", r);
        auto f = ApiService::instance().get(QStringLiteral("/n.php"));
        QVERIFY(waitFor(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(f.value().value(QStringLiteral("n")).toInt(), 1);
    }

    void upload_sendsOneEscapedFilePart()
    {
        backend->on("POST", "/upload_logo.php", Reply::json(QByteArray(R"({"success":true})")));
        ApiService::instance().configure(QStringLiteral("tk"));
        // The length is given because the data contains a NUL; without it the array would end
        // after six bytes instead of eight.
        const QByteArray bytes("\x89PNG\r\n\x00\x01", 8);
        // Left unescaped, the line break in the name would start a new header line and the quotes
        // would end the filename early. They are expected as %0D%0A and %22.
        auto f = ApiService::instance().multipartPostBytes(bytes, QStringLiteral("my\r\n\"logo\".png"));
        QVERIFY(waitFor(f));
        QVERIFY(!f.isFailed());
        const auto &req = backend->requests().at(0);
        QCOMPARE(req.header("authorization"), QByteArray("Bearer tk"));
        QVERIFY(!req.headers.contains("accept"));
        const QByteArray ct = req.header("content-type");
        QVERIFY(ct.startsWith("multipart/form-data; boundary="));
        const QByteArray boundary = ct.mid(ct.indexOf('=') + 1);
        // The closing delimiter starts with the same characters as the opening one, so two matches
        // mean exactly one part.
        QCOMPARE(req.body.count(QByteArray("--" + boundary)), 2);
        QVERIFY(
            req.body.contains("Content-Disposition: form-data; name=\"logo\"; filename=\"my%0D%0A%22logo%22.png\""));
        // The eight bytes must stand unchanged between the blank line and the closing delimiter,
        // including their own CR, LF and NUL.
        QVERIFY(req.body.contains(
            QByteArray("Content-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + boundary + "--")));
    }

    // The counterpart to the "slow body" row: with the same limit of 300 ms, a body arriving after
    // 600 ms fails a get() but not an upload, whose limit ends with the headers.
    void upload_limitStopsWhenHeadersArrive()
    {
        ApiService::instance().setTimeoutsForTesting(300, 300);
        Reply r = Reply::json(QByteArray(R"({"success":true})"));
        r.bodyDelayMs = 600;
        backend->on("POST", "/upload_logo.php", r);
        auto f = ApiService::instance().multipartPostBytes(QByteArray("x"), QStringLiteral("a.png"));
        QVERIFY(waitFor(f));
        QVERIFY(!f.isFailed());
    }

    void friendlyMessage_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dns") << QStringLiteral("Failed host lookup: x")
                             << QStringLiteral(
                                    "No internet / DNS failed \u2014 check WiFi and try again [Failed host lookup: x]");
        // This text matches both the socket and the handshake wording. The socket case must win,
        // or the user would be told to check the clock and certificates instead of the connection.
        QTest::newRow("socket before handshake")
            << QStringLiteral("Socket error during Handshake")
            << QStringLiteral(
                   "Cannot reach server \u2014 check internet / firewall / VPN [Socket error during Handshake]");
        QTest::newRow("tls") << QStringLiteral("SSL handshake failed")
                             << QStringLiteral("Secure connection failed \u2014 check date-time (Auto), disable "
                                               "VPN/antivirus MITM, update Windows [SSL handshake failed]");
        QTest::newRow("closed")
            << QStringLiteral("Connection closed before full header")
            << QStringLiteral("Connection dropped \u2014 server may be offline [Connection closed before full header]");
        QTest::newRow("other") << QStringLiteral("Weird")
                               << QStringLiteral("Network error \u2014 check internet and try again [Weird]");
    }
    void friendlyMessage()
    {
        QFETCH(QString, error);
        QFETCH(QString, expected);
        QCOMPARE(ApiService::friendlyNetworkMessage(error), expected);
    }

    void imageUrl_joinsSiteRoot()
    {
        auto &api = ApiService::instance();
        QString root = ApiService::defaultBaseUrl();
        // Cuts the eight characters of "/api/app" off the default base URL, leaving the site root.
        // The test address set in init() plays no part in the expected image addresses.
        root.chop(QStringLiteral("/api/app").size());
        QCOMPARE(api.imageUrl(QStringLiteral("uploads/logo.png")), root + QStringLiteral("/uploads/logo.png"));
        QCOMPARE(api.imageUrl(QStringLiteral("/uploads/logo.png")), root + QStringLiteral("/uploads/logo.png"));
        QCOMPARE(
            api.imageUrl(QStringLiteral("https://cdn.example/l.png")), QStringLiteral("https://cdn.example/l.png"));
        QVERIFY(ApiService::defaultBaseUrl().startsWith(QLatin1String("https://")));
    }
};

// Needs only a QCoreApplication, which supplies the event loop but no display. The .moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestApiService)
#include "test_api_service.moc"
