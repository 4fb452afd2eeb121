// The counter's medicine search on the large demo pharmacy (20,000 batches),
// through the real window: the clerk types a part of a medicine's name into
// the bill's first row, and the time runs from the last key to the
// suggestion list painted with the answer, the 350 ms pause after typing
// included. Beside it: the demo's own part (from the request to its answer
// reaching the client), the longest stall of the user-interface thread while
// the search runs (the longest gap between runs of a timer that asks to run
// every millisecond: the window is frozen that long), and a floor in the same run that does the
// same work in a bare window: the same pause, a plain scan of the same
// batches' names, the same lines in a list, painted.
// BENCH_SHORT=1 (the CTest run) searches two words once on the standard demo.

#include "bench_support.h"

#include "api_service.h"
#include "api_transport.h"
#include "app_context.h"
#include "app_setup.h"
#include "auth_provider.h"
#include "counter/sale_editor.h"
#include "counter/sale_row_editor.h"
#include "dashboard_screen.h"
#include "demo_mode.h"
#include "demo_transport.h"
#include "login_screen.h"
#include "sales_section.h"
#include "test_platform.h"
#include "velora_desk_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

using namespace BenchSupport;

namespace
{

/// Stamps each request on its way to the demo and its answer on the way back.
class TimingTransport final : public ApiTransport
{
public:
    explicit TimingTransport(DemoTransport &demo)
        : _demo(demo)
    {
    }

    QElapsedTimer clock;
    double sentAt = -1;
    double answeredAt = -1;

    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override
    {
        sentAt = now();
        _demo.send(request, context, [this, done = std::move(done)](ApiTransportResult r) {
            answeredAt = now();
            done(std::move(r));
        });
    }

    double now() const { return double(clock.nsecsElapsed()) / 1e6; }

private:
    DemoTransport &_demo;
};

/// When a list's viewport last painted.
class PaintStamp final : public QObject
{
public:
    QElapsedTimer *clock = nullptr;
    double at = -1;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            at = double(clock->nsecsElapsed()) / 1e6;
        return false;
    }
};

template <typename T> T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

void typeWord(QWidget *field, const QString &word)
{
    for (const QChar c : word)
        QTest::keyClick(field, c.toLatin1());
}

