/*
 * Renders the whole application window: the login page, the dashboard and toasts over it. The
 * dashboard scenes put a session in the in-memory store before the app is built, the login scenes
 * store none, and the page waited for differs accordingly. Pages arrive while the event loop runs,
 * so a scene waits for the gate's current page to have the right type before it types, shows a
 * toast or grabs. The app lives on the stack and is gone once the image is returned.
 */
#include "auth_gate.h"
#include "dashboard_screen.h"
#include "fake_backend.h"
#include "login_screen.h"
#include "platform.h"
#include "screenshot_registry.h"
#include "test_platform.h"
#include "toast.h"
#include "velora_desk_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;

/// A session for "Shanti Medical Hall" in the scene's in-memory store.
void storeSession(bool dark)
{
    // The cast is unchecked: the scene has to run with a MemoryStore installed as the secure
    // store. Assigning `values` replaces all that was in it.
    auto &store = static_cast<MemoryStore &>(Platform::secureStore());
    store.values
        = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
              { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
    if (dark)
        store.values.insert("theme_mode", "dark");
    auto &backend = Screenshots::sceneBackend();
    backend.on("GET", "/bio.php", Reply::json(QByteArray(R"({"success":true,"data":{"bio1":"","bio2":""}})")));
    backend.on("GET", "/profile.php", Reply::json(QByteArray(R"({"success":false})")));
}

QImage login(int width)
{
    VeloraDeskApp app;
    app.resize(width, 760);
    app.show();
    Screenshots::waitFor([&] { return qobject_cast<LoginScreen *>(app.gate()->currentPage()) != nullptr; });
    return Screenshots::grabWindow(&app);
}

QImage dashboard(bool dark, const std::function<void(QWidget *)> &toast = {})
{
    storeSession(dark);
    VeloraDeskApp app;
    app.resize(1200, 760);
    app.show();
    Screenshots::waitFor([&] { return qobject_cast<DashboardScreen *>(app.gate()->currentPage()) != nullptr; });
    Screenshots::waitFor([&] { return !dark || AppTheme::current().mode == ThemeMode::dark; });
    // An empty function means no toast. Otherwise the page gets 300 ms to settle first, and
    // grabWindow draws the toast over the picture.
    if (toast) {
        QTest::qWait(300);
        toast(app.gate()->currentPage());
    }
    QImage image = Screenshots::grabWindow(&app, 500);
    // Puts the pass's theme back for the next scene, should the app have changed it.
    Screenshots::applyTheme();
    return image;
}

/// Shows the login screen, types a login by keys as a clerk does and waits
/// for the error line of the backend's refusal `answer`.
void typeRefusedLogin(VeloraDeskApp &app, const QByteArray &answer, const QString &password)
{
    Screenshots::sceneBackend().on("POST", "/flutter_auth.php", Reply::json(answer));
    app.show();
    Screenshots::waitFor([&] { return qobject_cast<LoginScreen *>(app.gate()->currentPage()) != nullptr; });
    // The fields and the error line are found by object name and used without a null test, so the
    // names here must match the login screen's.
    auto *screen = app.gate()->currentPage();
    auto *mobile = screen->findChild<QLineEdit *>(QStringLiteral("mobileField"));
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    QTest::keyClicks(mobile, QStringLiteral("9876543210"));
    QTest::keyClicks(field, password);
    QTest::keyClick(field, Qt::Key_Return);
    // The line has to exist, hidden, before the answer arrives, since it is looked up from the
    // first turn of the wait.
    Screenshots::waitFor([&] { return screen->findChild<QWidget *>(QStringLiteral("loginErrorLine"))->isVisible(); });
}

/// A refused login: the validation line under the password and the server's error line.
QImage loginRefused()
{
    VeloraDeskApp app;
    app.resize(1200, 760);
    typeRefusedLogin(app, QByteArray(R"({"success":false,"message":"Invalid mobile number or password"})"),
        QStringLiteral("wrong-pass"));
    return Screenshots::grabWindow(&app);
}
/// A certificate failure at login: the longest message the error line
/// carries, four lines and more at the card's width, read whole.
QImage loginLongError()
{
    VeloraDeskApp app;
    // The pieces join into one JSON string with nothing between them, so each of the first three
    // ends in its own space.
    typeRefusedLogin(app,
        QStringLiteral(R"({"success":false,"message":"Secure connection failed — check date-time (Auto), )"
                       R"(antivirus HTTPS scanning or the network's proxy, then try again. [SSL handshake )"
                       R"(failed: The certificate is not yet valid; the issuer certificate of a locally )"
                       R"(looked up certificate could not be found; host name mismatch for api.example.in]"})")
            .toUtf8(),
        QStringLiteral("demo1234"));
    return Screenshots::grabWindow(&app);
}
QImage loginWide()
{
    return login(1200);
}
QImage dashboardLight()
{
    return dashboard(false);
}
QImage toastSuccess()
{
    return dashboard(false, [](QWidget *view) { showSuccess(view, QStringLiteral("Sale INV-1042 saved!")); });
}
QImage toastError()
{
    return dashboard(
        false, [](QWidget *view) { showError(view, QString::fromUtf8("Connection error — server may be offline")); });
}
QImage toastInfo()
{
    return dashboard(false, [](QWidget *view) { showInfo(view, QStringLiteral("Draft restored")); });
}

} // namespace

// The grabbed window is the app; LoginScreen is found among its children.
VELORA_FOCUS_WALK_SCENE("login_long_error", loginLongError, LoginScreen);
// The macro names its static variable after the source line, so two registrations cannot share a
// line.
VELORA_SCREENSHOT_SCENE("login_wide", loginWide);
VELORA_SCREENSHOT_SCENE("login_refused", loginRefused);
VELORA_SCREENSHOT_SCENE("dashboard_light", dashboardLight);
VELORA_SCREENSHOT_SCENE("toast_success", toastSuccess);
VELORA_SCREENSHOT_SCENE("toast_error", toastError);
VELORA_SCREENSHOT_SCENE("toast_info", toastInfo);
