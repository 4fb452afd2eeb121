// Memory of the logged-in window, in the application's own faces and
// theme (its style sheet): every one of the eight sections opened,
// then each opened 50 times more; the resident memory before and after
// (freed heap handed back to the system first, so what remains is what
// the sections kept). Beside it the resident memory of a bare one-widget
// window, started by this binary as a process of its own.
//
// The backend is the loopback fake: the stock list answers with 2,000
// batches (BENCH_BATCHES), other requests with an error, so each section
// builds its pages (loading, then content or error) as it does for a clerk.
// BENCH_SECTION=n opens only that section, for a heap profiler to watch.
// BENCH_SHORT=1 (the CTest run) opens every section twice and prints the figures.

#include "bench_support.h"

#include "api_service.h"
#include "app_context.h"
#include "app_setup.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "dashboard_screen.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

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

QByteArray stockAnswer(int count)
{
    QByteArray body = R"({"success":true,"items":[)";
    for (int i = 0; i < count; ++i) {
        if (i)
            body += ',';
        body += QStringLiteral(R"({"stock_id":%1,"purchase_id":%2,"item_name":"Medicine %1","batch_number":"B%1",)"
                               R"("expiry_date":"2027-06-30","current_quantity":%3,"units_per_pack":10,)"
                               R"("sales_price":45.5,"purchase_rate":30,"gst_percent":12,"barcode":""})")
                    .arg(i + 1)
                    .arg(500 + i)
                    .arg(i * 7 % 300)
                    .toUtf8();
    }
    return body + "]}";
}

/// Opens a section and lets it settle: its requests answered, its pages shown.
void open(DashboardScreen &screen, FakeBackend &backend, int index)
{
    screen.goTo(index);
    QTest::qWait(120);
    settle();
    backend.clearRequests();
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

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return bare(argc, argv);
    QApplication app(argc, argv);
    TestEnvironment env;
    // The window's own look: the built-in faces and the theme's style sheet,
    // as the application applies them before its first frame.
    prepareToolkit();
    AppTheme::apply(ThemeMode::light);
    FakeBackend backend;
    // Only the stock list: the section's other questions of the same path
    // (purchase bills, distributors) get the error every other request gets.
    const FakeBackend::Reply stock = FakeBackend::Reply::json(
        stockAnswer(qEnvironmentVariableIsSet("BENCH_BATCHES") ? qEnvironmentVariableIntValue("BENCH_BATCHES") : 2000));
    backend.respond("GET", QStringLiteral("/bulk_inventory.php"),
        [stock](const FakeBackend::Request &request) -> std::optional<FakeBackend::Reply> {
            if (request.query(QStringLiteral("action")) == QLatin1String("stock_list"))
                return stock;
            return std::nullopt;
        });
    env.store.values = { { "auth_token", "tok" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical" },
        { "token_expiry", env.clock.current.addDays(20).toString(Qt::ISODateWithMs) } };
    ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    context.auth();
    if (!QTest::qWaitFor([&context] { return context.auth().status() == AuthStatus::authenticated; }, 5000))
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
                open(screen, backend, alone);
                open(screen, backend, alone == 0 ? 1 : 0);
            }
            std::printf("section %d opened %d times: %.1f MiB\n", alone, 4 * kRounds, trimmedRss());
            return 0;
        }
        for (int s = 0; s < kSections; ++s)
            open(screen, backend, s);
        open(screen, backend, 0);
        first = trimmedRss();
        // One more round, so caches that fill once (fonts, glyphs, icons) are full.
        for (int s = 1; s <= kSections; ++s)
            open(screen, backend, s % kSections);
        before = trimmedRss();
        heapBefore = heapInUseMiB();
        for (int round = 0; round < kRounds; ++round) {
            for (int s = 1; s <= kSections; ++s)
                open(screen, backend, s % kSections);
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
        std::printf("  growth per section opened %d times:", kSectionRounds);
        for (int s = 0; s < (BenchSupport::shortRun() ? 0 : kSections); ++s) {
            const int other = s == 0 ? kSections - 1 : 0;
            open(screen, backend, s);
            open(screen, backend, other);
            const double start = trimmedRss();
            for (int round = 0; round < kSectionRounds; ++round) {
                open(screen, backend, s);
                open(screen, backend, other);
            }
            std::printf(" %d: %.2f", s, trimmedRss() - start);
            std::fflush(stdout);
        }
        std::printf(" MiB\n");
    }

    QProcess bareRun;
    bareRun.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--bare") });
    bareRun.waitForFinished(30000);
    const double bareRss = bareRun.readAllStandardOutput().trimmed().toDouble();

    std::printf("  before the window: %.1f MiB; all eight sections opened: %.1f MiB (bare window process %.1f MiB)\n",
        beforeWindow, first, bareRss);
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
    return 0;
}
