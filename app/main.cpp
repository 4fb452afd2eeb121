#include "app_start.h"
#include "demo_mode.h"
#include "update_provider.h"
#include "updater_script.h"
#include "velora_desk_app.h"

#include <QApplication>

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
    AppStart::prepare();
    AppStart start(demo);
    start.window().showFitted();
    return app.exec();
}