void line(const char *what, const QList<double> &mine, const QList<double> &floor)
{
    const Timing m = summarise(mine), f = summarise(floor);
    std::printf("  %-36s median %7.1f ms, worst %7.1f ms   floor: median %7.1f ms, worst %7.1f ms   (%lld samples)\n",
        what, m.median, m.worst, f.median, f.worst, qlonglong(m.count));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool brief = shortRun();
    TestEnvironment env;
    env.clock.current = QDateTime::currentDateTime();
    const QDate today = env.clock.current.date();
    const DemoSize size = brief ? DemoSize::Standard : DemoSize::Large;
    DemoTransport demo(DemoPharmacy::build(today, size), env.clock);
    TimingTransport timing(demo);
    timing.clock.start();
    ApiService::instance().setTransport(&timing);
    const DemoPharmacy &pharmacy = demo.server().pharmacy();

    // Words from the pharmacy's own medicines: a few letters of a name, as a clerk starts typing one.
    QStringList words;
    for (qsizetype i = 0; i < pharmacy.stock.size() && words.size() < (brief ? 2 : 12);
         i += pharmacy.stock.size() / 12 + 1) {
        const QString name = pharmacy.stock.at(i).value(QStringLiteral("item_name")).toString();
        const QString word = name.left(name.indexOf(u' ') > 3 ? name.indexOf(u' ') : 4).toLower();
        if (word.size() >= 3 && !words.contains(word))
            words << word;
    }
    if (words.isEmpty())
        qFatal("the demo has no medicines");

    AppContext context;
    AppContext::setInstance(&context);
    registerSubsystems(context);
    context.setLoginPrefill({ pharmacy.mobile, pharmacy.password });
    VeloraDeskApp window(&context);
    window.setWindowTitle(DemoMode::windowTitle());
    window.resize(1280, 860);
    window.show();
    LoginScreen *login = nullptr;
    if (!waitFor([&] { return (login = window.findChild<LoginScreen *>()) != nullptr; }))
        qFatal("no login form");
    QLineEdit *password = child<QLineEdit>(login, "passwordField");
    if (!waitFor([password] { return password->isVisible(); }))
        qFatal("no password field");
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    DashboardScreen *dashboard = nullptr;
    if (!waitFor([&] { return (dashboard = window.findChild<DashboardScreen *>()) != nullptr; }))
        qFatal("no dashboard");
    dashboard->goTo(5);
    SalesSection *sales = nullptr;
    if (!waitFor([&] { return (sales = dashboard->findChild<SalesSection *>()) && sales->editor()->rowEditorAt(0); }))
        qFatal("no counter");
    SaleRowEditor *row = sales->editor()->rowEditorAt(0);
    auto *field = child<QLineEdit>(row, "medicineField");
    auto *list = child<QListWidget>(row, "suggestionList");
    settle();

    StallWatch stalls;
    PaintStamp painted;
    painted.clock = &timing.clock;
    list->viewport()->installEventFilter(&painted);

    // The floor: the same pause, a plain scan of the same names, the same lines.
    QWidget floorWindow;
    floorWindow.resize(1280, 860);
    auto *floorColumn = new QVBoxLayout(&floorWindow);
    auto *floorField = new QLineEdit(&floorWindow);
    auto *floorList = new QListWidget(&floorWindow);
    floorColumn->addWidget(floorField);
    floorColumn->addWidget(floorList);
    floorList->hide();
    QList<QPair<QString, QString>> names; // lower-cased name, generic name
    for (const QJsonObject &b : pharmacy.stock)
        names.append({ b.value(QStringLiteral("item_name")).toString().toLower(),
            b.value(QStringLiteral("generic_name")).toString().toLower() });
    QStringList floorLines; // the lines the application showed for the word
    int floorMatched = 0;
    double floorFilledAt = -1;
    QTimer floorPause;
    floorPause.setSingleShot(true);
    floorPause.setInterval(350);
    QObject::connect(floorField, &QLineEdit::textChanged, &floorPause, qOverload<>(&QTimer::start));
    QObject::connect(&floorPause, &QTimer::timeout, &floorWindow, [&] {
        const QString q = floorField->text().trimmed().toLower();
        floorMatched = 0;
        for (const auto &n : std::as_const(names))
            floorMatched += n.first.contains(q) || n.second.contains(q) ? 1 : 0;
        floorList->clear();
        floorList->addItems(floorLines);
        floorList->setFixedHeight(std::min<int>(int(floorLines.size()), 8) * 44 + 6);
        floorList->show();
        floorFilledAt = timing.now();
    });
    PaintStamp floorPainted;
    floorPainted.clock = &timing.clock;
    floorList->viewport()->installEventFilter(&floorPainted);
    floorWindow.show();
    if (!QTest::qWaitForWindowExposed(&floorWindow))
        qFatal("floor window not shown");

    QList<double> total, demoPart, ownPart, stall, floorTotal, floorStall;
    const int rounds = brief ? 1 : 3;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &word : std::as_const(words)) {
            window.activateWindow();
            field->setFocus();
            field->clear();
            settle();
            typeWord(field, word.left(word.size() - 1));
            settle();
            stalls.reset();
            painted.at = -1;
            timing.answeredAt = -1;
            const double lastKey = timing.now();
            QTest::keyClick(field, word.back().toLatin1());
            if (!waitFor(
                    [&] { return timing.answeredAt > lastKey && list->isVisible() && painted.at > timing.answeredAt; }))
                qFatal("\"%s\": no suggestions", qPrintable(word));
            total.append(painted.at - lastKey);
            demoPart.append(timing.answeredAt - timing.sentAt);
            ownPart.append(painted.at - lastKey - 350 - (timing.answeredAt - timing.sentAt));
            stall.append(stalls.longest);
            if (list->count() == 0)
                qFatal("\"%s\": an empty list", qPrintable(word));
            floorLines.clear();
            for (int i = 0; i < list->count(); ++i)
                floorLines << list->item(i)->text();

            floorWindow.activateWindow();
            floorField->setFocus();
            floorField->clear();
            floorList->hide();
            waitFor([&] { return !floorPause.isActive(); });
            settle();
            typeWord(floorField, word.left(word.size() - 1));
            settle();
            stalls.reset();
            floorPainted.at = -1;
            floorFilledAt = -1;
            const double floorKey = timing.now();
            QTest::keyClick(floorField, word.back().toLatin1());
            if (!waitFor([&] { return floorFilledAt > floorKey && floorPainted.at > floorFilledAt; }))
                qFatal("the floor showed nothing");
            floorTotal.append(floorPainted.at - floorKey);
            floorStall.append(stalls.longest);
            if (floorMatched < list->count())
                qFatal("\"%s\": the floor's scan found fewer batches than the counter showed", qPrintable(word));
        }
    }
    std::printf("counter medicine search, %s demo (%lld batches), %lld words typed %d times:\n",
        size == DemoSize::Large ? "large" : "standard", qlonglong(pharmacy.stock.size()), qlonglong(words.size()),
        rounds);
    line("last key to painted list", total, floorTotal);
    std::printf("    (goal at most 400 ms, the 350 ms pause included)\n");
    line("  the demo's answer", demoPart, {});
    line("  the application's own part", ownPart, {});
    line("longest stall of the window", stall, floorStall);
    ApiService::instance().setTransport(nullptr);
    return 0;
}
