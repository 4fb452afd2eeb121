/*
 * Posts one write to a fake backend on loopback for each prepared answer, then checks which
 * outcome and message come of it. init() points the ApiService singleton at a fresh backend with
 * short timeouts, post() sends the write and reduces a missing, failed or successful future to one
 * pair, and the data table drives both. In the rows, Done needs a JSON object whose success is the
 * boolean true, while Refused and Unknown depend on the body and the status together.
 */
#include "api_service.h"
#include "fake_backend.h"
#include "test_platform.h"
#include "write_outcome.h"

#include <QTest>

using Reply = FakeBackend::Reply;
// The data table keeps its cells as QVariant-like values, so Reply must be a known metatype before
// addColumn<Reply>() is used.
Q_DECLARE_METATYPE(FakeBackend::Reply)

/// A write posted over loopback, each way a backend may answer, read by the one rule.
class TestWriteOutcome : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

    /// The outcome and the text a view would show for one answer.
    std::pair<WriteOutcome, QString> post(const Reply &reply)
    {
        backend->on("POST", QStringLiteral("/write.php"), reply);
        const Future<QJsonObject> f = ApiService::instance().post(
            QStringLiteral("/write.php"), OrderedJson::object({{QStringLiteral("action"), QStringLiteral("add")}}));
        // A future that does not finish in time returns Done with a text that no row expects, so
        // the message comparison fails even for the success row.
        if (!QTest::qWaitFor([&] { return f.isFinished(); }, TestWait::acrossProcessMs))
            return {WriteOutcome::Done, QStringLiteral("no outcome")};
        if (f.isFailed())
            return {WriteOutcomes::of(f.error()), f.error().message};
        // "Save failed" is the fallback text for a refusal whose message is missing or is not a
        // string, such as "message":7. When there is no failure the text stays empty, as the
        // success row expects.
        const auto failure = WriteOutcomes::failureOf(f.value(), QStringLiteral("Save failed"));
        return {WriteOutcomes::of(f.value()), failure ? failure->message : QString()};
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        // The silent reply is delayed by 2000 ms against a limit of 400 here, so that row ends in
        // a timeout rather than in its late success.
        ApiService::instance().setTimeoutsForTesting(400, 400);
    }
    void cleanup()
    {
        // The singleton outlives the test function, so it is reset while the backend it points at
        // still exists.
        ApiService::instance().resetForTesting();
        backend.reset();
        env.reset();
    }

    void answer_readsAsOneOutcome_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");

        const auto done = int(WriteOutcome::Done);
        const auto refused = int(WriteOutcome::Refused);
        const auto unknown = int(WriteOutcome::Unknown);
        const QString invalid = QStringLiteral("Invalid response from server");
        Reply html;
        html.status = 500;
        html.contentType = QByteArray("text/html");
        html.body = "<html><body><h1>500 Internal Server Error</h1></body></html>";
        // The copies keep the HTML body and content type and change the status alone, so a
        // different outcome between these rows comes from the status.
        Reply html404 = html;
        html404.status = 404;
        Reply dropped;
        dropped.drop = true;
        Reply silent = Reply::json(QByteArray(R"({"success":true})"));
        silent.delayMs = 2000;

        QTest::newRow("success") << Reply::json(QByteArray(R"({"success":true,"id":4})")) << done << QString();
        // The client fills in {"success": true} for these; the backend said nothing.
        QTest::newRow("empty 200") << Reply::json(QByteArray()) << unknown << invalid;
        QTest::newRow("empty 204") << Reply::json(QByteArray(), 204) << unknown << invalid;
        QTest::newRow("bare empty array") << Reply::json(QByteArray("[]")) << unknown << invalid;
        QTest::newRow("bare array") << Reply::json(QByteArray("[1, 2, 3]")) << unknown << invalid;
        QTest::newRow("array of objects")
            << Reply::json(QByteArray(R"([{"success":true}])")) << unknown << invalid;
        QTest::newRow("success false with message")
            << Reply::json(QByteArray(R"({"success":false,"message":"Invoice already exists"})")) << refused
            << QStringLiteral("Invoice already exists");
        QTest::newRow("success false without message")
            << Reply::json(QByteArray(R"({"success":false})")) << refused << QStringLiteral("Save failed");
        QTest::newRow("success false, numeric message")
            << Reply::json(QByteArray(R"({"success":false,"message":7})")) << refused << QStringLiteral("Save failed");
        QTest::newRow("422 with the backend's JSON")
            << Reply::json(QByteArray(R"({"success":false,"message":"Quantity required"})"), 422) << refused
            << QStringLiteral("Quantity required");
        // A 500 does not decide the outcome by itself. With a boolean success of false in the body
        // it is a refusal, but the same body under 503 is Unknown, and the text still comes from
        // the body.
        QTest::newRow("500 with the backend's JSON")
            << Reply::json(QByteArray(R"({"success":false,"message":"Stock too low"})"), 500) << refused
            << QStringLiteral("Stock too low");
        QTest::newRow("503 with the backend's refusal")
            << Reply::json(QByteArray(R"({"success":false,"message":"Stock too low"})"), 503) << unknown
            << QStringLiteral("Stock too low");
        QTest::newRow("502 with a gateway's refusal")
            << Reply::json(QByteArray(R"({"success":false})"), 502) << unknown << QStringLiteral("Something went wrong");
        QTest::newRow("504 with a gateway's JSON")
            << Reply::json(QByteArray(R"({"message":"Gateway Timeout"})"), 504) << unknown
            << QStringLiteral("Gateway Timeout");
        QTest::newRow("500 with JSON that refuses nothing")
            << Reply::json(QByteArray(R"({"message":"Fatal error"})"), 500) << unknown << QStringLiteral("Fatal error");
        // The text "false" is not the boolean false, so nothing has been refused and the outcome
        // is Unknown. The same strictness applies to "true" and 1 further down.
        QTest::newRow("500 with success as a text")
            << Reply::json(QByteArray(R"({"success":"false","message":"Fatal"})"), 500) << unknown
            << QStringLiteral("Fatal");
        Reply gatewayTimeout;
        gatewayTimeout.status = 504;
        gatewayTimeout.contentType.reset();
        QTest::newRow("504 without a body") << gatewayTimeout << unknown << QStringLiteral("Empty response from server");
        Reply html503 = html;
        html503.status = 503;
        QTest::newRow("503 HTML page") << html503 << unknown << invalid;
        // The page that is Unknown under 500 and 503 is Refused under 404.
        QTest::newRow("404 page") << html404 << refused << invalid;
        QTest::newRow("success as text") << Reply::json(QByteArray(R"({"success":"true"})")) << unknown << invalid;
        QTest::newRow("success as number") << Reply::json(QByteArray(R"({"success":1})")) << unknown << invalid;
        QTest::newRow("no success") << Reply::json(QByteArray(R"({"id":4})")) << unknown << invalid;
        // The warning in front means the body no longer parses as JSON, so the success at its end
        // does not count.
        QTest::newRow("PHP warning before the JSON")
            << Reply::json(QByteArray("<br />\n<b>Warning</b>: Undefined index in <b>add.php</b><br />\n"
                                      R"({"success":true})"))
            << unknown << invalid;
        QTest::newRow("500 HTML page") << html << unknown << invalid;
        QTest::newRow("500 empty") << Reply::json(QByteArray(), 500) << unknown
                                   << QStringLiteral("Empty response from server");
        // The connection ends without an answer although the write may have been stored, hence
        // Unknown and not Refused.
        QTest::newRow("dropped after storing") << dropped << unknown
                                               << QStringLiteral("Connection error \u2014 server may be offline");
        QTest::newRow("no answer in time") << silent << unknown
                                           << QStringLiteral("Request timed out \u2014 server not responding");
    }
    void answer_readsAsOneOutcome()
    {
        QFETCH(Reply, reply);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        const auto [got, text] = post(reply);
        QCOMPARE(int(got), outcome);
        QCOMPARE(text, message);
        // Exactly one request may arrive, because sending a write again after an unclear answer
        // could store it twice.
        QCOMPARE(backend->requestsTo(QStringLiteral("/write.php")).size(), 1);
    }

    void serviceRefusal_withoutStatus_isRefused()
    {
        // No backend takes part here: an exception made from a text alone counts as a refusal,
        // while invalidResponse() leaves the outcome open.
        QCOMPARE(WriteOutcomes::of(ApiException(QStringLiteral("Enter a valid amount"))), WriteOutcome::Refused);
        QCOMPARE(WriteOutcomes::of(ApiException::invalidResponse()), WriteOutcome::Unknown);
    }
};

QTEST_GUILESS_MAIN(TestWriteOutcome)
#include "test_write_outcome.moc"
