#include "api_service.h"
#include "fake_backend.h"
#include "screenshot_registry.h"
#include "test_platform.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

/// Renders every registered scene to <output>/<scene>.png.
/// Usage: screenshots <output folder> [scene names…]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: screenshots <output folder> [scene…]\n";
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
    for (const ScreenshotScene &scene : Screenshots::scenes()) {
        if (!wanted.isEmpty() && !wanted.contains(scene.name))
            continue;
        QImage image;
        {
            TestEnvironment env;
            FakeBackend backend;
            ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
            Screenshots::setSceneBackend(&backend);
            image = scene.render();
            Screenshots::setSceneBackend(nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString path = out.filePath(scene.name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path)) {
            QTextStream(stderr) << "failed: " << scene.name << "\n";
            ++failed;
            continue;
        }
        QTextStream(stdout) << path << "\n";
        ++written;
    }
    QTextStream(stdout) << written << " screenshots written\n";
    return failed == 0 && written > 0 ? 0 : 1;
}
