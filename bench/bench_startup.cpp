// Start-up benchmark. Run without arguments it starts, in turn, itself as
// the application ("--app"), the bare one-widget window of its own small
// binary (bench_startup_bare, linking Qt Widgets only: the floor), and
// itself as that bare window ("--bare"), several times each, and reports
// the medians and worst side by side: the time from process start to the
// first frame, to the login form painted and ready for typing, and the peak
// resident memory then. The bare window inside this binary loads every
// library of the application, so the gap between the two bare windows is
// what merely linking the application costs. The application runs its real
// window over an empty in-memory session store.

#include "app_context.h"
#include "app_setup.h"
#include "auth_gate.h"
#include "auth_provider.h"
#include "desktop_platform.h"
#include "login_screen.h"
#include "platform.h"
#include "secure_store.h"
#include "velora_desk_app.h"

#include "startup_watch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace
{

class EmptyStore final : public SecureStore
{
public:
    Future<std::optional<QString>> read(const QString &) override
    {
        return Future<std::optional<QString>>::resolved(std::nullopt);
    }
    Future<Done> write(const QString &, const QString &) override { return Future<Done>::resolved(Done {}); }
    Future<Done> remove(const QString &) override { return Future<Done>::resolved(Done {}); }
    Future<Done> removeAll() override { return Future<Done>::resolved(Done {}); }
};

int runApp(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareToolkit();
    installDesktopPlatform();
    EmptyStore store;
    Platform::setSecureStore(&store);
    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    VeloraDeskApp window(&context);
    PaintWatch watch;
    watch.window = &window;
    watch.ready = [&window]() -> QWidget * {
        auto *login = qobject_cast<LoginScreen *>(window.gate()->currentPage());
        return login ? login->findChild<QLineEdit *>(QStringLiteral("mobileField")) : nullptr;
    };
    app.installEventFilter(&watch);
    window.show();
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}

int runBare(int argc, char *argv[])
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

struct Sample {
    double firstFrame = 0;
    double ready = 0;
    double peak = 0;
};

std::optional<Sample> runChild(const QString &program, const QString &mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double start = nowMs();
    child.start(program, mode.isEmpty() ? QStringList() : QStringList { mode });
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return std::nullopt;
    Sample s;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        const double v = parts[1].toDouble();
        if (parts[0] == "first-frame")
            s.firstFrame = v - start;
        else if (parts[0] == "ready")
            s.ready = v - start;
        else if (parts[0] == "peak-mib")
            s.peak = v;
    }
    return s;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

int drive(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    constexpr int kRuns = 7;
    const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");
    QList<double> appFirst, appReady, appPeak, bareFirst, barePeak, floorFirst, floorPeak;
    QTextStream out(stdout);
    for (int run = 0; run < kRuns; ++run) {
        // Interleaved, so a busy moment of the machine weighs on both alike.
        const auto floor = runChild(floorProgram, QString());
        const auto bare = runChild(self, QStringLiteral("--bare"));
        const auto full = runChild(self, QStringLiteral("--app"));
        if (!floor || !bare || !full) {
            QTextStream(stderr) << "a run did not reach its frame\n";
            return 1;
        }
        floorFirst << floor->firstFrame;
        floorPeak << floor->peak;
        bareFirst << bare->firstFrame;
        barePeak << bare->peak;
        appFirst << full->firstFrame;
        appReady << full->ready;
        appPeak << full->peak;
        out << "run " << run + 1 << ": bare window " << qRound(floor->firstFrame) << " ms, inside this binary "
            << qRound(bare->firstFrame) << " ms; application first frame " << qRound(full->firstFrame)
            << " ms, login ready " << qRound(full->ready) << " ms\n";
    }
    const auto figure = [](const QList<double> &v) -> QString {
        return QString::number(median(v), 'f', 1) + QStringLiteral(" ms (worst ")
            + QString::number(*std::max_element(v.begin(), v.end()), 'f', 1) + QStringLiteral(" ms)");
    };
    const double floor = median(floorFirst);
    out << "\nmedians of " << kRuns << " runs, from process start:\n"
        << "  bare one-widget window of its own binary, first frame: " << figure(floorFirst) << " (the floor)\n"
        << "  bare window inside this binary, first frame:           " << figure(bareFirst) << "\n"
        << "  application, first frame:                              " << figure(appFirst) << ", "
        << QString::number(median(appFirst) / floor, 'f', 2) << "x the floor\n"
        << "  application, login form ready:                         " << figure(appReady) << ", "
        << QString::number(median(appReady) / floor, 'f', 2) << "x the floor\n"
        << "  peak memory: application at the login form " << QString::number(median(appPeak), 'f', 1)
        << " MiB; bare window " << QString::number(median(floorPeak), 'f', 1) << " MiB (inside this binary "
        << QString::number(median(barePeak), 'f', 1) << " MiB)\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The children take only the program name to the toolkit.
    int childArgc = 1;
    if (mode == QLatin1String("--app"))
        return runApp(childArgc, argv);
    if (mode == QLatin1String("--bare"))
        return runBare(childArgc, argv);
    return drive(argc, argv);
}
