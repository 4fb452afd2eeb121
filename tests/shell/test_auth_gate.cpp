/*
 * Runs the whole app window against a fake backend and a fake key store, and checks which page the
 * auth gate shows: spinner, login or dashboard. The store decides the first page, login and logout
 * move between pages, and a 401 answer leads back to login. Tests read the current page by its
 * object name through pageName, mostly with the QTRY macros because the page changes through the
 * event loop. Stored values and backend answers must be set before the step that reads them, and
 * usually before the app is built.
 */
#include "api_service.h"
#include "app_context.h"
#include "app_logo.h"
#include "auth_gate.h"
#include "dashboard_screen.h"
#include "dashboard_title_bar.h"
#include "fake_backend.h"
#include "login_screen.h"
#include "platform.h"
#include "test_platform.h"
#include "velora_desk_app.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

using Reply = FakeBackend::Reply;

namespace {

/// A store whose reads stay open until the test lets them finish.
class SlowStore final : public SecureStore
{
public:
    // Reports the key first, then answers at once if the store is open; otherwise the read is
    // queued for finishReads. Calling onRead before anything is answered lets a test note the
    // state at the moment the read was asked for.
    Future<std::optional<QString>> read(const QString &key) override
    {
        if (onRead)
            onRead(key);
        if (open)
            return Future<std::optional<QString>>::resolved(values.contains(key) ? std::optional<QString>(values.value(key))
                                                                                 : std::nullopt);
        Future<std::optional<QString>> f;
        // One copy is queued and one goes to the caller, so both must share a single state:
        // finishReads resolves the queued copy, and the caller has to see it.
        pending.push_back({key, f});
        return f;
    }
    Future<Done> write(const QString &key, const QString &value) override
    {
        values.insert(key, value);
        return Future<Done>::resolved(Done{});
    }
    Future<Done> remove(const QString &key) override
    {
        values.remove(key);
        return Future<Done>::resolved(Done{});
    }
    Future<Done> removeAll() override
    {
        values.clear();
        return Future<Done>::resolved(Done{});
    }
    /// Answers the waiting reads and every later one at once.
    void finishReads()
    {
        // Opened before the queue is drained, so that a read started by one of these answers is
        // resolved at once instead of being queued behind the loop.
        open = true;
        while (!pending.empty()) {
            auto [key, f] = pending.front();
            // Taken off the queue before it is resolved, so the queue is already in order if
            // resolving leads back into the store.
            pending.pop_front();
            if (values.contains(key))
                f.resolve(values.value(key));
            else
                f.resolve(std::nullopt);
        }
    }
    QHash<QString, QString> values;
    std::function<void(const QString &key)> onRead;
    bool open = false;
    std::deque<std::pair<QString, Future<std::optional<QString>>>> pending;
};

// The name is pasted in as raw JSON, so the caller supplies the quotes: "\"Shanti\"" for a name,
// "null" for none.
QByteArray loginAnswer(const QByteArray &nameJson)
{
    return R"({"success":true,"data":{"pharmacy_id":12,"pharmacy_name":)" + nameJson
           + R"(,"mobile_number":"9876543210","token":"tok-1"}})";
}

} // namespace

class TestAuthGate : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

    static QString pageName(VeloraDeskApp &app)
    {
        QWidget *page = app.gate()->currentPage();
        return page ? page->objectName() : QString();
    }

    // Replaces the whole content of the store, so other values must be added after this call. The
    // expiry is ten days after the environment's own clock, which keeps the session valid whatever
    // that clock says.
    void storeValidSession()
    {
        env->store.values = {{"auth_token", "tok"},
                             {"pharmacy_id", "12"},
                             {"pharmacy_name", "Shanti Medical"},
                             {"token_expiry", env->clock.now().addDays(10).toString(Qt::ISODateWithMs)}};
    }

