/*
 * Follows the number of the chosen invoice design between memory, the local store and the backend.
 * A provider starts at design 1; init() takes a usable stored number and then lets a usable
 * backend answer replace it, while setTemplate() changes memory at once and then stores and sends.
 * Most of the cases turn on timing: delayed replies show what holds between two steps, and that
 * answers older than a user's choice or a logout are dropped. The last tests reach the provider
 * through AppContext, where session signals take the place of direct calls.
 */
#include "invoice_template_provider.h"

#include "documents_registration.h"

#include "api_service.h"
#include "app_context.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/invoice_template.php");

// Pastes the id into the reply as raw JSON, so a row can send a number, a quoted text, null or an
// object. A delay holds the reply back, leaving time to look at the provider while the request is
// still open.
FakeBackend::Reply answer(const QByteArray &templateIdJson, int delayMs = 0)
{
    auto r = FakeBackend::Reply::json(QByteArray("{\"success\":true,\"template_id\":") + templateIdJson + "}");
    r.delayMs = delayMs;
    return r;
}

} // namespace

// Each test builds its own environment and backend and points the shared ApiService at that
// backend. This has to come before the provider is created or used, or its requests would go to
// another address.
class TestInvoiceTemplateProvider final : public QObject
{
    Q_OBJECT

private slots:
    void init_storedDesignThenBackendWins_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("server");
        // The design in force once the store has been read but the backend has not yet answered.
        QTest::addColumn<int>("afterStore");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("storedAfter");
        // Counts changed() over the whole of init(). Stored 2 and backend 5 go from 1 to 2 to 5,
        // two notices; stored 4 and backend 4 go from 1 to 4 and stay there, one notice.
        QTest::addColumn<int>("notifications");
        QTest::newRow("stored 4, backend 4: one notice") << "4" << QByteArray("4") << 4 << 4 << "4" << 1;
        QTest::newRow("stored 2, backend 5") << "2" << QByteArray("5") << 2 << 5 << "5" << 2;
        QTest::newRow("backend text 5") << "" << QByteArray("\"5\"") << 1 << 5 << "5" << 1;
        // A stored text that is not a number from 1 to 5 leaves the design at 1 and is not cleaned
        // up: it stays in the store until a usable backend answer overwrites it, as in the next
        // row.
        QTest::newRow("stored 0 ignored") << "0" << QByteArray("null") << 1 << 1 << "0" << 0;
        QTest::newRow("stored 6 ignored, backend 3") << "6" << QByteArray("3") << 1 << 3 << "3" << 1;
        QTest::newRow("stored abc, backend 0") << "abc" << QByteArray("0") << 1 << 1 << "abc" << 0;
        // An unusable backend answer changes neither the design nor the store, so the one notice
        // here comes from the stored 3.
        QTest::newRow("backend 6 ignored") << "3" << QByteArray("6") << 3 << 3 << "3" << 1;
        QTest::newRow("backend 2.5 ignored") << "3" << QByteArray("2.5") << 3 << 3 << "3" << 1;
        QTest::newRow("backend object ignored") << "3" << QByteArray("{}") << 3 << 3 << "3" << 1;
    }
    void init_storedDesignThenBackendWins()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        QFETCH(QString, stored);
        QFETCH(QByteArray, server);
        QFETCH(int, afterStore);
        QFETCH(int, final);
        QFETCH(QString, storedAfter);
        QFETCH(int, notifications);
        // An empty column means the key is absent from the store, not present with an empty text.
        if (!stored.isEmpty())
            env.store.values.insert(QStringLiteral("invoice_template"), stored);
        // The 150 ms delay keeps the answer away while the afterStore value is checked.
        backend.on("POST", kPath, answer(server, 150));

        InvoiceTemplateProvider provider;
        QSignalSpy spy(&provider, &InvoiceTemplateProvider::changed);
        auto done = provider.init();
        // init() returns before the store has been read, so the starting design still holds here.
        QCOMPARE(provider.templateId(), 1);
        QVERIFY(backend.waitForRequests(1));
        QCOMPARE(provider.templateId(), afterStore); // the store was read before the backend answered
        // Runs the event loop until the future ends. It ends only after the backend's answer has
        // been applied, since the final values are checked straight after it.
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(provider.templateId(), final);
        QCOMPARE(env.store.values.value(QStringLiteral("invoice_template")), storedAfter);
        QCOMPARE(spy.count(), notifications);
        QCOMPARE(backend.requests().first().body, QByteArray("{\"action\":\"get\"}"));
        QVERIFY(!backend.requests().first().body.contains("pharmacy_id"));
    }

    // Both sources fail while a pull and an init run side by side. Neither failure may reach the
    // caller, announce a change or write to the store.
    void init_failedStoreAndBackend_keepDesignSilently()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.failReads = true;
        backend.on("POST", kPath, FakeBackend::Reply::json(QByteArray("{\"message\":\"down\"}"), 500));
        InvoiceTemplateProvider provider;
        QSignalSpy spy(&provider, &InvoiceTemplateProvider::changed);
        auto pulled = provider.pullFromServer();
        auto done = provider.init();
        QTRY_VERIFY(done.isFinished() && pulled.isFinished());
        // A failed request ends as a finished future holding an empty optional, so callers test
        // the value instead of catching an exception.
        QVERIFY(!pulled.isFailed());
        QVERIFY(!pulled.value().has_value());
        QCOMPARE(provider.templateId(), 1);
        QCOMPARE(spy.count(), 0);
        QVERIFY(env.store.values.isEmpty());
    }

    // The backend sends 1, which is already the design in memory. The store was empty, so the
    // number must still be written there, but changed() stays silent because nothing visible has
    // changed.
    void pull_equalValue_isStoredAgainWithoutNotice()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", kPath, answer("1"));
        InvoiceTemplateProvider provider;
        QSignalSpy spy(&provider, &InvoiceTemplateProvider::changed);
        auto pulled = provider.pullFromServer();
        QTRY_VERIFY(pulled.isFinished());
        QCOMPARE(pulled.value(), std::optional<int>(1));
        QCOMPARE(env.store.values.value(QStringLiteral("invoice_template")), QStringLiteral("1"));
        QCOMPARE(spy.count(), 0);
    }

    // Only 1 to 5 are taken. Picking the current number counts as a choice too: it is announced,
    // stored and sent, unlike an equal number arriving from the backend.
    void setTemplate_storesThenSends_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("taken");
        QTest::newRow("3") << 3 << true;
        QTest::newRow("current number still sent") << 1 << true;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("0 does nothing") << 0 << false;
        QTest::newRow("6 does nothing") << 6 << false;
        QTest::newRow("-1 does nothing") << -1 << false;
    }
    void setTemplate_storesThenSends()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        QFETCH(int, id);
        QFETCH(bool, taken);
        backend.on("POST", kPath, FakeBackend::Reply::json(QByteArray("{\"success\":true}")));
        InvoiceTemplateProvider provider;
        QSignalSpy spy(&provider, &InvoiceTemplateProvider::changed);
        auto done = provider.setTemplate(id);
        QCOMPARE(spy.count(), taken ? 1 : 0); // notified before anything is saved
        QCOMPARE(provider.templateId(), taken ? id : 1);
        QTRY_VERIFY(done.isFinished());
        if (!taken) {
            // Gives a request sent by mistake time to arrive; without the wait the empty list
            // would prove little.
            QTest::qWait(50);
            QVERIFY(backend.requests().isEmpty());
            QVERIFY(env.store.values.isEmpty());
            return;
        }
        QVERIFY(backend.waitForRequests(1));
        QCOMPARE(backend.requests().first().body,
                 QByteArray("{\"action\":\"set\",\"template_id\":") + QByteArray::number(id) + "}");
        QCOMPARE(env.store.values.value(QStringLiteral("invoice_template")), QString::number(id));
    }

    void setTemplate_failedSendAndStore_onlyLog()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.failWrites = true;
        backend.on("POST", kPath, FakeBackend::Reply::json(QByteArray("{\"message\":\"Server busy\"}"), 503));
        InvoiceTemplateProvider provider;
        // Must be registered before the call that logs. QTest fails the test if this exact message
        // never appears, so the line also checks that the backend's own message text is passed on.
        QTest::ignoreMessage(QtDebugMsg, "InvoiceTemplateProvider push failed (non-fatal): Server busy");
        auto done = provider.setTemplate(3);
        QTRY_VERIFY(done.isFinished());
        QVERIFY(!done.isFailed());
        QCOMPARE(provider.templateId(), 3);
        QCOMPARE(backend.requests().size(), 1); // the failed store write did not stop the send
    }

    // The queued reply, design 2 after 300 ms, is meant for init()'s request, and the standing
    // reply for the one setTemplate() sends.
    void lateBackendAnswer_neverUndoesTheUsersChoice()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.queue("POST", kPath, answer("2", 300));
        backend.on("POST", kPath, FakeBackend::Reply::json(QByteArray("{\"success\":true}")));
        InvoiceTemplateProvider provider;
        auto done = provider.init();
        // Makes sure the fetch is already under way, so that the choice of 4 falls between request
        // and answer.
        QVERIFY(backend.waitForRequests(1));
        provider.setTemplate(4);
        QTRY_VERIFY(done.isFinished());
        QTest::qWait(50);
        QCOMPARE(provider.templateId(), 4);
        QCOMPARE(env.store.values.value(QStringLiteral("invoice_template")), QStringLiteral("4"));
    }

    // The backend's reply carries no template_id, so the stored 2 is the only value that could
    // replace the user's 5.
    void lateStoreRead_neverUndoesTheUsersChoice()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", kPath, FakeBackend::Reply::json(QByteArray("{\"success\":true}")));
        env.store.values.insert(QStringLiteral("invoice_template"), QStringLiteral("2"));
        InvoiceTemplateProvider provider;
        auto done = provider.init();
        provider.setTemplate(5); // before the store read came back
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(provider.templateId(), 5);
    }

    // No init() is called here: creating the provider through the context starts the load, and
    // sessionStarted starts another.
    void registered_loadsAtCreationAndAgainAfterLogin()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.values.insert(QStringLiteral("invoice_template"), QStringLiteral("3"));
        // A null id gives no design, so the 3 awaited below can only come from the store.
        backend.queue("POST", kPath, answer("null"));
        AppContext context;
        registerDocuments(context);
        auto &provider = context.provider<InvoiceTemplateProvider>();
        QTRY_COMPARE(provider.templateId(), 3); // the stored design, before any print
        QVERIFY(backend.waitForRequests(1));

        // Logout clears the store but keeps the chosen design in memory; the
        // next login fetches the backend's again.
        env.store.values.clear();
        emit context.sessionEnded();
        QTest::qWait(50);
        QCOMPARE(provider.templateId(), 3);
        // Queued before the signal, because the signal itself sets off the fetch.
        backend.queue("POST", kPath, answer("4"));
        emit context.sessionStarted();
        // The count runs from the start of the test, so 2 means one new request since creation.
        QVERIFY(backend.waitForRequests(2));
        QTRY_COMPARE(provider.templateId(), 4);
        QTRY_COMPARE(env.store.values.value(QStringLiteral("invoice_template")), QStringLiteral("4"));
    }

    // The session ends while the answer, due after 300 ms, is still on its way. The 450 ms wait
    // outlasts it, so an answer that was wrongly applied would show up in memory or in the store.
    void answerFromBeforeLogout_isDropped()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.queue("POST", kPath, answer("5", 300));
        AppContext context;
        registerDocuments(context);
        auto &provider = context.provider<InvoiceTemplateProvider>();
        QVERIFY(backend.waitForRequests(1));
        emit context.sessionEnded();
        QTest::qWait(450);
        QCOMPARE(provider.templateId(), 1);
        QVERIFY(!env.store.values.contains(QStringLiteral("invoice_template")));
    }
};

QTEST_GUILESS_MAIN(TestInvoiceTemplateProvider)
#include "test_invoice_template_provider.moc"
