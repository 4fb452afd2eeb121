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
#include <QTest>

namespace {

using Reply = FakeBackend::Reply;

/// A session for "Shanti Medical Hall" in the scene's in-memory store.
void storeSession(bool dark)
{
    auto &store = static_cast<MemoryStore &>(Platform::secureStore());
    store.values = {{"auth_token", "fixture-token"},
                    {"pharmacy_id", "12"},
                    {"pharmacy_name", "Shanti Medical Hall"},
                    {"token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs)}};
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
    if (toast) {
        QTest::qWait(300);
        toast(app.gate()->currentPage());
    }
    QImage image = Screenshots::grabWindow(&app, 500);
    AppTheme::apply(ThemeMode::light);
    return image;
}

QImage loginNarrow() { return login(800); }
QImage loginWide() { return login(1200); }
QImage dashboardLight() { return dashboard(false); }
QImage dashboardDark() { return dashboard(true); }
QImage toastSuccess()
{
    return dashboard(false, [](QWidget *view) { showSuccess(view, QStringLiteral("Sale INV-1042 saved!")); });
}
QImage toastError()
{
    return dashboard(false, [](QWidget *view) {
        showError(view, QString::fromUtf8("Connection error — server may be offline"));
    });
}
QImage toastInfo()
{
    return dashboard(true, [](QWidget *view) { showInfo(view, QStringLiteral("Draft restored")); });
}

} // namespace

VELORA_SCREENSHOT_SCENE("login_narrow", loginNarrow);
VELORA_SCREENSHOT_SCENE("login_wide", loginWide);
VELORA_SCREENSHOT_SCENE("dashboard_light", dashboardLight);
VELORA_SCREENSHOT_SCENE("dashboard_dark", dashboardDark);
VELORA_SCREENSHOT_SCENE("toast_success", toastSuccess);
VELORA_SCREENSHOT_SCENE("toast_error", toastError);
VELORA_SCREENSHOT_SCENE("toast_info_dark", toastInfo);
