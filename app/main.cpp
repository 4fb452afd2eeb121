#include "app_context.h"
#include "app_setup.h"
#include "desktop_platform.h"
#include "dialog_screen_fit.h"
#include "update_provider.h"
#include "updater_script.h"
#include "velora_desk_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The application takes no arguments: only the program name reaches the
    // toolkit. The one thing read is the installer's exit code that the
    // updater passes when it starts the new version.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    UpdateProvider::rememberInstallerExitCode(UpdaterScript::installerExitCode(arguments));
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velora PC"));
    QApplication::setOrganizationName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));
    prepareToolkit();

    installDesktopPlatform();
    installDialogScreenFit();

    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);

    VeloraDeskApp window(&context);
    window.show();
    return app.exec();
}
