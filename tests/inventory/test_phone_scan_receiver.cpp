/*
 * Follows barcodes scanned on a phone from the backend's poll answer to the entry form they are
 * meant for. A form claims the sale or purchase place in the MobileLinkProvider by listening, and
 * the provider then passes it the scans of that target until the form is destroyed. Each test
 * starts from a fresh backend and context, lets its forms listen, and then opens the link so that
 * the next poll brings the scans.
 */
#include "api_service.h"
#include "app_context.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "inventory_registration.h"
#include "mobile_link_provider.h"
#include "phone_scan_receiver.h"
#include "test_platform.h"

#include <QTest>

#include <memory>

using Reply = FakeBackend::Reply;
using Target = PhoneScanReceiver::Target;

namespace
{

const QString kPath = QStringLiteral("/mobile_link.php");

/// An entry form as the receiver sees it: the object that owns it.
struct Form : QObject {
    explicit Form(Target target)
        : link(target, this)
    {
    }
    // Listening is a step apart from construction, so a test can check that a form merely created
    // claims nothing. Code 8901 with quantity 2 is recorded as "8901x2".
    void listen()
    {
        link.listen(
            [this](const QString &code, int qty) { got.append(code + QLatin1Char('x') + QString::number(qty)); });
    }
    PhoneScanReceiver link;
    QStringList got;
};

} // namespace

class TestPhoneScanReceiver : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;

    MobileLinkProvider &link() { return context->provider<MobileLinkProvider>(); }

    /// Opens the window's link, polled fast, and has its next poll bring `scans`.
    void openLinkWith(const QByteArray &scans)
    {
        link().setPollIntervalForTesting(30);
        // Queued answers are used up in order: the first serves create(), the next the poll that
        // carries the scans. Polls after that get the standing answer, which has no scans, so
        // nothing is delivered twice.
        backend->queue("POST", kPath,
            Reply::json(QByteArray(R"({"success":true,"session_id":"s-1","code":"K7P2QX","expires_in":300})")));
        QVERIFY(settle(link().create()));
        backend->queue(
            "POST", kPath, Reply::json(R"({"success":true,"session_status":"active","scans":)" + scans + "}"));
        backend->on("POST", kPath, Reply::json(QByteArray(R"({"success":true,"session_status":"active"})")));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The backend has to exist before its address can be set, and the context has to be the
        // current instance before the inventory providers are registered in it.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        registerInventory(*context);
    }
    void cleanup()
    {
        // The global pointer is cleared before the context it points to is destroyed, so it never
        // dangles. The rest goes in the reverse order of init().
        AppContext::setInstance(nullptr);
        context.reset();
        backend.reset();
        env.reset();
    }

    void listen_takesItsTargetsPlace_untilTheFormGoes_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::newRow("sale") << true;
        QTest::newRow("purchase") << false;
    }
    void listen_takesItsTargetsPlace_untilTheFormGoes()
    {
        QFETCH(bool, sale);
        const Target target = sale ? Target::Sale : Target::Purchase;
        auto form = std::make_unique<Form>(target);
        // Checked before listening too, as the later checks would prove little if a place were
        // already taken.
        QVERIFY(!link().hasSaleScanHandler() && !link().hasPurchaseScanHandler());
        form->listen();
        QCOMPARE(link().hasSaleScanHandler(), target == Target::Sale);
        QCOMPARE(link().hasPurchaseScanHandler(), target == Target::Purchase);
        form.reset();
        QVERIFY(!link().hasSaleScanHandler());
        QVERIFY(!link().hasPurchaseScanHandler());
    }

    void scans_reachTheFormOfTheirTarget_withTheirQuantity()
    {
        Form sale(Target::Sale);
        Form purchase(Target::Purchase);
        sale.listen();
        purchase.listen();
        openLinkWith(R"([{"scan_id":1,"target":"sale","barcode":"8901","qty":2},)"
                     R"({"scan_id":2,"target":"purchase","barcode":"4455","qty":3}])");
        // Both scans arrive in one answer, so the wait is for an inbox of 2. Each form must then
        // hold its own scan and not the other's.
        QTRY_COMPARE(link().inbox().size(), 2);
        QCOMPARE(sale.got, QStringList { QStringLiteral("8901x2") });
        QCOMPARE(purchase.got, QStringList { QStringLiteral("4455x3") });
    }

    void aFormGoing_leavesTheNewerFormsPlace()
    {
        auto older = std::make_unique<Form>(Target::Purchase);
        older->listen();
        Form newer(Target::Purchase);
        newer.listen();
        // The older form goes after the newer one has taken over the place. Its cleanup may
        // release the place only if it still holds it; otherwise the newer form would stop getting
        // scans.
        older.reset();
        QVERIFY(link().hasPurchaseScanHandler());
        openLinkWith(R"([{"scan_id":1,"target":"purchase","barcode":"4455","qty":1}])");
        QTRY_COMPARE(newer.got, QStringList { QStringLiteral("4455x1") });
    }
};

QTEST_MAIN(TestPhoneScanReceiver)
#include "test_phone_scan_receiver.moc"
