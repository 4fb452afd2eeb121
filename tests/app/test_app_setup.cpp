#include "app_setup.h"
#include "app_start.h"

#include "api_service.h"
#include "app_context.h"
#include "app_sidebar.h"
#include "auth_gate.h"
#include "dashboard_screen.h"
#include "demo_transport.h"
#include "fake_backend.h"
#include "invoice_template_provider.h"
#include "platform.h"
#include "sidebar_row.h"
#include "test_platform.h"
#include "velora_desk_app.h"

#include <QAccessible>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace
{

/// The application's window, shown over a session kept from an earlier day,
/// with every subsystem registered as main does it.
struct SessionWindow {
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
    std::optional<VeloraDeskApp> window;

    SessionWindow()
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.values
            = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        registerSubsystems(context);
        window.emplace(&context);
        window->resize(1280, 800);
        window->show();
    }
};

} // namespace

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

    // The demo builds its pharmacy once the first frame is on screen, never
    // beside it, and without waiting for a request: the login that follows
    // finds it built.
    void demo_buildsItsPharmacyAfterTheFirstFrame()
    {
        TestEnvironment env;
        AppStart start(DemoSize::Standard);
        DemoTransport *demo = start.demoTransport();
        QVERIFY(demo);
        QCoreApplication::processEvents();
        QVERIFY(!demo->isBuilding());
        QVERIFY(!demo->isReady());
        bool painted = false;
        bool buildingAtFirstPaint = true;
        struct PaintSpy : QObject {
            std::function<void()> seen;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    seen();
                return false;
            }
        } spy;
        spy.seen = [&] {
            if (!painted)
                buildingAtFirstPaint = demo->isBuilding() || demo->isReady();
            painted = true;
        };
        start.window().installEventFilter(&spy);
        start.window().show();
        QTRY_VERIFY(painted);
        QVERIFY(!buildingAtFirstPaint);
        QTRY_VERIFY_WITH_TIMEOUT(demo->isReady(), 30000);
        start.window().removeEventFilter(&spy);
    }

    // Every checkable button of every section (tab pills, switches,
    // segments, chips, cards), found in the running window: a screen
    // reader's "toggle" and "press" act as a click does. The toolkit's own
    // "toggle" only flips the check and leaves the page as it was.
    void everyCheckableButton_actedOnByAReader_clicks_data()
    {
        QTest::addColumn<bool>("readerRunning");
        QTest::newRow("a reader started later") << false;
        // A running reader has the toolkit make a button's interface as soon
        // as its text is set, before the button is made checkable.
        QTest::newRow("a reader running from the start") << true;
    }
    void everyCheckableButton_actedOnByAReader_clicks()
    {
        QFETCH(bool, readerRunning);
        QAccessible::setActive(readerRunning);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        SessionWindow session;
        VeloraDeskApp &window = *session.window;
        DashboardScreen *dashboard = nullptr;
        QTRY_VERIFY((dashboard = qobject_cast<DashboardScreen *>(window.gate()->currentPage())));
        // A choice that opens a question must not hold the walk.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);

        QSet<QString> acted;
        int sections = 0;
        for (int section = 0; section < 8; ++section) {
            dashboard->goTo(section);
            QTRY_VERIFY(dashboard->currentSection());
            ++sections;
            QSet<QAbstractButton *> seen;
            // A choice can bring a page with choices of its own: walk until none is new.
            for (bool found = true; found;) {
                found = false;
                QTest::qWait(30);
                QList<QPointer<QAbstractButton>> buttons;
                for (QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
                    const bool plain = qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)
                        || b->inherits("TapCard") || b->inherits("ChoiceChip") || b->inherits("ToggleSwitch");
                    if (plain && b->isCheckable() && b->isVisible() && b->isEnabled() && !seen.contains(b))
                        buttons.append(b);
                }
                for (const QPointer<QAbstractButton> &b : buttons) {
                    if (!b || !b->isVisible() || !b->isEnabled())
                        continue;
                    seen.insert(b);
                    found = true;
                    const QString name = QStringLiteral("section %1: %2 \"%3\"")
                                             .arg(section)
                                             .arg(QLatin1String(b->metaObject()->className()), b->objectName());
                    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
                    QVERIFY2(iface && iface->actionInterface(), qPrintable(name));
                    const QStringList actions = iface->actionInterface()->actionNames();
                    QVERIFY2(actions.contains(QAccessibleActionInterface::toggleAction()), qPrintable(name));
                    QVERIFY2(actions.contains(QAccessibleActionInterface::pressAction()), qPrintable(name));
                    QSignalSpy clicked(b.data(), &QAbstractButton::clicked);
                    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                    QVERIFY2(clicked.count() == 1, qPrintable(name));
                    acted.insert(name);
                }
            }
        }
        QCOMPARE(sections, 8);
        // The walk reached the section tabs and the pages behind them.
        const QString all = QStringList(acted.values()).join(u'\n');
        for (const char *name : { "tabReceive", "tabMasters", "tabNewSale", "tabHistory", "dueOnlyChip" })
            QVERIFY2(all.contains(QLatin1String(name)), qPrintable(all));
    }

    // Each section, however it is opened, has the keyboard inside it at once
    // and answers its own keys from there (every shortcut it holds, found in
    // its widgets: Ctrl+N, F5, Alt+1 …); a dialog such a key opens gives the
    // focus back to the section when it closes.
    void everySection_opened_hasTheKeyboardInside_andAnswersItsKeys_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("way");
        QTest::newRow("home, at the start of a session") << 0 << "start";
        for (int i = 0; i < 8; ++i) {
            QTest::newRow(qPrintable(QStringLiteral("section %1, sidebar click").arg(i))) << i << "click";
            QTest::newRow(qPrintable(QStringLiteral("section %1, Ctrl+%2").arg(i).arg(i + 1))) << i << "keys";
        }
    }
    void everySection_opened_hasTheKeyboardInside_andAnswersItsKeys()
    {
        QFETCH(int, section);
        QFETCH(QString, way);
        SessionWindow session;
        VeloraDeskApp &window = *session.window;
        QApplication::setActiveWindow(&window);
        DashboardScreen *dashboard = nullptr;
        QTRY_VERIFY((dashboard = qobject_cast<DashboardScreen *>(window.gate()->currentPage())));
        const auto inSection = [&dashboard] {
            QWidget *f = QApplication::focusWidget();
            QWidget *s = dashboard->currentSection();
            return f && s && (f == s || s->isAncestorOf(f));
        };
        if (way == QLatin1String("start")) {
            QTRY_VERIFY2(inSection(),
                qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        } else {
            // Opened from another section, the one the clerk was in.
            const int from = section == 0 ? 7 : 0;
            dashboard->goTo(from);
            if (way == QLatin1String("click"))
                QTest::mouseClick(dashboard->sidebar()->row(section), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                    Qt::Key(Qt::Key_1 + section), Qt::ControlModifier);
            QTRY_COMPARE(dashboard->selectedIndex(), section);
            QTRY_VERIFY2(inSection(),
                qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        }
        // Where a section's work starts elsewhere than its first Tab stop, it lands there.
        const QMap<int, QString> firstField { { 5, QStringLiteral("medicineField") } };
        if (firstField.contains(section))
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), firstField.value(section));
        if (way != QLatin1String("keys"))
            return; // the keys once a section are enough
        QTest::qWait(100);
        QList<QPointer<QShortcut>> keys;
        for (QShortcut *k : dashboard->currentSection()->findChildren<QShortcut *>()) {
            auto *owner = qobject_cast<QWidget *>(k->parent());
            if (k->isEnabled() && k->context() != Qt::WidgetShortcut && owner && owner->isVisible())
                keys.append(k);
        }
        // The search through the widgets must find the keys the sections are known by, or it proves nothing.
        const QMap<int, QStringList> known { { 1, { "Ctrl+N", "F5" } }, { 2, { "Ctrl+N", "F5" } },
            { 3, { "Ctrl+N", "F5" } }, { 4, { "Alt+1", "Alt+4", "F5" } }, { 5, { "Alt+2", "F5" } }, { 6, { "F5" } } };
        QStringList found;
        for (const QPointer<QShortcut> &k : keys)
            found << k->key().toString();
        for (const QString &key : known.value(section))
            QVERIFY2(found.contains(key),
                qPrintable(
                    QStringLiteral("%1 not found in section %2: %3").arg(key).arg(section).arg(found.join(u' '))));
        // The tab keys first, then F5, so it reads the tab they left shown (Sales' History, Inventory's
        // Masters) before a key that opens a form.
        const auto rank = [](const QPointer<QShortcut> &k) {
            if (k->key() == QKeySequence(QKeySequence::Refresh))
                return 1;
            return k->key()[0].keyboardModifiers() == Qt::AltModifier ? 0 : 2;
        };
        std::stable_sort(keys.begin(), keys.end(), [&rank](const auto &a, const auto &b) { return rank(a) < rank(b); });
        for (const QPointer<QShortcut> &k : keys) {
            if (!k || !qobject_cast<QWidget *>(k->parent())->isVisible())
                continue;
            const QKeyCombination combo = k->key()[0];
            const QString name = QStringLiteral("%1 in section %2").arg(k->key().toString()).arg(section);
            QSignalSpy fired(k.data(), &QShortcut::activated);
            QVERIFY2(inSection(), qPrintable(name + QStringLiteral(": the focus left before it")));
            const bool reads = k->key() == QKeySequence(QKeySequence::Refresh);
            // What the section asked for before is answered first, so a request counted after F5 is F5's own.
            if (reads)
                QTRY_VERIFY2(std::ranges::none_of(ApiService::instance().network()->findChildren<QNetworkReply *>(),
                                 &QNetworkReply::isRunning),
                    qPrintable(name + QStringLiteral(": the section never stopped reading")));
            const qsizetype sent = session.backend.requests().size();
            QTest::keyClick(QApplication::focusWidget(), combo.key(), combo.keyboardModifiers());
            QTRY_VERIFY2(fired.count() == 1, qPrintable(name));
            // Reading the section again asks the backend, whatever the section.
            if (reads)
                QVERIFY2(session.backend.waitForRequests(int(sent) + 1),
                    qPrintable(name + QStringLiteral(": nothing was read")));
            // What the key opened closes again, and the keyboard is back in the section.
            if (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
                QTest::keyClick(modal, Qt::Key_Escape);
                QTRY_VERIFY(!modal || !modal->isVisible());
                QTRY_VERIFY2(inSection(), qPrintable(name + QStringLiteral(": the focus did not come back")));
            }
        }
    }
};

QTEST_MAIN(TestAppSetup)
#include "test_app_setup.moc"
