// Start-up benchmark. Run without arguments it starts, in turn, itself as
// the application ("--app"), the bare one-widget window of its own small
// binary (bench_startup_bare, linking Qt Widgets only: the floor), and
// itself as that bare window ("--bare"), several times each, and reports
// the medians and worst side by side: the time from process start to the
// first frame, to the login form painted and ready for typing, and the peak
// resident memory then. The bare window inside this binary loads every
// library of the application, so the gap between the two bare windows is
// what merely linking the application costs. The application runs its real
// window over an empty session store that, like a keychain, answers only
// on the event loop (the spinner comes first), on the demo pharmacy as
// "--demo" starts it (the login form filled in), and on "--demo=large",
// whose first frame has a goal of its own: within a second. The start-up is
// main's own (AppStart). BENCH_SHORT=1 (the CTest run) starts each once.

#include "app_start.h"
#include "auth_gate.h"
#include "demo_mode.h"
#include "login_screen.h"
#include "platform.h"
#include "secure_store.h"
#include "velora_desk_app.h"

#include "bench_support.h"
#include "startup_watch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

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

int runApp(int argc, char *argv[], const std::optional<DemoSize> &demo)
{
    QApplication app(argc, argv);
    AppStart::prepare();
    // In place of the keychain, so a run reads no stored session; the demo
    // puts its own store in place.
    EmptyStore store;
    Platform::setSecureStore(&store);
    AppStart start(demo);
    VeloraDeskApp &window = start.window();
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
    double cpu = 0;
    double faults = 0;
};

std::optional<Sample> runChild(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double start = nowMs();
    child.start(program, arguments);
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
        else if (parts[0] == "thread-cpu-ms")
            s.cpu = v;
        else if (parts[0] == "thread-faults")
            s.faults = v;
    }
    return s;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

QString figure(const QList<double> &v)
{
    return QString::number(median(v), 'f', 1) + QStringLiteral(" ms (worst ")
        + QString::number(*std::max_element(v.begin(), v.end()), 'f', 1) + QStringLiteral(" ms)");
}

int drive(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = BenchSupport::shortRun() ? 1 : 7;
    const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");
    struct Figures {
        QList<double> first, ready, peak, cpu, faults;
    };
    Figures floor, bare, plain, demo, large;
    QTextStream out(stdout);
    const auto add = [](Figures &into, const Sample &s) {
        into.first << s.firstFrame;
        into.ready << s.ready;
        into.peak << s.peak;
        into.cpu << s.cpu;
        into.faults << s.faults;
    };
    for (int run = 0; run < runs; ++run) {
        // Interleaved, so a busy moment of the machine weighs on all alike.
        const auto f = runChild(floorProgram, {});
        const auto b = runChild(self, { QStringLiteral("--bare") });
        const auto p = runChild(self, { QStringLiteral("--app") });
        const auto d = runChild(self, { QStringLiteral("--app"), QStringLiteral("--demo") });
        const auto l = runChild(self, { QStringLiteral("--app"), QStringLiteral("--demo=large") });
        if (!f || !b || !p || !d || !l) {
            QTextStream(stderr) << "a run did not reach its frame\n";
            return 1;
        }
        add(floor, *f);
        add(bare, *b);
        add(plain, *p);
        add(demo, *d);
        add(large, *l);
        out << "run " << run + 1 << ": bare window " << qRound(f->firstFrame) << " ms, inside this binary "
            << qRound(b->firstFrame) << " ms; application first frame " << qRound(p->firstFrame) << " ms, login ready "
            << qRound(p->ready) << " ms; --demo " << qRound(d->firstFrame) << " / " << qRound(d->ready)
            << " ms; --demo=large " << qRound(l->firstFrame) << " / " << qRound(l->ready) << " ms\n";
    }
    const double base = median(floor.first);
    const auto times = [base](const QList<double> &v) -> QString {
        return QString::number(median(v) / base, 'f', 2) + QStringLiteral("x the floor");
    };
    out << "\nmedians of " << runs << " runs, from process start:\n"
        << "  bare one-widget window of its own binary, first frame: " << figure(floor.first) << " (the floor)\n"
        << "  bare window inside this binary, first frame:           " << figure(bare.first) << "\n"
        << "  application, first frame:                              " << figure(plain.first) << ", "
        << times(plain.first) << "\n"
        << "  application, login form ready:                         " << figure(plain.ready) << ", "
        << times(plain.ready) << "\n"
        << "  --demo, first frame:                                   " << figure(demo.first) << ", "
        << times(demo.first) << "\n"
        << "  --demo, login form ready:                              " << figure(demo.ready) << ", "
        << times(demo.ready) << " (goal within 1.5x)\n"
        << "  --demo=large, first frame:                             " << figure(large.first)
        << " (goal within 1000 ms)\n"
        << "  --demo=large, login form ready:                        " << figure(large.ready) << "\n"
        << "  peak memory: application at the login form " << QString::number(median(plain.peak), 'f', 1)
        << " MiB, --demo " << QString::number(median(demo.peak), 'f', 1) << " MiB, --demo=large "
        << QString::number(median(large.peak), 'f', 1) << " MiB; bare window "
        << QString::number(median(floor.peak), 'f', 1) << " MiB (inside this binary "
        << QString::number(median(bare.peak), 'f', 1) << " MiB)\n"
        << "  the user-interface thread up to that frame, processor time and page faults (medians):\n"
        << "    bare window " << QString::number(median(floor.cpu), 'f', 1) << " ms, "
        << qRound(median(floor.faults)) << "; inside this binary " << QString::number(median(bare.cpu), 'f', 1)
        << " ms, " << qRound(median(bare.faults)) << "; --demo " << QString::number(median(demo.cpu), 'f', 1)
        << " ms, " << qRound(median(demo.faults)) << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString mode = arguments.value(0);
    // The children take only the program name to the toolkit.
    int childArgc = 1;
    if (mode == QLatin1String("--app"))
        return runApp(childArgc, argv, DemoMode::fromArguments(arguments));
    if (mode == QLatin1String("--bare"))
        return runBare(childArgc, argv);
    return drive(argc, argv);
}
