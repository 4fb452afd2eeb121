/*
 * Follows one choice of an invoice design from the settings card through InvoiceTemplateProvider
 * to the request body and the stored value, against a fake backend. init() redirects the shared
 * ApiService before it builds and registers a new context, and cleanup() takes the pieces down in
 * reverse order. The test first lets the session restore settle on design 4, then opens the
 * settings and chooses design 5 by keyboard.
 */
#include "api_service.h"
#include "appearance_panel.h"
#include "backend_test_support.h"
#include "documents_registration.h"
#include "fake_backend.h"
#include "invoice_design_hook.h"
#include "invoice_template_provider.h"
#include "session_fixture.h"
#include "settings_section.h"
#include "shell_registration.h"
#include "tap_card.h"
#include "theme_provider.h"

#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;
const QString kPath = QStringLiteral("/invoice_template.php");

} // namespace

/// The settings' design cards drive the documents' design choice.
class TestSettingsInvoiceDesign : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;

    // Returns the bodies alone, so one comparison checks both the content and the number of
    // requests to the endpoint.
    QList<QByteArray> bodies() const
    {
        QList<QByteArray> sent;
        for (const FakeBackend::Request &r : backend->requestsTo(kPath))
            sent.append(r.body);
        return sent;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        registerShell(*context);
        registerDocuments(*context);
    }
    void cleanup()
    {
        // The hook is set through a free function and lives outside the context, so resetting the
        // context alone would not clear it.
        setInvoiceDesignHook({});
        context.reset();
        backend.reset();
        env.reset();
    }

    void cardsChooseTheDesignAndOpeningPullsTheBackendsCopy()
    {
        QVERIFY(restoreSession(*env, *context));
        // This answer stands for every later POST too: the set requests below are also told "4",
        // yet the store must end up with 5.
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"template_id":"4"})")));
        InvoiceTemplateProvider &designs = context->provider<InvoiceTemplateProvider>();
        QTRY_COMPARE(designs.templateId(), 4);
        // Drops the requests made while the session was restored, so the counts below start with
        // the opening of the section.
        backend->clearRequests();

        SettingsSection section;
        section.resize(1100, 900);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QVERIFY(backend->waitForRequestsTo(kPath, 1));
        QCOMPARE(bodies(), QList<QByteArray> { R"({"action":"get"})" });

        section.tap(SettingsCategory::appearance);
        QTRY_VERIFY(section.findChild<TapCard *>(QStringLiteral("designCard4")));
        QVERIFY(section.findChild<TapCard *>(QStringLiteral("designCard4"))->isChecked());
        auto *blueHero = section.findChild<TapCard *>(QStringLiteral("designCard5"));
        QTRY_VERIFY(blueHero->isVisible());
        blueHero->setFocus();
        QTest::keyClick(blueHero, Qt::Key_Space);
        // Compared without waiting: the provider must hold the new design as soon as the key is
        // handled, before any answer arrives.
        QCOMPARE(designs.templateId(), 5);
        QVERIFY(blueHero->isChecked());
        QVERIFY(!section.findChild<TapCard *>(QStringLiteral("designCard4"))->isChecked());
        QVERIFY(backend->waitForRequestsTo(kPath, 2));
        QCOMPARE(bodies().last(), QByteArray(R"({"action":"set","template_id":5})"));
        QTRY_COMPARE(env->store.values.value(QStringLiteral("invoice_template")), QStringLiteral("5"));
        // The chosen card again: sent again.
        QTest::keyClick(blueHero, Qt::Key_Return);
        QVERIFY(backend->waitForRequestsTo(kPath, 3));
        QCOMPARE(bodies().last(), QByteArray(R"({"action":"set","template_id":5})"));
    }
};

QTEST_MAIN(TestSettingsInvoiceDesign)
#include "test_settings_invoice_design.moc"
