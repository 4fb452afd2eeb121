#include "app_context.h"
#include "app_setup.h"
#include "desktop_platform.h"
#include "velora_desk_app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The application takes no arguments: only the program name reaches the toolkit.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication app(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velora PC"));
    QApplication::setOrganizationName(QStringLiteral("Velora"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.2"));

    installDesktopPlatform();

    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);

    VeloraDeskApp window(&context);
    window.show();
    return app.exec();
}
