#include "app_setup.h"

#include "api_service.h"
#include "app_context.h"
#include "fake_backend.h"
#include "invoice_template_provider.h"
#include "test_platform.h"

#include <QtTest>

/// What the application registers at start-up, as main does it.
class TestAppSetup : public QObject
{
    Q_OBJECT

private slots:
    // Before a session the backend would refuse the design request, so none
    // goes out; each session start then loads the design exactly once.
    void invoiceDesign_loadsOncePerSession_notBefore()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", QStringLiteral("/invoice_template.php"),
                   FakeBackend::Reply::json(QByteArray(R"({"success":true,"template_id":"4"})")));
        AppContext context;
        registerSubsystems(context);
        QTest::qWait(200);
        QVERIFY(backend.requestsTo(QStringLiteral("/invoice_template.php")).isEmpty());

        emit context.sessionStarted();
        QTRY_COMPARE(context.provider<InvoiceTemplateProvider>().templateId(), 4);
        QTest::qWait(200);
        QCOMPARE(backend.requestsTo(QStringLiteral("/invoice_template.php")).size(), 1);

        emit context.sessionEnded();
        emit context.sessionStarted();
        QTRY_COMPARE(backend.requestsTo(QStringLiteral("/invoice_template.php")).size(), 2);
        QTest::qWait(200);
        QCOMPARE(backend.requestsTo(QStringLiteral("/invoice_template.php")).size(), 2);
    }
};

QTEST_MAIN(TestAppSetup)
#include "test_app_setup.moc"
