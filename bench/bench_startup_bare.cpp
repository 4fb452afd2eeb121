// The start-up benchmark's floor: a one-widget window in a binary of its
// own that links Qt Widgets and nothing else, reporting its first frame and
// peak memory as the application's run does.

#include "startup_watch.h"

#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Velora PC"));
    window.resize(1280, 800);
    PaintWatch watch;
    watch.window = &window;
    watch.ready = [&window]() -> QWidget * { return &window; };
    app.installEventFilter(&watch);
    window.show();
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
