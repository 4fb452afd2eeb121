/*
 * Logs out through the settings while a phone link is open and checks that one disconnect request
 * goes out with the link's session id and the bearer token, whether the backend answers or stays
 * silent. Each run builds the environment, the fake backend and the application context in that
 * order and takes them down in reverse, so the context never outlives what it talks to.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "inventory_registration.h"
#include "mobile_link_provider.h"
#include "session_fixture.h"
#include "settings_section.h"
#include "shell_registration.h"
#include "tap_card.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;
const QString kPath = QStringLiteral("/mobile_link.php");

} // namespace

/// The logout of the settings closes the phone link with the session's own token.
class TestSettingsLogoutLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;

    QList<FakeBackend::Request> disconnects() const
    {
        QList<FakeBackend::Request> found;
        // Creating the link posts to the same path, so the action in the body has to be checked.
        for (const FakeBackend::Request &r : backend->requestsTo(kPath))
            if (r.json().value(QStringLiteral("action")).toString() == QLatin1String("disconnect"))
                found.append(r);
        return found;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        // Only a bare pointer is handed over; the context member stays the owner.
        AppContext::setInstance(context.get());
        registerShell(*context);
        registerInventory(*context);
    }
    void cleanup()
    {
        context.reset();
        backend.reset();
        env.reset();
    }

    void logout_closesTheLinkWithTheTokenAndDoesNotWaitForIt_data()
    {
        QTest::addColumn<bool>("backendSilent");
        QTest::newRow("backend answers") << false;
        QTest::newRow("backend never answers") << true;
    }
    void logout_closesTheLinkWithTheTokenAndDoesNotWaitForIt()
    {
        QFETCH(bool, backendSilent);
        QVERIFY(restoreSession(*env, *context));
        backend->queue("POST", kPath,
            Reply::json(QByteArray(R"({"success":true,"session_id":"s-1","code":"K7P2QX","expires_in":300})")));
        MobileLinkProvider &link = context->provider<MobileLinkProvider>();
        QVERIFY(settle(link.create()));
        QVERIFY(link.session());
        Reply answer = Reply::json(QByteArray(R"({"success":true})"));
        if (backendSilent)
            answer.delayMs = 60000;
        // The queued reply above serves create(); this one answers the disconnect that follows.
        backend->on("POST", kPath, answer);

        SettingsSection section;
        section.resize(1000, 700);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QTest::mouseClick(section.findChild<TapCard *>(QStringLiteral("categoryLogout")), Qt::LeftButton);
        QVERIFY(section.logoutDialog());
        QTest::mouseClick(
            section.logoutDialog()->findChild<QPushButton *>(QStringLiteral("logoutConfirm")), Qt::LeftButton);
        // The logout ends long before a silent backend's time-out.
        QTRY_COMPARE_WITH_TIMEOUT(context->auth().status(), AuthStatus::unauthenticated, TestWait::acrossProcessMs);
        // The link is dropped locally without waiting for the backend, which in the silent row
        // would take 60 seconds.
        QVERIFY(!link.session());
        QTRY_COMPARE(disconnects().size(), 1);
        const FakeBackend::Request sent = disconnects().first();
        QCOMPARE(sent.body, QByteArray(R"({"action":"disconnect","session_id":"s-1"})"));
        // The user is already logged out here, yet the request must still carry the token of the
        // session that has just ended.
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-7"));
        // Leaves time for a repeated disconnect to show up before the second count.
        QTest::qWait(100);
        QCOMPARE(disconnects().size(), 1);
    }
};

QTEST_MAIN(TestSettingsLogoutLink)
#include "test_settings_logout_link.moc"
