/*
 * Runs the phone-to-desktop link against an in-process fake HTTP backend, from single JSON answers
 * up to the provider's whole life cycle. Tests script the backend with answers served once in
 * order and standing answers for whatever follows, then let the event loop run and check provider
 * state, handler calls and the requests that reached the backend. Create, poll and disconnect
 * share one URL, so scripted answers must be laid down in the order the requests will arrive, and
 * request counts go by the action in the body. Timing tests depend on the ratio between poll
 * interval, answer delay and wait, so these numbers have to be changed together.
 */
#include "api_service.h"
#include "app_context.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "inventory_registration.h"
#include "mobile_link_provider.h"
#include "mobile_link_service.h"
#include "sticker_code.h"
#include "test_platform.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSignalSpy>
#include <QTest>

using Reply = FakeBackend::Reply;

namespace
{

const QString kPath = QStringLiteral("/mobile_link.php");

// The defaults matter: tests that call this without arguments later expect session s-1 or code
// K7P2QX. Both placeholders are filled by one arg() call, so a percent sign inside the id cannot
// disturb the code.
Reply created(const char *id = "s-1", const char *code = "K7P2QX")
{
    return Reply::json(QStringLiteral(R"({"success":true,"session_id":"%1","code":"%2","expires_in":300})")
                           .arg(QLatin1String(id), QLatin1String(code))
                           .toUtf8());
}

// Takes bare JSON members without the outer braces, so a test can leave out session_status or give
// it the wrong type. The argument must not be empty, because a comma already precedes it.
Reply polled(const QByteArray &statusAndScans)
{
    return Reply::json(QByteArray(R"({"success":true,)") + statusAndScans + "}");
}

// Numbers the scans from 1 in list order: A and B become scan_id 1 and 2, each with qty 1.
// Barcodes are pasted in unescaped, so they must not contain quotes or backslashes.
QByteArray scansOf(const QStringList &barcodes, const QString &target = QString())
{
    QByteArray out = "[";
    for (int i = 0; i < barcodes.size(); ++i) {
        // The separator goes before each entry but the first, which leaves no trailing comma to
        // break the JSON.
        if (i)
            out += ',';
        out += "{\"scan_id\":" + QByteArray::number(i + 1) + ",\"barcode\":\"" + barcodes[i].toUtf8() + "\"";
        if (!target.isEmpty())
            out += ",\"target\":\"" + target.toUtf8() + "\"";
        out += ",\"qty\":1}";
    }
    return out + "]";
}

} // namespace

// Lets QTest carry the optional in a data column. It has to stand at global scope and ahead of the
// first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(std::optional<LinkScan>)

class TestMobileLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

    // Counts polls that have reached the backend, whether answered or not. Creates and disconnects
    // go to the same path, so the action in the body tells them apart.
    int pollsSent() const
    {
        int n = 0;
        for (const auto &r : backend->requestsTo(kPath))
            n += r.json().value(QStringLiteral("action")).toString() == QLatin1String("poll");
        return n;
    }
    int disconnectsSent() const
    {
        int n = 0;
        for (const auto &r : backend->requestsTo(kPath))
            n += r.json().value(QStringLiteral("action")).toString() == QLatin1String("disconnect");
        return n;
    }

    /// A provider with a fast poll and an open link.
    std::unique_ptr<MobileLinkProvider> linked(int intervalMs = 30)
    {
        // The interval is set before create() so that the first poll is already due after the
        // short time and not after the default 2000 ms.
        auto p = std::make_unique<MobileLinkProvider>();
        p->setPollIntervalForTesting(intervalMs);
        backend->queue("POST", kPath, created());
        auto f = p->create();
        // QVERIFY returns from its function without a value and so cannot be used here; qFatal
        // ends the run instead of handing an unlinked provider to the test.
        if (!settle(f) || p->status() != QLatin1String("waiting"))
            qFatal("link was not created");
        return p;
    }

