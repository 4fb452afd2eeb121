// Start-up benchmark. Run without arguments it starts, in turn, itself as
// the application ("--app"), the bare one-widget window of its own small
// binary (bench_startup_bare, linking Qt Widgets only: the floor), and
// itself as that bare window ("--bare"), several times each, and reports
// the medians and worst side by side: the time from process start to the
// first frame, to the login form painted and ready for typing, and the peak
// resident memory then. A frame counts once it is painted, every widget of
// it drawn: the bare window's first frame draws its text, as the login
// form draws its own. When each frame's painting began is reported beside
// it. The bare window inside this binary loads every
// library of the application, so the gap between the two bare windows is
// what merely linking the application costs. The application runs its real
// window over an empty session store that, like a keychain, answers only
// on the event loop (the spinner comes first), on the demo pharmacy as
// "--demo" starts it (the login form filled in), and on "--demo=large",
// whose first frame has a goal of its own: within a second. Two more
// children press Enter on the demo's filled login form as soon as it is
// ready, and time it to the dashboard painted with its figures (--demo and
// --demo=large). The start-up is main's own (AppStart). BENCH_SHORT=1 (the
// CTest run) starts each once.

#include "app_start.h"
#include "auth_gate.h"
#include "dashboard_home.h"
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
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <sched.h>

namespace
{

/// When `widget`'s window was last painted, once `loadedAt` is set.
class PaintStamp final : public QObject
{
public:
    explicit PaintStamp(double &at)
        : _at(at)
    {
    }
    QWidget *widget = nullptr;
    double loadedAt = -1;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && loadedAt > 0 && widget && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == widget->window())
            _at = nowMs();
        return false;
    }

private:
    double &_at;
};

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

/// Enter on the filled login form, pressed once the form is painted and
/// ready, to the dashboard's home painted with its figures (its overview
/// read, no spinner): "login-ms" on the child's output.
int runLogin(int argc, char *argv[], const std::optional<DemoSize> &demo)
{
    QApplication app(argc, argv);
    AppStart::prepare();
    EmptyStore store;
    Platform::setSecureStore(&store);
    AppStart start(demo);
    VeloraDeskApp &window = start.window();
    window.show();
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); });
    QLineEdit *password = nullptr;
    const auto loginReady = [&] {
        auto *login = qobject_cast<LoginScreen *>(window.gate()->currentPage());
        password = login ? login->findChild<QLineEdit *>(QStringLiteral("passwordField")) : nullptr;
        return password && password->isVisible() && !password->text().isEmpty();
    };
    if (!BenchSupport::waitFor(loginReady)) {
        QTextStream(stderr) << "no login form\n";
        return 1;
    }
    BenchSupport::settle();
    DashboardHome *home = nullptr;
    double paintedAt = -1;
    PaintStamp stamp(paintedAt);
    app.installEventFilter(&stamp);
    password->setFocus();
    const double enter = nowMs();
    QTest::keyClick(password, Qt::Key_Return);
    const auto shown = [&] {
        if (!home && (home = window.findChild<DashboardHome *>()))
            stamp.widget = home;
        if (home && !home->isLoading() && stamp.loadedAt < 0) {
            stamp.loadedAt = nowMs();
            home->window()->update();
        }
        return stamp.loadedAt > 0 && paintedAt > stamp.loadedAt;
    };
    if (!BenchSupport::waitFor(shown)) {
        QTextStream(stderr) << "no dashboard\n";
        return 1;
    }
    QTextStream(stdout) << "login-ms " << QString::number(paintedAt - enter, 'f', 3) << "\n";
    return 0;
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
    double firstPainted = 0;
    double ready = 0;
    double readyPainted = 0;
    double peak = 0;
    double cpu = 0;
    double faults = 0;
    double login = 0;
};

/// The cores this process may run on, as the benchmark was pinned.
QList<int> allowedCores()
{
    QList<int> cores;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &set))
                cores << c;
        }
    }
    return cores;
}

