#pragma once

// The whole application on the demo's server behind a line that holds the
// answers of a reload while a dialog is open, and the clerk's hands: the
// buttons of a section as found again in a fresh view, what is open, closing it.

#include "api_service.h"
#include "api_transport.h"
#include "app_context.h"
#include "app_setup.h"
#include "app_sidebar.h"
#include "busy_spinner.h"
#include "dashboard_screen.h"
#include "demo_transport.h"
#include "desktop_platform.h"
#include "login_screen.h"
#include "platform.h"
#include "test_platform.h"
#include "test_wait.h"
#include "velora_desk_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace DemoWalk
{

/// The demo's server behind a line that holds every answer while `holding`
/// is set, until `release`: a reload is on its way for as long as a test wants.
class HoldingTransport final : public ApiTransport
{
public:
    explicit HoldingTransport(ApiTransport &inner)
        : _inner(inner)
    {
    }

    void send(const ApiRequest &request, QObject *context, std::function<void(ApiTransportResult)> done) override
    {
        auto open = std::make_shared<Open>(Open { context, context != nullptr, false });
        _open.append(open);
        auto finish = [open, done = std::move(done)](ApiTransportResult result) {
            open->answered = true;
            done(std::move(result));
        };
        if (holding) {
            _held.append({ request, open, std::move(finish) });
            return;
        }
        _inner.send(request, context, std::move(finish));
    }

    /// Lets every held request go on.
    void release()
    {
        holding = false;
        const QList<Held> held = std::move(_held);
        _held.clear();
        for (const Held &h : held) {
            if (!h.open->waited())
                continue;
            _inner.send(h.request, h.open->context, h.done);
        }
    }
    int held() const { return int(_held.size()); }
    /// Requests not answered yet whose asker still waits.
    int open()
    {
        _open.removeIf([](const std::shared_ptr<Open> &o) { return !o->waited(); });
        return int(_open.size());
    }

    bool holding = false;

private:
    struct Open {
        QPointer<QObject> context;
        bool hasContext = false;
        bool answered = false;
        bool waited() const { return !answered && (!hasContext || context); }
    };
    struct Held {
        ApiRequest request;
        std::shared_ptr<Open> open;
        std::function<void(ApiTransportResult)> done;
    };
    ApiTransport &_inner;
    QList<Held> _held;
    QList<std::shared_ptr<Open>> _open;
};

/// A button of a section as the walk finds it again in a fresh view: its
/// object name (or text) and its place among the buttons of that name.
struct ButtonKey {
    QString name;
    int nth = 0;
};

inline QString nameOf(const QAbstractButton *button)
{
    return button->objectName().isEmpty() ? QStringLiteral("text:") + button->text() : button->objectName();
}

inline bool shownAndEnabled(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0;
}

inline QList<QAbstractButton *> buttonsOf(QWidget *section)
{
    QList<QAbstractButton *> out;
    for (QAbstractButton *b : section->findChildren<QAbstractButton *>()) {
        if (b->window() == section->window() && shownAndEnabled(b))
            out.append(b);
    }
    return out;
}

inline QAbstractButton *findButton(QWidget *section, const ButtonKey &key)
{
    int seen = 0;
    for (QAbstractButton *b : buttonsOf(section)) {
        if (nameOf(b) == key.name && seen++ == key.nth)
            return b;
    }
    return nullptr;
}

/// The dialog shown last over the others (a question over a dialog), modal or
/// closing on a click outside, or none.
inline QDialog *topDialog()
{
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return modal;
    QDialog *top = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        // One with a shown dialog over it waits for that one.
        const QList<QDialog *> over = dialog->findChildren<QDialog *>();
        if (std::none_of(over.cbegin(), over.cend(), [](const QDialog *d) { return d->isVisible(); }))
            top = dialog;
    }
    return top;
}

/// Whether `view` shows a spinner anywhere.
inline bool loadingIn(const QWidget *view)
{
    const QList<BusySpinner *> spinners = view ? view->findChildren<BusySpinner *>() : QList<BusySpinner *>();
    return std::any_of(spinners.cbegin(), spinners.cend(), [](const BusySpinner *s) { return s->isVisible(); });
}

inline bool somethingOpen()
{
    return QApplication::activePopupWidget() || topDialog();
}

/// Closes what a press left open: dialogs (a question over a dialog first) and menus.
inline void closeEverything()
{
    for (int round = 0; round < 10 && somethingOpen(); ++round) {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        else
            topDialog()->reject();
        QCoreApplication::processEvents();
    }
}

/// The dashboard's sections, home to settings.
constexpr int kSections = 8;

/// Keys of the buttons `within` shows, in its own window.
inline QList<ButtonKey> buttonKeys(QWidget *within)
{
    QList<ButtonKey> keys;
    QHash<QString, int> counts;
    for (QAbstractButton *b : within->findChildren<QAbstractButton *>()) {
        if (b->window() == within->window() && shownAndEnabled(b)) {
            const QString name = nameOf(b);
            keys.append({ name, counts[name]++ });
        }
    }
    return keys;
}

inline bool sameKey(const ButtonKey &a, const ButtonKey &b)
{
    return a.name == b.name && a.nth == b.nth;
}

/// The whole application on the demo's server behind a holding line, logged
/// in, with the desktop's real file and print dialogs.
class DemoApp
{
public:
    DemoApp()
        : _demo(makeDemo(_env))
        , line(_demo)
    {
        _demo.setDelayRange(0, 1);
        ApiService::instance().setTransport(&line);
        Platform::setFileDialogs(&desktopFileDialogs());
        Platform::setDocumentPrinter(&desktopDocumentPrinter());
        AppContext::setInstance(&_context);
        registerSubsystems(_context);
    }
    ~DemoApp()
    {
        closeEverything();
        window.reset();
        AppContext::setInstance(nullptr);
        ApiService::instance().setTransport(nullptr);
    }
    Q_DISABLE_COPY_MOVE(DemoApp)

