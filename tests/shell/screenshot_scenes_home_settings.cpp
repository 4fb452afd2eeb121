/*
 * Renders the home page and the settings panels as a logged-in pharmacy sees them. home() and
 * settings() follow one course: apply the theme, script the backend's replies, build a context
 * from a stored session, then show the view, grab it and take everything down. The replies are in
 * place before the context and the view exist, so whatever these request finds its answer. The
 * context is the global instance, so the view is destroyed first, the instance is cleared next and
 * the context is freed last.
 */
#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "clock.h"
#include "dashboard_home.h"
#include "fake_backend.h"
#include "platform.h"
#include "screenshot_registry.h"
#include "secure_store.h"
#include "settings_section.h"
#include "shell_registration.h"

#include <QDialog>

#include <memory>

namespace
{

using Reply = FakeBackend::Reply;

/// A window's context with Sunrise Pharmacy (or `name`) logged in, for one scene.
std::unique_ptr<AppContext> loggedIn(const QString &name = QStringLiteral("Sunrise Pharmacy"))
{
    // The instance is set from a raw pointer while the caller gets the ownership, so the caller
    // must set it back to null before letting the context go.
    auto context = std::make_unique<AppContext>();
    AppContext::setInstance(context.get());
    registerShell(*context);
    SecureStore &store = Platform::secureStore();
    store.write(QStringLiteral("auth_token"), QStringLiteral("tok-7"));
    store.write(QStringLiteral("pharmacy_id"), QStringLiteral("7"));
    store.write(QStringLiteral("pharmacy_name"), name);
    store.write(QStringLiteral("mobile_number"), QStringLiteral("9876500001"));
    // Ten days ahead of the platform's clock, not the system's, so the session is unexpired on
    // whatever date the scene's clock shows.
    store.write(QStringLiteral("token_expiry"), Platform::clock().now().addDays(10).toString(Qt::ISODateWithMs));
    AuthProvider &auth = context->auth();
    Screenshots::waitFor([&] { return auth.status() == AuthStatus::authenticated; });
    return context;
}

void scriptBackend(const QString &address = QStringLiteral("12 MG Road, Camp, Pune 411001"))
{
    FakeBackend &backend = Screenshots::sceneBackend();
    backend.on("GET", "/dashboard_overview.php",
        Reply::json(QByteArray(R"({"success":true,"bookings":{"today":14,"tomorrow":9,"pending":3,"confirmed":8,
        "completed":3,"week_count":61,"revenue_today":8400,"revenue_week":52750,"revenue_month":214300}})")));
    // The figures agree with the overview above: 6 + 5 + 2 + 1 = 14 today, 2 + 4 + 0 + 3 = 9
    // tomorrow and 21 + 25 + 9 + 6 = 61 in the week, so change both together. The last doctor has
    // no specialization key.
    backend.on("GET", "/doctor_bookings_summary.php", Reply::json(QByteArray(R"({"success":true,"doctors":[
        {"doctor_id":4,"doctor_name":"Asha Rao","specialization":"ENT","today":6,"tomorrow":2,"week_total":21},
        {"doctor_id":5,"doctor_name":"Vikram Menon","specialization":"Physician","today":5,"tomorrow":4,"week_total":25},
        {"doctor_id":6,"doctor_name":"Farah Qureshi","specialization":"Paediatrics","today":2,"tomorrow":0,"week_total":9},
        {"doctor_id":7,"doctor_name":"Sandeep Kulkarni Venkataraman","today":1,"tomorrow":3,"week_total":6}]})")));
    // The address goes into the JSON text unescaped, so it must hold no quotes or backslashes.
    backend.on("GET", "/profile.php",
        Reply::json(QStringLiteral(R"({"success":true,"pharmacy":{"pharmacy_id":7,
        "name":"Sunrise Pharmacy","address":"%1","mobile_number":"9876500001",
        "license_number":"MH-PZ-114/2019","pharmacy_code":"SUN-007","created_at":"2024-03-05 10:12:00"}})")
                        .arg(address)
                        .toUtf8()));
    backend.on("POST", "/invoice_template.php", Reply::json(QByteArray(R"({"success":true,"template_id":2})")));
}

