// Memory of the logged-in window, in the application's own faces and
// theme (its style sheet): every one of the eight sections opened,
// then each opened 50 times more; the resident memory before and after
// (freed heap handed back to the system first, so what remains is what
// the sections kept). Beside it the resident memory of a bare one-widget
// window, started by this binary as a process of its own.
//
// The backend is the demo pharmacy (its standard size), answering at once:
// every section shows its content as it does for a clerk, each list filled.
// A section counts as opened once every answer is in and every page built
// (the event loop run until nothing is left, the pooled readers done): no
// sleeping wait. The resident size moves with where the heap's fragments fall,
// so the whole run is made several times, each in a process of its own, and
// the median and worst of the runs are reported beside the heap's live
// blocks, which move only with what the sections keep.
// BENCH_SECTION=n opens only that section, for a heap profiler to watch;
// BENCH_PER_SECTION=1 adds each section's own growth to a run.
// BENCH_SHORT=1 (the CTest run) makes one run, each section opened twice.

#include "bench_support.h"

#include "api_service.h"
#include "app_context.h"
#include "app_setup.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "dashboard_screen.h"
#include "demo_transport.h"
#include "test_platform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QThreadPool>

#include <cstdio>

#include <malloc.h>

using namespace BenchSupport;

namespace
{

constexpr int kSections = 8;
const int kRounds = BenchSupport::shortRun() ? 1 : 50;

double trimmedRss()
{
    malloc_trim(0);
    return rssMiB();
}

/// What the user-interface thread's heap holds in live blocks: when it stays
/// while the resident size grows, the growth is the heap's fragments, not
/// anything the sections kept.
double heapInUseMiB()
{
    return mallinfo2().uordblks / (1024.0 * 1024.0);
}

/// Runs the event loop until nothing is left to do: every answer in, every
/// page built, the pooled readers and row makers done and their results shown.
void settleAll()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (bool busy = true; busy;) {
        pool->waitForDone();
        busy = false;
        for (int pass = 0; pass < 200; ++pass) {
            QCoreApplication::sendPostedEvents();
            // Outside an event loop of its own nothing deletes what was left
            // for deletion (a closed section's pages): as the window's loop would.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!dispatcher->processEvents(QEventLoop::AllEvents))
                break;
            busy = true;
        }
        busy = busy || pool->activeThreadCount() > 0;
    }
}

/// The failure text a shown page carries, if any: the words every section's
/// error page and retry bar begin with.
std::optional<QString> shownFailure(QWidget *screen)
{
    static const QStringList starts { QStringLiteral("Failed"), QStringLiteral("Could not"),
        QStringLiteral("Invalid response"), QStringLiteral("Something went wrong"), QStringLiteral("Session expired"),
        QStringLiteral("The demo pharmacy has no answer") };
    for (const QLabel *label : screen->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        for (const QString &start : starts)
            if (label->text().startsWith(start))
                return label->text();
    }
    return std::nullopt;
}

/// Opens a section and lets it settle: its requests answered, its pages shown.
void open(DashboardScreen &screen, int index)
{
    screen.goTo(index);
    settleAll();
}

int bare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    settle();
    std::printf("%.1f\n", trimmedRss());
    return 0;
}

