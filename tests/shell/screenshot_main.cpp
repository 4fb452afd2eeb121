#include "api_service.h"
#include "app_theme.h"
#include "fake_backend.h"
#include "screenshot_registry.h"
#include "test_platform.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

/// Renders every registered scene to <output>/<scene>.png.
/// Usage: screenshots [--dark] <output folder> [scene names…]
/// With --dark every scene that has no dark variant of its own is rendered in
/// the dark look as well, to <output>/<scene>_dark.png.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool alsoDark = args.removeAll(QStringLiteral("--dark")) > 0;
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: screenshots [--dark] <output folder> [scene…]\n";
        return 2;
    }
    QDir out(args.first());
    if (!out.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot create " << args.first() << "\n";
        return 1;
    }
    const QStringList wanted = args.mid(1);
    int written = 0;
    int failed = 0;
    QStringList names;
    for (const ScreenshotScene &scene : Screenshots::scenes())
        names.append(scene.name);
    for (const ScreenshotScene &scene : Screenshots::scenes()) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name))
            continue;
        QList<ThemeMode> looks { ThemeMode::light };
        // A scene with a dark variant of its own ("x_dark" beside "x" or "x_light") is not rendered twice.
        if (alsoDark && !scene.name.endsWith(QLatin1String("_dark")) && !scene.name.endsWith(QLatin1String("_light"))
            && !names.contains(scene.name + QStringLiteral("_dark")))
            looks.append(ThemeMode::dark);
        for (const ThemeMode look : looks) {
            QImage image;
            {
                TestEnvironment env;
                FakeBackend backend;
                ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
                Screenshots::setSceneBackend(&backend);
                Screenshots::setSceneLook(look == ThemeMode::dark);
                Screenshots::applySceneLook();
                image = scene.render();
                Screenshots::setSceneLook(false);
                AppTheme::apply(ThemeMode::light);
                Screenshots::setSceneBackend(nullptr);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QString name = scene.name + (look == ThemeMode::dark ? QStringLiteral("_dark") : QString());
            const QString path = out.filePath(name + QStringLiteral(".png"));
            if (image.isNull() || !image.save(path)) {
                QTextStream(stderr) << "failed: " << name << "\n";
                ++failed;
                continue;
            }
            QTextStream(stdout) << path << "\n";
            ++written;
        }
    }
    QTextStream(stdout) << written << " screenshots written\n";
    return failed == 0 && written > 0 ? 0 : 1;
}