private slots:
    // Runs before each test and each data row, so request counts start from zero and no scripted
    // answer leaks into the next case.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // ApiService is one shared instance, so it must be pointed at the new backend each time;
        // the previous one was destroyed in cleanup().
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        // Torn down in reverse order of init(): the backend goes while the environment still
        // exists.
        backend.reset();
        env.reset();
    }

    void service_sendsEachActionsBody()
    {
        backend->queue("POST", kPath, created());
        backend->queue("POST", kPath, polled(R"("session_status":"active","scans":[])"));
        // Even a 500 with a message must leave the disconnect future finished and not failed, so
        // callers can drop a link without handling errors.
        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"message":"gone"})"), 500));
        MobileLinkService s;
        auto c = s.create();
        QVERIFY(settle(c));
        QCOMPARE(c.value(), (MobileLinkSession { QStringLiteral("s-1"), QStringLiteral("K7P2QX") }));
        auto p = s.poll(QStringLiteral("s-1"));
        QVERIFY(settle(p));
        QCOMPARE(p.value().status, QStringLiteral("active"));
        auto d = s.disconnect(QStringLiteral("s-1"));
        QVERIFY(settle(d));
        QVERIFY(!d.isFailed()); // a failed disconnect is swallowed
        const auto sent = backend->requestsTo(kPath);
        QCOMPARE(sent.size(), 3);
        // Bodies are compared byte for byte, which fixes key order and compact spacing as well as
        // content.
        QCOMPARE(sent[0].body, QByteArray(R"({"action":"create"})"));
        QCOMPARE(sent[1].body, QByteArray(R"({"action":"poll","session_id":"s-1"})"));
        QCOMPARE(sent[2].body, QByteArray(R"({"action":"disconnect","session_id":"s-1"})"));
    }

    // A refusal passes the server's message on, or a fixed text when there is none. A success
    // whose fields have the wrong JSON kind counts as an invalid response, so the numeric code 123
    // is not turned into text.
    void service_createFailures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("no message") << QByteArray(R"({"success":false})") << "Failed to create link";
        QTest::newRow("message") << QByteArray(R"({"success":false,"message":"Limit reached"})") << "Limit reached";
        QTest::newRow("numeric code") << QByteArray(R"({"success":true,"session_id":"s","code":123})")
                                      << "Invalid response from server";
        QTest::newRow("expires_in as text")
            << QByteArray(R"({"success":true,"session_id":"s","expires_in":"300"})") << "Invalid response from server";
    }
    void service_createFailures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        backend->on("POST", kPath, Reply::json(answer));
        // The service is a temporary that is gone by the end of this statement, so the request and
        // its future must not depend on the service staying alive.
        auto f = MobileLinkService().create();
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, error);
    }

    // Two kinds of bad input are kept apart: a value of the wrong JSON kind rejects the whole
    // scan, while a number outside the allowed range just falls back to the default quantity 1.
    void linkScan_readsStrictKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<LinkScan>>("expected");
        const auto scan = [](const char *target, const char *code, int qty) {
            return std::optional<LinkScan>(LinkScan { QString::fromUtf8(target), QString::fromUtf8(code), qty });
        };
        QTest::newRow("all given") << QByteArray(R"({"scan_id":3,"target":"sale","barcode":"890","qty":4})")
                                   << scan("sale", "890", 4);
        QTest::newRow("defaults") << QByteArray(R"({})") << scan("purchase", "", 1);
        QTest::newRow("qty 2.9 truncates") << QByteArray(R"({"qty":2.9})") << scan("purchase", "", 2);
        // 100000 is the largest quantity kept; the next row, 100001, already falls back to 1.
        QTest::newRow("qty 100000") << QByteArray(R"({"qty":100000})") << scan("purchase", "", 100000);
        QTest::newRow("qty above range") << QByteArray(R"({"qty":100001})") << scan("purchase", "", 1);
        QTest::newRow("qty huge") << QByteArray(R"({"qty":1e300})") << scan("purchase", "", 1);
        QTest::newRow("qty 0") << QByteArray(R"({"qty":0})") << scan("purchase", "", 1);
        // Truncation gives 0 here, which is below the minimum, so the result is the default 1. By
        // contrast, 2.9 truncates to 2 and is kept.
        QTest::newRow("qty 0.5") << QByteArray(R"({"qty":0.5})") << scan("purchase", "", 1);
        QTest::newRow("qty negative") << QByteArray(R"({"qty":-4})") << scan("purchase", "", 1);
        // The leading space, the escape character and the line ending all disappear, even from the
        // middle: 89, ESC, 01 becomes 8901. The doubled backslashes leave the escapes for the JSON
        // parser to decode.
        QTest::newRow("barcode cleaned") << QByteArray("{\"barcode\":\" 89\\u001b01\\r\\n\"}")
                                         << scan("purchase", "8901", 1);
        QTest::newRow("qty as text fails") << QByteArray(R"({"qty":"3"})") << std::optional<LinkScan>();
        // An explicit null is not the same as a missing qty: the missing one means 1, the null
        // rejects the scan.
        QTest::newRow("qty null fails") << QByteArray(R"({"qty":null})") << std::optional<LinkScan>();
        QTest::newRow("numeric barcode fails") << QByteArray(R"({"barcode":890})") << std::optional<LinkScan>();
        QTest::newRow("numeric target fails") << QByteArray(R"({"target":1})") << std::optional<LinkScan>();
        QTest::newRow("fractional scan id fails") << QByteArray(R"({"scan_id":1.5})") << std::optional<LinkScan>();
        QTest::newRow("text scan id fails") << QByteArray(R"({"scan_id":"1"})") << std::optional<LinkScan>();
    }
    void linkScan_readsStrictKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<LinkScan>, expected);
        QCOMPARE(LinkScan::fromJson(QJsonDocument::fromJson(json).object()), expected);
    }

    // The expected order is v, app, code, session. QJsonObject sorts its keys and would put v
    // last, so the order has to be produced deliberately. The quote inside the code checks that
    // values are still escaped.
    void qrPayload_isCompactInOrder()
    {
        const MobileLinkSession s { QStringLiteral("s-91"), QStringLiteral("K7\"P2") };
        QCOMPARE(
            s.qrPayload(), QByteArray("{\"v\":1,\"app\":\"velora-pc\",\"code\":\"K7\\\"P2\",\"session\":\"s-91\"}"));
    }

    void create_startsWaitingAndPollsFirstAfterTwoSeconds()
    {
        MobileLinkProvider p;
        QCOMPARE(p.status(), QStringLiteral("idle"));
        QVERIFY(!p.isLinked());
        backend->queue("POST", kPath, created());
        backend->on("POST", kPath, polled(R"("session_status":"active","scans":[])"));
        // Attached before create() so that changes made inside the call itself are counted too.
        QSignalSpy spy(&p, &MobileLinkProvider::changed);
        auto f = p.create();
        // The creating flag must be up as soon as create() returns, before the event loop has run.
        QVERIFY(p.isCreating());
        QVERIFY(settle(f));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(p.status(), QStringLiteral("waiting"));
        QCOMPARE(p.session()->code, QStringLiteral("K7P2QX"));
        QVERIFY(!p.isCreating());
        QVERIFY(spy.count() >= 2);
        QVERIFY(p.isPollTimerRunning());
        QCOMPARE(p.pollIntervalMs(), 2000);

        // Well short of the 2000 ms interval, so a poll sent straight after creation would show up
        // here.
        QTest::qWait(1500);
        QCOMPARE(pollsSent(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(pollsSent(), 1, TestWait::acrossProcessMs);
        // The clock starts slightly later than the provider's timer, so it may read a little under
        // 2000; 1900 leaves room for that and for timer tolerance.
        QVERIFY(clock.elapsed() >= 1900);
        QTRY_VERIFY(p.isLinked());
    }

    void poll_neverOverlaps()
    {
        auto p = linked(20);
        Reply slow = polled(R"("session_status":"active","scans":[])");
        // Must stay longer than the 250 ms wait below, or the first poll would finish and a second
        // one would be legitimate.
        slow.delayMs = 400;
        backend->on("POST", kPath, slow);
        QTRY_COMPARE(pollsSent(), 1);
        QVERIFY(p->isPolling());
        QTest::qWait(250); // a dozen ticks while the first poll runs
        QCOMPARE(pollsSent(), 1);
        QTRY_VERIFY(p->isLinked());
        QTRY_COMPARE(pollsSent(), 2); // the next tick after the answer polls again
    }

    void lateAnswer_afterDisconnect_isDropped()
    {
        auto p = linked();
        int delivered = 0;
        QObject owner;
        p->setPurchaseScanHandler(&owner, [&](const LinkScan &) { ++delivered; });
        Reply slow = polled(R"("session_status":"active","scans":[{"barcode":"A"}])");
        slow.delayMs = 300;
        // The slow answer is served once, to the poll; the standing answer on the next line then
        // takes the disconnect.
        backend->queue("POST", kPath, slow);
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        // The poll has to be at the backend before disconnecting, otherwise there would be no late
        // answer to drop.
        QTRY_COMPARE(pollsSent(), 1);
        auto d = p->disconnect();
        // The local state is reset at once, before the backend has answered the disconnect.
        QCOMPARE(p->status(), QStringLiteral("idle"));
        QVERIFY(!p->session());
        QVERIFY(!p->isPollTimerRunning());
        QVERIFY(settle(d));
        QTest::qWait(500); // the poll's answer arrives meanwhile
        QCOMPARE(p->status(), QStringLiteral("idle"));
        QVERIFY(p->inbox().isEmpty());
        QCOMPARE(delivered, 0);
        QCOMPARE(disconnectsSent(), 1);
        // The request still names s-1 although the provider has already forgotten its session, so
        // the id must be taken before the reset.
        QVERIFY(backend->requestsTo(kPath).last().body.contains("\"session_id\":\"s-1\""));
    }

    void lateAnswer_afterReplacement_isDropped()
    {
        auto p = linked();
        Reply slow = polled(R"("session_status":"active","scans":[{"barcode":"OLD"}])");
        slow.delayMs = 400;
        backend->queue("POST", kPath, slow);
        // Waiting here also keeps the scripted answers in step: the slow one must go to the poll
        // before the next create takes the s-2 answer.
        QTRY_COMPARE(pollsSent(), 1);
        // The old link's poll is still out when a new link replaces it.
        p->setPollIntervalForTesting(5000);
        backend->queue("POST", kPath, created("s-2", "NEWCODE"));
        auto f = p->create();
        QVERIFY(settle(f));
        QCOMPARE(p->session()->sessionId, QStringLiteral("s-2"));
        // Outlasts the 400 ms delay, while the 5000 ms interval keeps the new link from polling.
        // Had the old answer been applied, the status would be active and OLD would be in the
        // inbox.
        QTest::qWait(600);
        QCOMPARE(p->status(), QStringLiteral("waiting"));
        QVERIFY(p->inbox().isEmpty());
    }

    // Sends 31 scans in one answer, one more than the inbox holds. The list runs newest first, so
    // c31 leads, c2 ends it and c1 has dropped out.
    void inbox_keepsTheNewestThirty()
    {
        auto p = linked();
        QStringList codes;
        for (int i = 1; i <= 31; ++i)
            codes << QStringLiteral("c%1").arg(i);
        QStringList delivered;
        QObject owner;
        p->setPurchaseScanHandler(&owner, [&](const LinkScan &s) { delivered << s.barcode; });
        // Created after the link is open, so it counts changes caused by polls and not those from
        // creation.
        QSignalSpy spy(p.get(), &MobileLinkProvider::changed);
        backend->queue("POST", kPath, polled(R"("session_status":"active","scans":)" + scansOf(codes)));
        backend->on("POST", kPath, polled(R"("session_status":"active","scans":[])"));
        QTRY_COMPARE(p->inbox().size(), 30);
        // Quiet polls read well after it, and bring nothing new.
        const int afterScans = pollsSent();
        // Polls do not overlap, so the arrival of the second further poll proves that the quiet
        // one before it has been answered and processed.
        QTRY_VERIFY(pollsSent() >= afterScans + 2);
        QCOMPARE(p->status(), QStringLiteral("active"));
        QVERIFY(!p->error().has_value());
        QCOMPARE(p->inbox().size(), 30);
        QCOMPARE(p->inbox().first().barcode, QStringLiteral("c31"));
        QCOMPARE(p->inbox().last().barcode, QStringLiteral("c2"));
        // The handler gets all 31 codes, including c1, which the inbox no longer holds: the limit
        // trims the list and not the delivery.
        QCOMPARE(delivered, codes); // in answer order
        QCOMPARE(spy.count(), 1); // one notification after all scans
    }

    // The exact lower-case word sale selects the sale handler. Other values, a capitalised Sale
    // and a missing target fall to the purchase handler, so no scan here is lost for want of a
    // known target.
    void scans_areRoutedByTarget_data()
    {
        QTest::addColumn<QByteArray>("scan");
        QTest::addColumn<bool>("toSale");
        QTest::newRow("sale") << QByteArray(R"({"target":"sale","barcode":"X"})") << true;
        QTest::newRow("Sale with a capital") << QByteArray(R"({"target":"Sale","barcode":"X"})") << false;
        QTest::newRow("transfer") << QByteArray(R"({"target":"transfer","barcode":"X"})") << false;
        QTest::newRow("no target") << QByteArray(R"({"barcode":"X"})") << false;
        QTest::newRow("purchase") << QByteArray(R"({"target":"purchase","barcode":"X"})") << false;
    }
    void scans_areRoutedByTarget()
    {
        QFETCH(QByteArray, scan);
        QFETCH(bool, toSale);
        auto p = linked();
        int sale = 0;
        int purchase = 0;
        QObject saleEditor;
        QObject purchaseEditor;
        p->setSaleScanHandler(&saleEditor, [&](const LinkScan &) { ++sale; });
        p->setPurchaseScanHandler(&purchaseEditor, [&](const LinkScan &) { ++purchase; });
        backend->queue("POST", kPath, polled(R"("session_status":"active","scans":[)" + scan + "]"));
        // Leaves scans out altogether, which reads as no scans, so later polls cannot raise the
        // counts.
        backend->on("POST", kPath, polled(R"("session_status":"active")"));
        // The scan enters the inbox whichever handler takes it, so its arrival there shows that
        // the answer was processed.
        QTRY_COMPARE(p->inbox().size(), 1);
        QCOMPARE(sale, toSale ? 1 : 0);
        QCOMPARE(purchase, toSale ? 0 : 1);
    }

    void scanWithoutHandler_staysInTheInbox()
    {
        auto p = linked();
        int called = 0;
        {
            // The owner dies at the end of this block, and its handler must go with it, since a
            // closed editor's handler may refer to things that no longer exist.
            QObject closedEditor;
            p->setSaleScanHandler(&closedEditor, [&](const LinkScan &) { ++called; });
        }
        QVERIFY(!p->hasSaleScanHandler());
        backend->queue("POST", kPath, polled(R"("session_status":"active","scans":[{"target":"sale","barcode":"X"}])"));
        backend->on("POST", kPath, polled(R"("session_status":"active")"));
        QTRY_COMPARE(p->inbox().size(), 1);
        QCOMPARE(called, 0);
    }

    // Clearing takes effect just for the owner that set the handler. An editor that closes late
    // therefore cannot remove the handler of the one that replaced it.
    void clearingAnotherOwnersSlot_keepsIt()
    {
        MobileLinkProvider p;
        QObject a;
        QObject b;
        p.setPurchaseScanHandler(&a, [](const LinkScan &) {});
        p.clearPurchaseScanHandler(&b);
        QVERIFY(p.hasPurchaseScanHandler());
        p.clearPurchaseScanHandler(&a);
        QVERIFY(!p.hasPurchaseScanHandler());
    }

    // A missing session_status counts as closed. Scans that come with the final answer are still
    // taken in, because no later poll would bring them.
    void closedOrMissingStatus_stopsPollingButKeepsScans_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("scans");
        QTest::newRow("no session_status") << QByteArray(R"("scans":[{"barcode":"A"}])") << "closed" << 1;
        QTest::newRow("expired") << QByteArray(R"("session_status":"expired","scans":[{"barcode":"A"}])") << "expired"
                                 << 1;
        QTest::newRow("expired, scans null")
            << QByteArray(R"("session_status":"expired","scans":null)") << "expired" << 0;
    }
    void closedOrMissingStatus_stopsPollingButKeepsScans()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, status);
        QFETCH(int, scans);
        auto p = linked();
        backend->on("POST", kPath, polled(answer));
        QTRY_COMPARE(p->status(), status);
        QVERIFY(!p->isPollTimerRunning());
        QCOMPARE(p->inbox().size(), scans);
        // Unlike a disconnect, an end reported by the backend keeps the session in place.
        QVERIFY(p->session().has_value());
        // Five intervals of 30 ms, enough for a timer still running to show itself as a second
        // poll.
        QTest::qWait(150);
        QCOMPARE(pollsSent(), 1);
    }

    // An answer is taken whole or not at all. In the first row barcode A is valid, but the text
    // quantity beside it rejects the answer, so neither A nor the status gone is applied.
    void malformedAnswer_changesNothingAndPollingGoesOn_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("qty as text") << QByteArray(R"("session_status":"gone","scans":[{"barcode":"A"},{"qty":"3"}])");
        QTest::newRow("status as number") << QByteArray(R"("session_status":5,"scans":[{"barcode":"A"}])");
        QTest::newRow("scans as object") << QByteArray(R"("session_status":"gone","scans":{})");
        QTest::newRow("success false") << QByteArray(R"("success":false,"session_status":"gone")");
    }
    void malformedAnswer_changesNothingAndPollingGoesOn()
    {
        QFETCH(QByteArray, answer);
        auto p = linked();
        // This row brings its own success member; passing it through polled() would put the key in
        // the object twice.
        backend->on("POST", kPath, answer.startsWith("\"success\"") ? Reply::json("{" + answer + "}") : polled(answer));
        // With polls never overlapping, a third request means at least two bad answers have been
        // fully handled and polling survived both.
        QTRY_VERIFY(pollsSent() >= 3);
        QCOMPARE(p->status(), QStringLiteral("waiting"));
        QVERIFY(p->inbox().isEmpty());
        QVERIFY(p->isPollTimerRunning());
        QVERIFY(!p->error().has_value());
    }

    // Null is accepted as an empty list, and the status beside it still applies. An object in the
    // same place rejects the whole answer, as the malformed rows above show.
    void nullScans_readAsNone_andTheLinkOpens()
    {
        auto p = linked();
        backend->on("POST", kPath, polled(R"("session_status":"active","scans":null)"));
        QTRY_VERIFY(p->isLinked());
        QCOMPARE(p->status(), QStringLiteral("active"));
        QVERIFY(p->inbox().isEmpty());
        QVERIFY(p->isPollTimerRunning());
        QVERIFY(!p->error().has_value());
    }

    void unauthorizedPoll_stopsAndIsNotLinked()
    {
        auto p = linked();
        // The first poll opens the link, so the 401 that follows has to take back an active status
        // and not merely leave a waiting one.
        backend->queue("POST", kPath, polled(R"("session_status":"active")"));
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"message":"Unauthorized"})"), 401));
        QTRY_VERIFY(!p->isPollTimerRunning());
        QVERIFY(!p->isLinked());
        QVERIFY(p->status() != QLatin1String("active"));
        QVERIFY(p->session().has_value());
        const int sent = pollsSent();
        // One poll for the active answer and one for the 401; nothing more may be sent after the
        // refusal.
        QCOMPARE(sent, 2);
        QTest::qWait(150);
        QCOMPARE(pollsSent(), sent);
    }

    void otherPollFailures_areIgnored()
    {
        auto p = linked();
        // A 503 is treated as passing trouble: the timer runs on, the second poll opens the link
        // and no error is left behind. The 401 above is what ends polling.
        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"message":"busy"})"), 503));
        backend->on("POST", kPath, polled(R"("session_status":"active")"));
        QTRY_VERIFY(p->isLinked());
        QVERIFY(pollsSent() >= 2);
        QVERIFY(!p->error().has_value());
    }

    void failedCreate_keepsThePreviousLink()
    {
        // The long interval keeps polls away during the test; an early one would take the answer
        // meant for the second create.
        auto p = linked(5000);
        backend->queue("POST", kPath, Reply::json(QByteArray(R"({"success":false,"message":"Limit"})")));
        auto f = p->create();
        QVERIFY(settle(f));
        QCOMPARE(p->status(), QStringLiteral("error"));
        // The user sees this fixed text, not the server's Limit message.
        QCOMPARE(p->error(), std::optional<QString>(QStringLiteral("Could not create link. Check server + retry.")));
        QCOMPARE(p->session()->sessionId, QStringLiteral("s-1"));
        // The status reads error, yet the old session is kept and its polling continues, so a
        // failed replacement costs nothing.
        QVERIFY(p->isPollTimerRunning());
    }

    void createAnsweredAfterDisconnect_isClosedOnTheBackend()
    {
        MobileLinkProvider p;
        Reply slow = created("s-late");
        slow.delayMs = 300;
        backend->queue("POST", kPath, slow);
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        auto f = p.create();
        // The create must be under way at the backend before the disconnect. At that moment no
        // session id is known, so there is nothing yet to close.
        QTRY_COMPARE(backend->requestsTo(kPath).size(), 1);
        p.disconnect();
        QVERIFY(settle(f));
        QCOMPARE(p.status(), QStringLiteral("idle"));
        QVERIFY(!p.session());
        QVERIFY(!p.isPollTimerRunning());
        // The single disconnect is sent once the late answer reveals the id s-late; without it the
        // backend would keep a session that nobody uses.
        QTRY_COMPARE(disconnectsSent(), 1);
        QVERIFY(backend->requestsTo(kPath).last().body.contains("s-late"));
    }

    void disconnectThenNewLink_keepsTheEditorsHandlers()
    {
        auto p = linked();
        QStringList sale;
        QStringList purchase;
        QObject saleEditor;
        QObject purchaseEditor;
        p->setSaleScanHandler(&saleEditor, [&](const LinkScan &s) { sale << s.barcode; });
        p->setPurchaseScanHandler(&purchaseEditor, [&](const LinkScan &s) { purchase << s.barcode; });
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        auto d = p->disconnect();
        QVERIFY(settle(d));
        QVERIFY(p->hasSaleScanHandler());
        QVERIFY(p->hasPurchaseScanHandler());

        // Removes the standing success answer left for the disconnect, so the new link starts from
        // a fresh script: create first, then the poll with scans.
        backend->clearRoutes();
        backend->queue("POST", kPath, created("s-2"));
        backend->queue("POST", kPath,
            polled(R"("session_status":"active","scans":[{"target":"sale","barcode":"S1"},{"barcode":"P1","qty":3}])"));
        backend->on("POST", kPath, polled(R"("session_status":"active")"));
        auto f = p->create();
        QVERIFY(settle(f));
        QTRY_COMPARE(p->inbox().size(), 2);
        QCOMPARE(sale, QStringList { QStringLiteral("S1") });
        // P1 comes with quantity 3 but is delivered once: a handler is called per scan, not per
        // unit.
        QCOMPARE(purchase, QStringList { QStringLiteral("P1") });
    }

    void sessionEnd_disconnectsTheLink()
    {
        AppContext context;
        registerInventory(context);
        emit context.sessionEnded(); // before any link: nothing to close, nothing created
        // Gives a stray request time to arrive, so the empty list below means something.
        QTest::qWait(50);
        QVERIFY(backend->requestsTo(kPath).isEmpty());

        // Must come from the same context that registerInventory() received, since that context's
        // signal is the one that ends the link.
        MobileLinkProvider &p = context.provider<MobileLinkProvider>();
        p.setPollIntervalForTesting(30);
        backend->queue("POST", kPath, created());
        backend->on("POST", kPath, polled(R"("session_status":"active")"));
        auto f = p.create();
        QVERIFY(settle(f));
        QTRY_VERIFY(p.isLinked());

        emit context.sessionEnded();
        // Checked straight after the signal, without running the event loop, so the local reset
        // must happen during the emit. The backend's disconnect request may follow later.
        QCOMPARE(p.status(), QStringLiteral("idle"));
        QVERIFY(!p.session());
        QVERIFY(!p.isPollTimerRunning());
        QTRY_COMPARE(disconnectsSent(), 1);
    }

    // Both numbers must be above zero: 12 and 345 give P12-345, while a 0 in either place refuses
    // the code.
    void stickerCode_needsPharmacyAndPurchase_data()
    {
        QTest::addColumn<int>("pharmacy"); // -1: none
        QTest::addColumn<int>("purchase");
        QTest::addColumn<QString>("code"); // empty: refused
        QTest::newRow("12 and 345") << 12 << 345 << "P12-345";
        QTest::newRow("no pharmacy") << -1 << 345 << "";
        QTest::newRow("pharmacy 0") << 0 << 345 << "";
        QTest::newRow("no purchase line") << 12 << 0 << "";
    }
    void stickerCode_needsPharmacyAndPurchase()
    {
        QFETCH(int, pharmacy);
        QFETCH(int, purchase);
        QFETCH(QString, code);
        QString error;
        // The column holds plain ints, so -1 stands in for a missing pharmacy and is turned into
        // an empty optional here; 0 is passed on as a real value.
        const auto result = stickerCode(pharmacy < 0 ? std::nullopt : std::optional<int>(pharmacy), purchase, &error);
        QCOMPARE(result.value_or(QString()), code);
        // An error text must be present exactly when no code is returned, never with both or
        // neither.
        QCOMPARE(error.isEmpty(), !code.isEmpty());
    }
};

// Supplies a QCoreApplication without any GUI, which the timers and network replies need for their
// event loop. The moc include after it is required because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestMobileLink)
#include "test_mobile_link.moc"