int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEnvironment env;
    // The window's own look: the built-in faces and the theme's style sheet,
    // as the application applies them before its first frame.
    prepareToolkit();
    AppTheme::apply(ThemeMode::light);
    DemoTransport demo(DemoPharmacy::build(env.clock.current.date(), DemoSize::Standard), env.clock);
    demo.setDelayRange(0, 0);
    ApiService::instance().setTransport(&demo);
    const DemoPharmacy &pharmacy = demo.server().pharmacy();
    env.store.values = { { "auth_token", pharmacy.token }, { "pharmacy_id", QString::number(pharmacy.pharmacyId) },
        { "pharmacy_name", pharmacy.profile.value(QStringLiteral("name")).toString() },
        { "token_expiry", env.clock.current.addDays(20).toString(Qt::ISODateWithMs) } };
    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    context.auth();
    if (!QTest::qWaitFor(
            [&context] { return context.auth().status() == AuthStatus::authenticated; }, TestWait::acrossProcessMs))
        qFatal("no session");
    emit context.sessionStarted();

    const double beforeWindow = trimmedRss();
    double first = 0, before = 0, after = 0, heapBefore = 0, heapAfter = 0;
    QList<double> perRound;
    {
        DashboardScreen screen(context);
        screen.resize(1200, 800);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            qFatal("window not shown");
        settle();
        bool only = false;
        const int alone = qEnvironmentVariableIntValue("BENCH_SECTION", &only);
        if (only) {
            for (int round = 0; round < 4 * kRounds; ++round) {
                open(screen, alone);
                open(screen, alone == 0 ? 1 : 0);
            }
            std::printf("section %d opened %d times: %.1f MiB\n", alone, 4 * kRounds, trimmedRss());
            return 0;
        }
        for (int s = 0; s < kSections; ++s) {
            open(screen, s);
            // The workload is each section with its content: a failure page would measure another thing.
            if (const std::optional<QString> failure = shownFailure(&screen))
                qFatal("section %d shows \"%s\" on the demo's answers", s, qPrintable(*failure));
        }
        open(screen, 0);
        first = trimmedRss();
        // One more round, so caches that fill once (fonts, glyphs, icons) are full.
        for (int s = 1; s <= kSections; ++s)
            open(screen, s % kSections);
        before = trimmedRss();
        heapBefore = heapInUseMiB();
        for (int round = 0; round < kRounds; ++round) {
            for (int s = 1; s <= kSections; ++s)
                open(screen, s % kSections);
            perRound.append(trimmedRss());
        }
        after = perRound.last();
        heapAfter = heapInUseMiB();
        std::printf("memory, the logged-in window:\n  after each round:");
        for (const double mib : std::as_const(perRound))
            std::printf(" %.1f", mib);
        std::printf("\n");
        // Which section keeps memory: each opened 20 times, in turn with another.
        constexpr int kSectionRounds = 20;
        const bool perSection = qEnvironmentVariableIntValue("BENCH_PER_SECTION") > 0;
        if (perSection)
            std::printf("  growth per section opened %d times:", kSectionRounds);
        for (int s = 0; s < (perSection ? kSections : 0); ++s) {
            const int other = s == 0 ? kSections - 1 : 0;
            open(screen, s);
            open(screen, other);
            const double start = trimmedRss();
            for (int round = 0; round < kSectionRounds; ++round) {
                open(screen, s);
                open(screen, other);
            }
            std::printf(" %d: %.2f", s, trimmedRss() - start);
            std::fflush(stdout);
        }
        if (perSection)
            std::printf(" MiB\n");
    }

    std::printf("  before the window: %.1f MiB; all eight sections opened: %.1f MiB\n", beforeWindow, first);
    std::printf("  each section opened %d times more: %.1f MiB -> %.1f MiB, growth %.2f MiB (goal under 0.5)\n",
        kRounds, before, after, after - before);
    std::printf("  of it the heap's live blocks: %.2f MiB -> %.2f MiB, growth %.2f MiB\n", heapBefore, heapAfter,
        heapAfter - heapBefore);
    // One reading can catch the heap just after it handed a large block
    // back, a few tenths below where it stays: the course of the rounds is
    // the median of the first five against that of the last five.
    if (perRound.size() >= 10) {
        const double early = summarise(perRound.mid(0, 5)).median;
        const double late = summarise(perRound.mid(perRound.size() - 5)).median;
        std::printf("  over the rounds: the first five %.1f MiB (median), the last five %.1f MiB, growth %.2f MiB\n",
            early, late, late - early);
    }
    std::printf("result %.4f %.4f %.2f\n", after - before, heapAfter - heapBefore, first);
    std::fflush(stdout);
    return 0;
}

/// Several whole runs, each in a process of its own, summed up.
int drive(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = BenchSupport::shortRun() ? 1 : 5;
    QList<double> growth, heapGrowth, opened;
    for (int r = 0; r < runs; ++r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--run") });
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "run %d did not finish\n", r + 1);
            return 1;
        }
        std::printf("run %d\n", r + 1);
        bool read = false;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (!line.startsWith("result ")) {
                if (!line.isEmpty())
                    std::printf("%s\n", line.constData());
                continue;
            }
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 4)
                continue;
            growth.append(parts[1].toDouble());
            heapGrowth.append(parts[2].toDouble());
            opened.append(parts[3].toDouble());
            read = true;
        }
        if (!read) {
            std::fprintf(stderr, "run %d gave no figures\n", r + 1);
            return 1;
        }
        std::fflush(stdout);
    }
    QProcess bareRun;
    bareRun.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--bare") });
    bareRun.waitForFinished(30000);
    const double bareRss = bareRun.readAllStandardOutput().trimmed().toDouble();
    const Timing g = summarise(growth), h = summarise(heapGrowth), o = summarise(opened);
    std::printf("over %d runs of %d rounds each (median, worst):\n", runs, kRounds);
    std::printf("  growth of the resident size: median %.2f MiB, worst %.2f MiB (goal under 0.5)\n", g.median, g.worst);
    std::printf("  growth of the heap's live blocks: median %.2f MiB, worst %.2f MiB\n", h.median, h.worst);
    std::printf("  all eight sections opened: median %.1f MiB (bare window process %.1f MiB)\n", o.median, bareRss);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return bare(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--run") == 0)
        return run(argc, argv);
    return drive(argc, argv);
}