std::optional<Sample> runChild(const QString &program, const QStringList &arguments, int core)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setChildProcessModifier([core] {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
    });
    const double start = nowMs();
    child.start(program, arguments);
    // Only a child that hangs ends the run: under the sanitizers on a busy
    // machine the large demo alone takes well over half a minute.
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return std::nullopt;
    Sample s;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        const double v = parts[1].toDouble();
        if (parts[0] == "first-frame")
            s.firstFrame = v - start;
        else if (parts[0] == "first-frame-painted")
            s.firstPainted = v - start;
        else if (parts[0] == "ready")
            s.ready = v - start;
        else if (parts[0] == "ready-painted")
            s.readyPainted = v - start;
        else if (parts[0] == "peak-mib")
            s.peak = v;
        else if (parts[0] == "thread-cpu-ms")
            s.cpu = v;
        else if (parts[0] == "thread-faults")
            s.faults = v;
        else if (parts[0] == "login-ms")
            s.login = v;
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
    const int runs = BenchSupport::shortRun() ? 1 : 14;
    // Each run starts its seven children on one core, the runs taking the
    // benchmark's cores in turn: cores of one machine can differ in speed
    // by a third, and a floor timed on a fast one beside an application on
    // a slow one measured the cores. Every ratio is taken within a run.
    const QList<int> cores = allowedCores();
    if (cores.isEmpty()) {
        QTextStream(stderr) << "no core to run on\n";
        return 1;
    }
    const QString floorProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");
    struct Figures {
        QList<double> first, firstPainted, ready, readyPainted, peak, cpu, faults;
        // Against the floor of the same run: painted to painted, begun to begun.
        QList<double> firstTimes, readyTimes, firstBegunTimes, readyBegunTimes;
    };
    Figures floor, bare, plain, demo, large;
    QList<double> demoLogin, largeLogin;
    QTextStream out(stdout);
    const auto add = [](Figures &into, const Sample &s, const Sample &floorOfRun) {
        into.first << s.firstFrame;
        into.firstPainted << s.firstPainted;
        into.ready << s.ready;
        into.readyPainted << s.readyPainted;
        into.peak << s.peak;
        into.cpu << s.cpu;
        into.faults << s.faults;
        into.firstTimes << s.firstPainted / floorOfRun.firstPainted;
        into.readyTimes << s.readyPainted / floorOfRun.firstPainted;
        into.firstBegunTimes << s.firstFrame / floorOfRun.firstFrame;
        into.readyBegunTimes << s.ready / floorOfRun.firstFrame;
    };
    for (int run = 0; run < runs; ++run) {
        // Interleaved, so a busy moment of the machine weighs on all alike.
        const int core = cores[run % cores.size()];
        const auto f = runChild(floorProgram, {}, core);
        const auto b = runChild(self, { QStringLiteral("--bare") }, core);
        const auto p = runChild(self, { QStringLiteral("--app") }, core);
        const auto d = runChild(self, { QStringLiteral("--app"), QStringLiteral("--demo") }, core);
        const auto l = runChild(self, { QStringLiteral("--app"), QStringLiteral("--demo=large") }, core);
        const auto dl = runChild(self, { QStringLiteral("--login"), QStringLiteral("--demo") }, core);
        // The short run logs in on the usual demo only: the large one builds its pharmacy for seconds.
        const auto ll = BenchSupport::shortRun()
            ? std::optional<Sample>(Sample {})
            : runChild(self, { QStringLiteral("--login"), QStringLiteral("--demo=large") }, core);
        if (!f || !b || !p || !d || !l || !dl || !ll) {
            QTextStream(stderr) << "a run did not reach its frame\n";
            return 1;
        }
        add(floor, *f, *f);
        add(bare, *b, *f);
        add(plain, *p, *f);
        add(demo, *d, *f);
        add(large, *l, *f);
        demoLogin << dl->login;
        largeLogin << ll->login;
        out << "run " << run + 1 << " on core " << core << ", painted (painting began): bare window "
            << qRound(f->firstPainted) << " (" << qRound(f->firstFrame) << ") ms, inside this binary "
            << qRound(b->firstPainted) << " (" << qRound(b->firstFrame) << ") ms; application first frame "
            << qRound(p->firstPainted) << " (" << qRound(p->firstFrame) << ") ms, login ready "
            << qRound(p->readyPainted) << " (" << qRound(p->ready) << ") ms; --demo " << qRound(d->firstPainted)
            << " / " << qRound(d->readyPainted) << " (" << qRound(d->firstFrame) << " / " << qRound(d->ready)
            << ") ms; --demo=large " << qRound(l->firstPainted) << " / " << qRound(l->readyPainted)
            << " ms; Enter to the dashboard: --demo " << qRound(dl->login) << " ms, --demo=large " << qRound(ll->login)
            << " ms\n";
    }
    // Each frame as painted, the goals' measure; in brackets, when its
    // painting began. A ratio is the median of the runs' own ratios.
    const auto row = [](const QList<double> &painted, const QList<double> &begun, const QList<double> *times,
                         const QList<double> *begunTimes) -> QString {
        QString text = figure(painted);
        if (times)
            text += QStringLiteral(", ") + QString::number(median(*times), 'f', 2) + QStringLiteral("x the floor");
        text += QStringLiteral(" [began ") + QString::number(median(begun), 'f', 1) + QStringLiteral(" ms");
        if (begunTimes)
            text += QStringLiteral(", ") + QString::number(median(*begunTimes), 'f', 2) + QStringLiteral("x");
        return text + QStringLiteral("]");
    };
    out << "\nmedians of " << runs << " runs, from process start to the frame painted [painting began]:\n"
        << "  bare one-widget window of its own binary, first frame: "
        << row(floor.firstPainted, floor.first, nullptr, nullptr) << " (the floor)\n"
        << "  bare window inside this binary, first frame:           "
        << row(bare.firstPainted, bare.first, nullptr, nullptr) << "\n"
        << "  application, first frame:                              "
        << row(plain.firstPainted, plain.first, &plain.firstTimes, &plain.firstBegunTimes) << "\n"
        << "  application, login form ready:                         "
        << row(plain.readyPainted, plain.ready, &plain.readyTimes, &plain.readyBegunTimes) << "\n"
        << "  --demo, first frame:                                   "
        << row(demo.firstPainted, demo.first, &demo.firstTimes, &demo.firstBegunTimes) << "\n"
        << "  --demo, login form ready:                              "
        << row(demo.readyPainted, demo.ready, &demo.readyTimes, &demo.readyBegunTimes) << " (goal within 1.5x)\n"
        << "  --demo=large, first frame:                             "
        << row(large.firstPainted, large.first, nullptr, nullptr) << " (goal within 1000 ms)\n"
        << "  --demo=large, login form ready:                        "
        << row(large.readyPainted, large.ready, nullptr, nullptr) << "\n"
        << "  Enter on the login form, pressed once it is ready, to the dashboard painted with its figures:\n"
        << "    --demo " << figure(demoLogin) << ", --demo=large " << figure(largeLogin) << " (goal within 500 ms)\n"
        << "  peak memory: application at the login form " << QString::number(median(plain.peak), 'f', 1)
        << " MiB, --demo " << QString::number(median(demo.peak), 'f', 1) << " MiB, --demo=large "
        << QString::number(median(large.peak), 'f', 1) << " MiB; bare window "
        << QString::number(median(floor.peak), 'f', 1) << " MiB (inside this binary "
        << QString::number(median(bare.peak), 'f', 1) << " MiB)\n"
        << "  the user-interface thread up to that frame painted, processor time and page faults (medians):\n"
        << "    bare window " << QString::number(median(floor.cpu), 'f', 1) << " ms, " << qRound(median(floor.faults))
        << "; inside this binary " << QString::number(median(bare.cpu), 'f', 1) << " ms, "
        << qRound(median(bare.faults)) << "; --demo " << QString::number(median(demo.cpu), 'f', 1) << " ms, "
        << qRound(median(demo.faults)) << "\n";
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
    if (mode == QLatin1String("--login"))
        return runLogin(childArgc, argv, DemoMode::fromArguments(arguments));
    if (mode == QLatin1String("--bare"))
        return runBare(childArgc, argv);
    return drive(argc, argv);
}