QImage home(const QString &name = QStringLiteral("Sunrise Pharmacy"))
{
    Screenshots::applyTheme();
    scriptBackend();
    std::unique_ptr<AppContext> context = loggedIn(name);
    // Declared outside the block so that the picture outlives the view, which is destroyed while
    // the context is still the instance.
    QImage image;
    {
        DashboardHome view([](int, const std::optional<QVariantMap> &) {});
        view.resize(1180, 820);
        view.show();
        // Waits for loading to end so that the picture shows the figures, not the loading state.
        Screenshots::waitFor([&] { return !view.isLoading(); });
        image = Screenshots::grabWindow(&view);
    }
    AppContext::setInstance(nullptr);
    Screenshots::applyTheme();
    return image;
}

QImage settings(SettingsCategory category, bool dark, int width = 1100,
    const QString &address = QStringLiteral("12 MG Road, Camp, Pune 411001"))
{
    Screenshots::applyTheme();
    scriptBackend(address);
    std::unique_ptr<AppContext> context = loggedIn();
    QImage image;
    {
        SettingsSection view;
        view.resize(width, 820);
        view.show();
        view.tap(category);
        // For logout this grab still checks the section, though its image is replaced by the
        // dialog's below.
        image = Screenshots::grabWindow(&view, 600);
        // The logout question is a window of its own.
        if (QDialog *dialog = view.logoutDialog()) {
            image = Screenshots::grabWindow(dialog, 300);
            // Closes the question without confirming it, before the view goes.
            dialog->reject();
        }
    }
    AppContext::setInstance(nullptr);
    Screenshots::applyTheme();
    return image;
}

} // namespace

VELORA_FOCUS_WALK_SCENE(
    "home_dashboard", [] { return home(); }, DashboardHome);
// A long trading name: the greeting keeps one line, the hand included.
VELORA_SCREENSHOT_SCENE("home_dashboard_long_name",
    [] { return home(QStringLiteral("Shree Sanjeevani Medical & General Stores")); });
// SettingsSection is the grabbed window itself; AboutPanel has to be found among its children, or
// the scene fails.
VELORA_FOCUS_WALK_SCENE(
    "settings_about", [] { return settings(SettingsCategory::about, false); }, AboutPanel, SettingsSection);
VELORA_SCREENSHOT_SCENE("settings_about_narrow", [] { return settings(SettingsCategory::about, false, 640); });
VELORA_FOCUS_WALK_SCENE(
    "settings_appearance", [] { return settings(SettingsCategory::appearance, false); }, AppearancePanel);
VELORA_FOCUS_WALK_SCENE(
    "settings_password", [] { return settings(SettingsCategory::changePassword, false); }, ChangePasswordPanel);
VELORA_FOCUS_WALK_SCENE(
    "settings_notifications", [] { return settings(SettingsCategory::notifications, false); }, NotificationsPanel);
VELORA_SCREENSHOT_SCENE("settings_profile", [] { return settings(SettingsCategory::profile, false); });
namespace
{
QImage profileLongAddress()
{
    // 1100 repeats the default width, since the address can only be given after it.
    return settings(
        SettingsCategory::profile, false, 1100, QStringLiteral("Shop 4, Sai Plaza, Karve Road, Kothrud, Pune 411038"));
}
} // namespace
VELORA_FOCUS_WALK_SCENE("settings_profile_long_address", profileLongAddress, ProfilePanel);
VELORA_FOCUS_WALK_SCENE(
    "settings_update", [] { return settings(SettingsCategory::update, false); }, UpdatePanel);
VELORA_SCREENSHOT_SCENE("settings_logout", [] { return settings(SettingsCategory::logout, false); });
