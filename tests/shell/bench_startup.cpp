// Start-up benchmark: the time from process start to the first painted frame
// of the login screen, and the peak resident memory. It uses the real window
// with an empty in-memory session store (no keychain round trip), so the
// figure is the application's own start-up.

#include "app_context.h"
#include "app_setup.h"
#include "auth_gate.h"
#include "auth_provider.h"
#include "desktop_platform.h"
#include "login_screen.h"
#include "platform.h"
#include "secure_store.h"
#include "velora_desk_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

class EmptyStore final : public SecureStore
{
public:
    Future<std::optional<QString>> read(const QString &) override { return Future<std::optional<QString>>::resolved(std::nullopt); }
    Future<Done> write(const QString &, const QString &) override { return Future<Done>::resolved(Done{}); }
    Future<Done> remove(const QString &) override { return Future<Done>::resolved(Done{}); }
    Future<Done> removeAll() override { return Future<Done>::resolved(Done{}); }
};

/// Milliseconds since this process started, from the kernel's start time.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    const int close = s.lastIndexOf(')');
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // Field 22 of the file (start time in clock ticks) is the 20th after the name.
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    const double up = uptime.readAll().split(' ').first().toDouble();
    return (up - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

class FirstFrame final : public QObject
{
public:
    std::function<void()> onFrame;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && onFrame) {
            auto f = std::move(onFrame);
            onFrame = nullptr;
            QTimer::singleShot(0, f);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    installDesktopPlatform();
    EmptyStore store;
    Platform::setSecureStore(&store);

    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    VeloraDeskApp window(&context);

    FirstFrame watcher;
    auto watchLogin = [&] {
        if (auto *login = qobject_cast<LoginScreen *>(window.gate()->currentPage())) {
            // The screen's own area is covered by its children; the first of them to paint is the frame.
            login->installEventFilter(&watcher);
            for (QWidget *child : login->findChildren<QWidget *>())
                child->installEventFilter(&watcher);
            return true;
        }
        return false;
    };
    watcher.onFrame = [&] {
        const double fromStart = msSinceProcessStart();
        const qint64 fromMain = sinceMain.elapsed();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QTextStream(stdout) << "first login frame: " << qRound(fromStart) << " ms after process start ("
                            << fromMain << " ms after main)\n"
                            << "peak memory (ru_maxrss): " << usage.ru_maxrss / 1024.0 << " MiB\n";
        QCoreApplication::quit();
    };
    if (!watchLogin()) {
        QObject::connect(&context.auth(), &AuthProvider::changed, &watcher, [&] { watchLogin(); });
    }
    window.show();
    QTimer::singleShot(20000, &app, [] {
        QTextStream(stderr) << "no login frame within 20 s\n";
        QCoreApplication::exit(1);
    });
    return app.exec();
}