private slots:
    // Each test and each data row gets a new store and backend, so nothing stored or answered
    // carries over. The profile and bio requests get a plain refusal, which leaves the title to
    // the session's own name.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        backend->on("GET", "/profile.php", Reply::json(QByteArray(R"({"success":false})")));
        backend->on("GET", "/bio.php", Reply::json(QByteArray(R"({"success":false})")));
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    // While the store has not answered, the gate can't know whether there is a session, so it must
    // wait on the spinner and not flash the login form.
    void pendingStoreRead_showsSpinnerNeverLogin()
    {
        SlowStore slow;
        Platform::setSecureStore(&slow);
        {
            // The inner block destroys the app before the environment's store is put back, and the
            // slow store outlives the app that reads from it.
            VeloraDeskApp app;
            app.show();
            QVERIFY(QTest::qWaitForWindowExposed(&app));
            QStringList seen;
            connect(&app.context().auth(), &AuthProvider::changed, &app, [&] { seen << pageName(app); });
            QCOMPARE(pageName(app), QStringLiteral("authSpinnerPage"));
            // Lets the event loop run for a while with the read still open, to show that the
            // spinner stays and is not just the page before the first event.
            QTest::qWait(200);
            QCOMPARE(pageName(app), QStringLiteral("authSpinnerPage"));
            QVERIFY(!app.findChild<LoginScreen *>());
            QVERIFY(!slow.pending.empty());

            slow.finishReads();
            QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
            QVERIFY(!app.findChild<DashboardScreen *>());
            QVERIFY(!seen.isEmpty());
        }
        Platform::setSecureStore(&env->store);
    }

    // The session's store read (a keychain that may be slow to answer)
    // starts only once the window has drawn its first frame, the spinner.
    void firstFrame_isDrawnBeforeTheSessionIsRead()
    {
        SlowStore slow;
        Platform::setSecureStore(&slow);
        {
            bool painted = false;
            // Stays empty until auth_token is first read, then holds whether the spinner had been
            // painted by then. Later reads don't overwrite it, so it tells "not read", "read too
            // early" and "read after the paint" apart.
            std::optional<bool> paintedAtRead;
            slow.onRead = [&](const QString &key) {
                if (key == QLatin1String("auth_token") && !paintedAtRead)
                    paintedAtRead = painted;
            };
            VeloraDeskApp app;
            QVERIFY(!paintedAtRead); // not read while the window is built
            auto *spinner = app.findChild<QWidget *>(QStringLiteral("authSpinner"));
            QVERIFY(spinner);
            struct PaintSeen final : QObject {
                bool *seen;
                explicit PaintSeen(bool *s)
                    : seen(s)
                {
                }
                bool eventFilter(QObject *, QEvent *event) override
                {
                    if (event->type() == QEvent::Paint)
                        *seen = true;
                    // False lets the event go on to the spinner, so watching does not stop it from
                    // painting.
                    return false;
                }
            } watch(&painted);
            spinner->installEventFilter(&watch);
            app.show();
            QTRY_VERIFY(paintedAtRead.has_value());
            QVERIFY(*paintedAtRead);
            spinner->removeEventFilter(&watch);
            slow.finishReads();
            QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
        }
        Platform::setSecureStore(&env->store);
    }

    // A store that answers at once (the demo's, in memory) gives the
    // session while the window is built: its first frame is already the
    // login form or the dashboard, and no spinner is made.
    void storeAnsweringAtOnce_firstFrameIsThePageItself_data()
    {
        // The rows carry a flag and not a session, because QtTest runs this function before
        // init(), when there is no environment to store one in.
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("page");
        QTest::newRow("no stored session") << false << "loginScreen";
        QTest::newRow("stored session") << true << "dashboardScreen";
    }
    void storeAnsweringAtOnce_firstFrameIsThePageItself()
    {
        QFETCH(bool, session);
        QFETCH(QString, page);
        if (session)
            storeValidSession();
        // Has to be set before the app is built, since the session is expected to be read inside
        // its constructor. The page is compared straight after that, with no event loop in
        // between.
        env->store.atOnce = true;
        VeloraDeskApp app;
        QCOMPARE(pageName(app), page);
        QVERIFY(!app.findChild<QWidget *>(QStringLiteral("authSpinnerPage")));
        QString firstPainted;
        struct FirstPaint final : QObject {
            VeloraDeskApp *app;
            QString *seen;
            FirstPaint(VeloraDeskApp *a, QString *s)
                : app(a)
                , seen(s)
            {
            }
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // The filter sits on the application and sees the events of every object, so it
                // first makes sure that the object is a widget, which the cast needs, and that it
                // belongs to this window. Only the first paint is recorded; later ones find the
                // name already set.
                if (event->type() == QEvent::Paint && seen->isEmpty() && watched->isWidgetType()
                    && static_cast<QWidget *>(watched)->window() == app)
                    *seen = pageName(*app);
                return false;
            }
        } watch(&app, &firstPainted);
        qApp->installEventFilter(&watch);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QTRY_VERIFY(!firstPainted.isEmpty());
        qApp->removeEventFilter(&watch);
        QCOMPARE(firstPainted, page);
        QCOMPARE(pageName(app), page);
    }

    void storedSession_showsDashboard()
    {
        storeValidSession();
        VeloraDeskApp app;
        app.show();
        QTRY_COMPARE(pageName(app), QStringLiteral("dashboardScreen"));
        QCOMPARE(app.findChild<DashboardTitleBar *>()->title(), QStringLiteral("Shanti Medical"));
        QCOMPARE(app.windowTitle(), QStringLiteral("Velora PC"));
        QVERIFY(!app.windowIcon().isNull());
        // The icon draws the logo at whatever size the platform asks for.
        for (int size : { 16, 32, 256 }) {
            // The corner radius is 0.22 of the side, so 16 pixels gives 3.52 and 256 gives 56.32.
            // Both pictures are brought to the same format, as images of different formats don't
            // compare equal.
            const QImage drawn = app.windowIcon().pixmap(QSize(size, size), 1.0).toImage();
            QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                appLogoPixmap(size, size * 0.22, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    void login_showsFrameWithPharmacyName_data()
    {
        QTest::addColumn<QByteArray>("nameJson");
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << QByteArray("\"Shanti Medical Hall\"") << "Shanti Medical Hall";
        // A null name and one of only blanks both fall back to the app's own name, so the bar is
        // never left empty.
        QTest::newRow("no name") << QByteArray("null") << "Velora PC";
        QTest::newRow("blank name") << QByteArray("\"  \"") << "Velora PC";
    }
    void login_showsFrameWithPharmacyName()
    {
        QFETCH(QByteArray, nameJson);
        QFETCH(QString, title);
        backend->on("POST", "/flutter_auth.php", Reply::json(loginAnswer(nameJson)));
        VeloraDeskApp app;
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
        auto *screen = app.findChild<LoginScreen *>();
        // Goes through the real fields and button, so the form's wiring is tested along with the
        // gate.
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("mobileField")), "9876543210");
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("passwordField")), "secret");
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);

        QTRY_COMPARE(pageName(app), QStringLiteral("dashboardScreen"));
        auto *dashboard = qobject_cast<DashboardScreen *>(app.gate()->currentPage());
        QVERIFY(dashboard);
        QCOMPARE(dashboard->selectedIndex(), 0);
        QCOMPARE(dashboard->titleBar()->title(), title);
        QTRY_VERIFY(!app.findChild<LoginScreen *>()); // the old page is gone, not hidden
    }

    // A login while already signed in changes the session's name. The bar must take it over while
    // the frame stays the same object, since a rebuilt frame would lose the user's place.
    void titleFollowsSessionChanges_withoutRebuildingFrame()
    {
        storeValidSession();
        backend->on("POST", "/flutter_auth.php", Reply::json(loginAnswer("\"Shanti Medical & Surgicals, Station Road Branch, Opposite District Hospital, Bhubaneswar\"")));
        VeloraDeskApp app;
        app.resize(900, 700);
        app.show();
        QTRY_COMPARE(pageName(app), QStringLiteral("dashboardScreen"));
        QWidget *frame = app.gate()->currentPage();
        auto *bar = frame->findChild<DashboardTitleBar *>();
        QCOMPARE(bar->title(), QStringLiteral("Shanti Medical"));
        auto f = app.context().auth().login(QStringLiteral("9876543210"), QStringLiteral("pw"));
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(bar->title(), QStringLiteral("Shanti Medical & Surgicals, Station Road Branch, Opposite District Hospital, Bhubaneswar"));
        // Comparing pointers shows that the page was kept; the name alone would also match a new
        // dashboard.
        QCOMPARE(app.gate()->currentPage(), frame);
        // A long name is cut with an ellipsis in the bar, the whole name stays in the tooltip.
        app.resize(640, 700);
        // The label's text may be cut to fit, so the full name is read from the bar's title. The
        // wait is for the layout that follows the resize.
        auto *label = bar->findChild<QLabel *>(QStringLiteral("titleBarName"));
        QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
        QCOMPARE(label->toolTip(), bar->title());
    }

    // A 401 ends the session for the whole app, yet the caller that made the request still gets
    // its own error.
    void unauthorizedAnswerToTokenedRequest_returnsToLogin()
    {
        storeValidSession();
        env->store.values.insert("theme_mode", "dark");
        backend->on("GET", "/sales.php", Reply::json(QByteArray(R"({"success":false,"message":"Token expired"})"), 401));
        VeloraDeskApp app;
        app.show();
        QTRY_COMPARE(pageName(app), QStringLiteral("dashboardScreen"));
        bool failed = false;
        ApiService::instance().get(QStringLiteral("/sales.php")).then(&app, nullptr, [&](const ApiException &) { failed = true; });
        QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
        QTRY_VERIFY(failed);
        QTRY_VERIFY(!app.findChild<DashboardScreen *>());
        // The store is emptied completely: the theme_mode added above is gone too, not just the
        // session's keys.
        QVERIFY(env->store.values.isEmpty());
    }

    void logout_returnsToLoginAndNextLoginStartsAtHome()
    {
        storeValidSession();
        backend->on("POST", "/flutter_auth.php", Reply::json(loginAnswer("\"Shanti\"")));
        VeloraDeskApp app;
        app.show();
        QTRY_COMPARE(pageName(app), QStringLiteral("dashboardScreen"));
        // Leaves the first page, so that index 0 after the next login proves a fresh start and not
        // a page that never changed.
        qobject_cast<DashboardScreen *>(app.gate()->currentPage())->goTo(5);
        app.context().auth().logout();
        QTRY_COMPARE(pageName(app), QStringLiteral("loginScreen"));
        app.context().auth().login(QStringLiteral("9876543210"), QStringLiteral("pw"));
        QTRY_COMPARE(pageName(app), QStringLiteral("dashboardScreen"));
        QCOMPARE(qobject_cast<DashboardScreen *>(app.gate()->currentPage())->selectedIndex(), 0);
    }
};

QTEST_MAIN(TestAuthGate)
#include "test_auth_gate.moc"