    DemoPharmacy &pharmacy() { return _demo.server().pharmacy(); }

    bool logIn()
    {
        window = std::make_unique<VeloraDeskApp>(&_context);
        window->resize(1280, 860);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        LoginScreen *login = nullptr;
        if (!QTest::qWaitFor([&] { return (login = window->findChild<LoginScreen *>()); }, TestWait::acrossProcessMs))
            return false;
        auto *password = login->findChild<QLineEdit *>(QStringLiteral("passwordField"));
        if (!QTest::qWaitFor([password] { return password->isVisible(); }, TestWait::acrossProcessMs))
            return false;
        login->findChild<QLineEdit *>(QStringLiteral("mobileField"))->setText(pharmacy().mobile);
        password->setText(pharmacy().password);
        password->setFocus();
        QTest::keyClick(password, Qt::Key_Return);
        return QTest::qWaitFor(
            [&] { return (dashboard = window->findChild<DashboardScreen *>()); }, TestWait::acrossProcessMs);
    }

    /// Every answer in and nothing held.
    bool settle()
    {
        line.release();
        return QTest::qWaitFor([this] { return line.open() == 0 && line.held() == 0; }, TestWait::acrossProcessMs);
    }

    /// Section `index` built afresh and its tab `tab` shown (-1: the one it opens
    /// on), its first reads in and no spinner.
    bool enter(int index, int tab = -1)
    {
        dashboard->goTo(index == 0 ? 1 : 0);
        settle();
        dashboard->goTo(index);
        turnLoop();
        const bool shown
            = QTest::qWaitFor([&] { return dashboard->currentSection() && dashboard->currentSection()->isVisible(); },
                TestWait::acrossProcessMs);
        if (!shown || !settledSection())
            return false;
        if (tab < 0)
            return true;
        QAbstractButton *pill = tabsOf(dashboard->currentSection()).value(tab);
        if (!pill)
            return false;
        pill->click();
        turnLoop();
        return settledSection();
    }

    /// Lets what a new view starts from the event loop (its first reads on a
    /// zero timer, after its first show or frame) start: a few turns of the loop.
    static void turnLoop()
    {
        for (int turn = 0; turn < 3; ++turn) {
            bool turned = false;
            QTimer::singleShot(0, [&turned] { turned = true; });
            (void)QTest::qWaitFor([&turned] { return turned; }, TestWait::acrossProcessMs);
        }
    }

    /// Loads start once the section has shown its first frame: settled is when
    /// nothing is on its way and nothing shows a spinner.
    bool settledSection()
    {
        return QTest::qWaitFor(
            [&] {
                line.release();
                return line.open() == 0 && !loadingIn(dashboard->currentSection());
            },
            TestWait::acrossProcessMs);
    }

    /// A section's tabs: the pills its bar shows.
    static QList<QAbstractButton *> tabsOf(QWidget *section)
    {
        QList<QAbstractButton *> out;
        for (QAbstractButton *b : buttonsOf(section)) {
            if (b->isCheckable() && b->objectName().startsWith(QLatin1String("tab")))
                out.append(b);
        }
        return out;
    }

    /// Starts the reload of what the section shows, as the clerk would (its
    /// refresh buttons and F5), its answers held on the line until `release`.
    /// What reloads by neither (the sale counter, the purchase form) reads on
    /// being opened: the section is opened afresh on tab `tab`, its reads
    /// held. How many requests are held.
    int holdReload(int index, int tab)
    {
        QWidget *section = dashboard->currentSection();
        line.holding = true;
        bool started = false;
        for (QAbstractButton *b : buttonsOf(section)) {
            if (nameOf(b).startsWith(QLatin1String("refresh"))) {
                b->click();
                started = true;
            }
        }
        const QList<QShortcut *> keys = section->findChildren<QShortcut *>();
        for (QShortcut *key : keys) {
            const QWidget *on = qobject_cast<QWidget *>(key->parent());
            if (key->isEnabled() && key->key() == QKeySequence(QKeySequence::Refresh) && on && on->isVisible()) {
                emit key->activated();
                started = true;
            }
        }
        QCoreApplication::processEvents();
        if (!started || line.held() == 0) {
            line.holding = false;
            if (!enter(index, tab))
                return 0;
            line.holding = true;
            dashboard->goTo(index == 0 ? 1 : 0);
            dashboard->goTo(index);
            (void)QTest::qWaitFor(
                [&] { return dashboard->currentSection() && dashboard->currentSection()->isVisible(); },
                TestWait::acrossProcessMs);
            if (tab >= 0) {
                if (QAbstractButton *pill = tabsOf(dashboard->currentSection()).value(tab))
                    pill->click();
            }
        }
        QCoreApplication::processEvents();
        // What the press after this reads passes; the reload stays held.
        line.holding = false;
        return line.held();
    }

    std::unique_ptr<VeloraDeskApp> window;
    DashboardScreen *dashboard = nullptr;

private:
    static DemoTransport makeDemo(TestEnvironment &env)
    {
        env.clock.current = QDateTime::currentDateTime();
        return DemoTransport(DemoPharmacy::build(env.clock.current.date(), DemoSize::Standard), env.clock);
    }

    TestEnvironment _env;
    DemoTransport _demo;

public:
    HoldingTransport line;

private:
    AppContext _context;
};

} // namespace DemoWalk
