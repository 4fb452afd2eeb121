#include "api_service.h"
#include "app_context.h"
#include "app_setup.h"
#include "clock.h"
#include "demo_mode.h"
#include "demo_secure_store.h"
#include "demo_transport.h"
#include "desktop_platform.h"
#include "dialog_screen_fit.h"
#include "platform.h"
#include "update_provider.h"
#include "update_service.h"
#include "updater_script.h"
#include "velora_desk_app.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    // Only the program name reaches the toolkit. The application reads the
    // installer's exit code that the updater passes when it starts the new
    // version, and "--demo" or "--demo=large" for the built-in demo pharmacy.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    UpdateProvider::rememberInstallerExitCode(UpdaterScript::installerExitCode(arguments));
    const std::optional<DemoSize> demo = DemoMode::fromArguments(arguments);
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velora PC"));
    QApplication::setOrganizationName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));
    prepareToolkit();

    installDesktopPlatform();
    installDialogScreenFit();

    // The demo answers behind the backend client and keeps its session in
    // memory: nothing goes to a server or into the user's keychain.
    std::unique_ptr<DemoSecureStore> demoStore;
    std::unique_ptr<DemoTransport> demoTransport;
    if (demo) {
        demoStore = std::make_unique<DemoSecureStore>();
        Platform::setSecureStore(demoStore.get());
        // Built on a thread of its own: the window shows at once, and answers wait for the pharmacy.
        demoTransport = std::make_unique<DemoTransport>(*demo, Platform::clock());
        ApiService::instance().setTransport(demoTransport.get());
        UpdateService::instance().setFeedTransport(demoTransport.get());
    }

    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    if (demoTransport)
        context.setLoginPrefill({DemoPharmacy::loginMobile(), DemoPharmacy::loginPassword()});

    VeloraDeskApp window(&context);
    if (demo)
        window.setWindowTitle(DemoMode::windowTitle());
    window.showFitted();
    const int code = app.exec();
    ApiService::instance().setTransport(nullptr);
    UpdateService::instance().setFeedTransport(nullptr);
    return code;
}
