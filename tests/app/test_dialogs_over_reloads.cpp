// A reload whose answer lands while a dialog of the view it rebuilds is open:
// the real save and print dialogs (a nested event loop each), the shared
// question, and the sources held to the shared pieces that make that safe.

#include "../reports/reports_section_fixture.h"

#include "app_setup.h"
#include "app_sidebar.h"
#include "auth_gate.h"
#include "busy_spinner.h"
#include "dashboard_screen.h"
#include "demo_transport.h"
#include "login_screen.h"
#include "velora_desk_app.h"

#include "views/report_catalogue.h"

#include "desktop_platform.h"
#include "export_buttons.h"
#include "modal_hold.h"
#include "platform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>

using namespace ReportsTest;

namespace
{

/// Plays the clerk at the modal dialog of type `Dialog` that the next press
/// opens: holds it open until `landed` (the reload's answer is in and its
/// deferred deletes have run, as the dialog's own loop would run them), notes
/// `whileOpen`, then closes it with `close`.
class Clerk final : public QObject
{
public:
    Clerk(std::function<bool()> landed, std::function<void()> whileOpen, std::function<void(QDialog *)> close)
        : _landed(std::move(landed))
        , _whileOpen(std::move(whileOpen))
        , _close(std::move(close))
    {
        _timer.setInterval(10);
        connect(&_timer, &QTimer::timeout, this, [this] { _step(); });
        _timer.start();
        _clock.start();
    }

    bool sawDialog = false;
    bool sawAnswer = false;

private:
    void _step()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || (!qobject_cast<QFileDialog *>(dialog) && !qobject_cast<QPrintDialog *>(dialog)))
            return;
        sawDialog = true;
        const bool late = _clock.elapsed() > 15000;
        if (!_landed() && !late)
            return;
        // What the answer deleted later goes now, inside the dialog's loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sawAnswer = !late;
        _timer.stop();
        if (_whileOpen)
            _whileOpen();
        _close(dialog);
    }

    std::function<bool()> _landed;
    std::function<void()> _whileOpen;
    std::function<void(QDialog *)> _close;
    QTimer _timer;
    QElapsedTimer _clock;
};

/// Five bookings where the first answer had four.
Reply laterReport(int delayMs)
{
    QJsonArray bookings;
    for (int id = 11; id <= 15; ++id)
        bookings.append(booking(id, 400, 100));
    return report(bookings,
        QJsonObject { { "total", 5 }, { "pending", 0 }, { "confirmed", 0 }, { "completed", 5 }, { "cancelled", 0 } },
        delayMs);
}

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

QString nameOf(const QAbstractButton *button)
{
    return button->objectName().isEmpty() ? QStringLiteral("text:") + button->text() : button->objectName();
}

bool shownAndEnabled(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0;
}

QList<QAbstractButton *> buttonsOf(QWidget *section)
{
    QList<QAbstractButton *> out;
    for (QAbstractButton *b : section->findChildren<QAbstractButton *>()) {
        if (b->window() == section->window() && shownAndEnabled(b))
            out.append(b);
    }
    return out;
}

QAbstractButton *findButton(QWidget *section, const ButtonKey &key)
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
QDialog *topDialog()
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
bool loadingIn(const QWidget *view)
{
    const QList<BusySpinner *> spinners = view ? view->findChildren<BusySpinner *>() : QList<BusySpinner *>();
    return std::any_of(spinners.cbegin(), spinners.cend(), [](const BusySpinner *s) { return s->isVisible(); });
}

bool somethingOpen()
{
    return QApplication::activePopupWidget() || topDialog();
}

/// Closes what a press left open: dialogs (a question over a dialog first) and menus.
void closeEverything()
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

QString sourceRoot()
{
    return qEnvironmentVariable("VELORA_SOURCE_DIR");
}

/// How a clerk opens what a list row offers.
enum class RowWay { enter, menu };

/// One thing a list row opens: on tab `tab` of the section, row 0 of the item
/// view `view` opened by `way`, then entry `action` of the menu it brought and
/// `button` of the dialog (or the panel) that brought.
struct RowPath {
    int tab = -1;
    QString view;
    RowWay way = RowWay::enter;
    int action = -1;
    ButtonKey button;

    bool operator==(const RowPath &o) const
    {
        return tab == o.tab && view == o.view && way == o.way && action == o.action && button.name == o.button.name
            && button.nth == o.button.nth;
    }
    QString describe() const
    {
        QString out = QStringLiteral("tab %1/%2/%3").arg(tab).arg(view, way == RowWay::enter ? "Enter" : "Menu");
        if (action >= 0)
            out += QStringLiteral("/entry %1").arg(action);
        if (!button.name.isEmpty())
            out += QStringLiteral("/%1#%2").arg(button.name).arg(button.nth);
        return out;
    }
};

/// A list as the walk finds it again in a fresh view: by its own object name,
/// or that of the nearest named widget around it.
QString rowViewName(const QAbstractItemView *view)
{
    if (qobject_cast<const QHeaderView *>(view))
        return {};
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w == view ? w->objectName() : w->objectName() + QStringLiteral("/list");
    }
    return {};
}

QAbstractItemView *rowView(QWidget *section, const QString &name)
{
    for (QAbstractItemView *view : section->findChildren<QAbstractItemView *>()) {
        if (view->window() == section->window() && shownAndEnabled(view) && view->model() && rowViewName(view) == name)
            return view;
    }
    return nullptr;
}

/// The lists a section shows with rows in them.
QStringList rowViewsOf(QWidget *section)
{
    QStringList out;
    for (QAbstractItemView *view : section->findChildren<QAbstractItemView *>()) {
        if (view->window() != section->window() || !shownAndEnabled(view) || !view->model()
            || view->model()->rowCount() == 0)
            continue;
        const QString name = rowViewName(view);
        if (!name.isEmpty() && !out.contains(name))
            out.append(name);
    }
    return out;
}

/// What row `row` of `view` reads: every column's text, as shown and as told.
QString rowText(const QAbstractItemView *view, int row)
{
    QStringList parts;
    const QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex index = model->index(row, column);
        for (int role : { int(Qt::DisplayRole), int(Qt::AccessibleTextRole), int(Qt::ToolTipRole) })
            parts.append(index.data(role).toString());
    }
    return parts.join(u'\n');
}

/// The server's records a list row shows: those of one list of the demo's
/// records holding every text of the record that matched the row best.
struct RowRecord {
    QList<QJsonObject> *list = nullptr;
    QStringList matched;
    QString field;
    QString revised;

    bool holdsAll(const QJsonObject &record) const
    {
        QStringList values;
        for (auto it = record.begin(); it != record.end(); ++it)
            values.append(it.value().toString().trimmed());
        return std::all_of(matched.cbegin(), matched.cend(), [&](const QString &m) { return values.contains(m); });
    }
    /// Whether a row that reads `text` shows the record.
    bool shownIn(const QString &text) const
    {
        return std::all_of(matched.cbegin(), matched.cend(), [&](const QString &m) { return text.contains(m); });
    }
};

/// The server's lists of records a list row may show.
QList<QList<QJsonObject> *> serverLists(DemoPharmacy &p)
{
    return { &p.stock, &p.purchaseLines, &p.distributors, &p.payments, &p.returns, &p.invoices, &p.doctors, &p.bookings,
        &p.patients };
}

std::optional<RowRecord> recordOf(DemoPharmacy &p, const QString &text)
{
    std::optional<RowRecord> best;
    int bestScore = 0;
    for (QList<QJsonObject> *list : serverLists(p)) {
        for (const QJsonObject &record : std::as_const(*list)) {
            RowRecord found { list, {}, {}, {} };
            int score = 0;
            int longest = 0;
            for (auto it = record.begin(); it != record.end(); ++it) {
                const QString value = it.value().toString().trimmed();
                // Names, numbers of bills and batches: not a lone figure or a flag.
                if (value.size() < 4 || !value.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))
                    || !text.contains(value))
                    continue;
                found.matched.append(value);
                score += int(value.size());
                const bool name = it.key().contains(QLatin1String("name"));
                const bool fieldIsName = found.field.contains(QLatin1String("name"));
                if (found.field.isEmpty() || (name && !fieldIsName)
                    || (name == fieldIsName && value.size() > longest)) {
                    found.field = it.key();
                    longest = int(value.size());
                }
            }
            if (score > bestScore) {
                bestScore = score;
                best = found;
            }
        }
    }
    return best;
}

/// Changes the record on the server, its shown name gaining " revised" in
/// every record that names it; or removes every record that names it (a
/// distributor with its bills, a medicine with its batches and returns).
void changeOnServer(DemoPharmacy &p, RowRecord &record, bool gone)
{
    const QString old = [&] {
        for (const QJsonObject &r : std::as_const(*record.list)) {
            if (record.holdsAll(r))
                return r.value(record.field).toString();
        }
        return QString();
    }();
    record.revised = old.trimmed() + QStringLiteral(" revised");
    for (QList<QJsonObject> *list : serverLists(p)) {
        for (qsizetype i = list->size() - 1; i >= 0; --i) {
            QJsonObject &r = (*list)[i];
            if (gone) {
                const QStringList keys = r.keys();
                if (std::any_of(
                        keys.cbegin(), keys.cend(), [&](const QString &k) { return r.value(k).toString() == old; }))
                    list->removeAt(i);
                continue;
            }
            for (const QString &key : r.keys()) {
                if (r.value(key).toString() == old)
                    r.insert(key, record.revised);
            }
        }
    }
    p.stockIndex.invalidate();
}

/// Keys of the buttons `within` shows, in its own window.
QList<ButtonKey> buttonKeys(QWidget *within)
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

QAbstractButton *buttonIn(QWidget *within, const ButtonKey &key)
{
    int seen = 0;
    for (QAbstractButton *b : within->findChildren<QAbstractButton *>()) {
        if (b->window() == within->window() && shownAndEnabled(b) && nameOf(b) == key.name && seen++ == key.nth)
            return b;
    }
    return nullptr;
}

bool sameKey(const ButtonKey &a, const ButtonKey &b)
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

/// One row path played as the clerk would, each press from the event loop (a
/// press may run a dialog's own loop), the reload held until what the path
/// opens is open. `go` answers the fault, or nothing.
class RowRun final : public QObject
{
public:
    RowRun(DemoApp &app, int index, RowPath path, bool gone)
        : _app(app)
        , _index(index)
        , _path(std::move(path))
        , _gone(gone)
    {
        _timer.setInterval(10);
        connect(&_timer, &QTimer::timeout, this, [this] { _step(); });
    }

    /// Entries of the menu the way brought, and the buttons the way or the entry brought.
    int menuActions = 0;
    QList<ButtonKey> brought;
    /// Whether the row's record was found on the server and followed, and
    /// whether the list showed its new name afterwards.
    bool followed = false;
    bool showsNew = false;

    QString go()
    {
        if (!_app.enter(_index, _path.tab))
            return QStringLiteral("the section did not settle");
        _section = _app.dashboard->currentSection();
        _view = rowView(_section, _path.view);
        if (!_view || _view->model()->rowCount() == 0)
            return QStringLiteral("the list shows no row");
        _record = recordOf(_app.pharmacy(), rowText(_view, 0));
        _before = buttonKeys(_section);
        if (_app.holdReload(_index, _path.tab) == 0)
            return QStringLiteral("no reload on its way");
        // A list that shows its spinner while it reloads offers no row meanwhile:
        // the reload then starts once the row's dialog is open.
        _view = rowView(_app.dashboard->currentSection(), _path.view);
        if (!_view) {
            _holdLater = true;
            if (!_app.settle()
                || !QTest::qWaitFor(
                    [this] { return (_view = rowView(_section, _path.view)); }, TestWait::acrossProcessMs))
                return QStringLiteral("the list did not come back after its reload");
        }
        _timer.start();
        _clock.start();
        if (!QTest::qWaitFor([this] { return _done; }, TestWait::acrossProcessMs)) {
            _timer.stop();
            closeEverything();
            return _fault.isEmpty() ? QStringLiteral("stuck at step %1").arg(_stage) : _fault;
        }
        _timer.stop();
        if (!_fault.isEmpty()) {
            closeEverything();
            return _fault;
        }
        if (!_app.settle())
            return QStringLiteral("the answers did not settle");
        QWidget *now = _app.dashboard ? _app.dashboard->currentSection() : nullptr;
        if (!now || !_app.window->findChild<DashboardScreen *>())
            return QStringLiteral("the dashboard went");
        if (!QTest::qWaitFor([now] { return !loadingIn(now); }, TestWait::acrossProcessMs))
            return QStringLiteral("still loading after the dialog");
        // The list shows what the server holds now.
        QAbstractItemView *view = now == _section ? rowView(now, _path.view) : nullptr;
        if (!_record || !view)
            return {};
        followed = true;
        // Gone: no row shows it. Changed: no row shows it as it was; a row
        // shows the new name unless the path's own write took it off the list
        // (a booking marked done leaves the open ones).
        const auto stale = [view, this] {
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QString text = rowText(view, row);
                if (_record->shownIn(text) && (_gone || !text.contains(_record->revised)))
                    return true;
            }
            return false;
        };
        if (!QTest::qWaitFor([&] { return !stale(); }, TestWait::acrossProcessMs))
            return _gone ? QStringLiteral("the list still shows the removed row (%1)").arg(_record->matched.join(", "))
                         : QStringLiteral("the list still shows the row as it was, not \"%1\"").arg(_record->revised);
        for (int row = 0; !_gone && row < view->model()->rowCount(); ++row)
            showsNew = showsNew || rowText(view, row).contains(_record->revised);
        return {};
    }

private:
    enum Stage { way, menu, button, bring, hold, release, close };

    bool _quiet() const
    {
        return _stage < release ? _app.line.open() == _app.line.held() : _app.line.open() == 0 && _app.line.held() == 0;
    }

    void _fail(const QString &fault)
    {
        _fault = fault;
        _done = true;
        _timer.stop();
    }

    void _step()
    {
        // A press's reads may start a step later (a write's own read first):
        // the line is taken as calm after a few quiet turns of the loop.
        if (_pressing || !_quiet()) {
            _calm = 0;
            return;
        }
        if (++_calm < 4)
            return;
        _calm = 0;
        switch (_stage) {
        case way: {
            _stage = _path.way == RowWay::menu ? menu : button;
            const QPointer<QAbstractItemView> view(_view);
            const int key = _path.way == RowWay::menu ? Qt::Key_Menu : Qt::Key_Return;
            _press([view, key] {
                if (!view)
                    return;
                view->setFocus();
                view->setCurrentIndex(view->model()->index(0, 0));
                QTest::keyClick(view, Qt::Key(key));
            });
            return;
        }
        case menu: {
            auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!open) {
                // A list without a row menu: the key does nothing, and the reload lands as the row stands.
                _stage = hold;
                return;
            }
            QList<QAction *> entries;
            for (QAction *a : open->actions()) {
                if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->text().isEmpty())
                    entries.append(a);
            }
            _stage = button;
            if (_path.action < 0) {
                menuActions = int(entries.size());
                _stage = hold;
                return;
            }
            const QPointer<QAction> entry = entries.value(_path.action);
            if (!entry)
                return _fail(QStringLiteral("the menu has no such entry"));
            const QPointer<QMenu> shown(open);
            _press([shown, entry] {
                if (shown)
                    shown->close();
                if (entry)
                    entry->trigger();
            });
            return;
        }
        case button: {
            _stage = bring;
            if (_path.button.name.isEmpty())
                return;
            QWidget *within = topDialog() ? static_cast<QWidget *>(topDialog()) : _app.dashboard->currentSection();
            const QPointer<QAbstractButton> press = buttonIn(within, _path.button);
            // A dialog that reads first opens once its reads are in.
            if (!press && _clock.elapsed() < TestWait::acrossProcessMs) {
                _stage = button;
                return;
            }
            if (!press)
                return _fail(QStringLiteral("the button was not there"));
            _press([press] {
                if (press)
                    press->click();
            });
            return;
        }
        case bring:
            _stage = hold;
            if (!_path.button.name.isEmpty())
                return;
            if (QDialog *dialog = topDialog()) {
                brought = buttonKeys(dialog);
            } else if (!QApplication::activePopupWidget() && _app.dashboard->currentSection() == _section) {
                for (const ButtonKey &key : buttonKeys(_section)) {
                    if (std::none_of(
                            _before.cbegin(), _before.cend(), [&](const ButtonKey &b) { return sameKey(b, key); })
                        && !key.name.startsWith(QLatin1String("refresh")))
                        brought.append(key);
                }
            }
            return;
        case hold:
            _stage = release;
            if (_holdLater && _app.holdReload(_index, _path.tab) == 0)
                return _fail(QStringLiteral("no reload on its way under the dialog"));
            if (_app.line.held() == 0)
                return _fail(QStringLiteral("the reload went before the dialog opened"));
            // The server's record changes (or goes) while the dialog is open; the held answer carries it.
            if (_record)
                changeOnServer(_app.pharmacy(), *_record, _gone);
            _app.line.release();
            return;
        case release:
            _stage = close;
            // What the answer deleted later goes now, inside the dialog's loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        case close:
            closeEverything();
            if (somethingOpen())
                return;
            _done = true;
            _timer.stop();
            return;
        }
    }

    /// Runs `press` from the event loop, not from this step: it may run a loop of its own.
    void _press(std::function<void()> press)
    {
        _pressing = true;
        QTimer::singleShot(0, this, [this, press = std::move(press)] {
            _pressing = false;
            press();
        });
    }

    DemoApp &_app;
    int _index;
    RowPath _path;
    bool _gone;
    QPointer<QWidget> _section;
    QPointer<QAbstractItemView> _view;
    std::optional<RowRecord> _record;
    QList<ButtonKey> _before;
    bool _holdLater = false;
    bool _pressing = false;
    int _calm = 0;
    bool _done = false;
    int _stage = way;
    QString _fault;
    QTimer _timer;
    QElapsedTimer _clock;
};

} // namespace

class TestDialogsOverReloads : public QObject
{
    Q_OBJECT

private slots:
    // Every modal way of the product opens through the shared pieces, which
    // parent the dialog to the window and tell the view it is open: nothing
    // else in the sources runs a dialog's loop or makes one of Qt's own.
    void everyModalWay_goesThroughTheSharedPieces()
    {
        const QStringList shared { QStringLiteral("src/shell/modal_hold.cpp"),
            QStringLiteral("src/shell/desktop_platform.cpp"), QStringLiteral("src/shell/confirm_question.cpp") };
        static const QRegularExpression modal(QStringLiteral(
            "\\b(?:exec\\s*\\(|QFileDialog|QPrintDialog|QPrintPreviewDialog|QPageSetupDialog|QMessageBox|QInputDialog|"
            "QColorDialog|QFontDialog|QProgressDialog|QErrorMessage|QWizard)\\b"));
        QStringList found;
        int files = 0;
        for (const QString &dir : { QStringLiteral("src"), QStringLiteral("app") }) {
            QDirIterator it(sourceRoot() + u'/' + dir, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString relative = QDir(sourceRoot()).relativeFilePath(file);
                ++files;
                if (shared.contains(relative))
                    continue;
                QFile in(file);
                QVERIFY(in.open(QIODevice::ReadOnly));
                const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
                for (int n = 0; n < lines.size(); ++n) {
                    const QString code = lines[n].section(QStringLiteral("//"), 0, 0);
                    // The application's own loop.
                    if (relative == QLatin1String("app/main.cpp") && code.contains(QLatin1String("app.exec()")))
                        continue;
                    if (modal.match(code).hasMatch())
                        found.append(QStringLiteral("%1:%2: %3").arg(relative).arg(n + 1).arg(code.trimmed()));
                }
            }
        }
        QVERIFY2(files > 300, qPrintable(QStringLiteral("only %1 source files under %2").arg(files).arg(sourceRoot())));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Each report's Print and CSV, found from the catalogue and the panel's own
    // export buttons, on the desktop's real dialogs: the reload lands while the
    // dialog is open, the panel stays until it closes, then the new figures show.
    void reportExport_reloadLandingUnderTheDialog_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accept");
        for (int i = 0; i < ReportCatalogue::kCount; ++i) {
            const QString title = ReportCatalogue::entries().at(i).title;
            QTest::addRow("%s: Print", qPrintable(title)) << i << "exportPrint" << false;
            QTest::addRow("%s: CSV saved", qPrintable(title)) << i << "exportCsv" << true;
            QTest::addRow("%s: CSV cancelled", qPrintable(title)) << i << "exportCsv" << false;
        }
    }
    void reportExport_reloadLandingUnderTheDialog()
    {
        QFETCH(int, report);
        QFETCH(QString, button);
        QFETCH(bool, accept);
        Session s;
        ReportsSection &section = s.open();
        section.select(report);
        QTRY_VERIFY(section.currentPanel());
        const int pairs = int(section.currentPanel()->findChildren<ExportButtons *>().size());
        QVERIFY(pairs >= 1);
        Platform::setFileDialogs(&desktopFileDialogs());
        Platform::setDocumentPrinter(&desktopDocumentPrinter());
        const QTemporaryDir out;
        for (int k = 0; k < pairs; ++k) {
            const QList<ExportButtons *> exports = section.currentPanel()->findChildren<ExportButtons *>();
            QCOMPARE(int(exports.size()), pairs);
            QPushButton *press = exports.at(k)->findChild<QPushButton *>(button);
            QVERIFY(press);
            const QPointer<QWidget> panel = section.currentPanel();
            // The reload under way, the old figures on screen.
            s.backend.on("GET", "/reports.php", laterReport(300));
            s.backend.on("POST", "/sales_reports.php", delayedReply(Reply::json(salesAnswer(7, 2000)), 300));
            const quint64 bookings = s.reports().heldVersion();
            const quint64 sales = s.business().salesVersion();
            const quint64 inventory = s.business().inventoryVersion();
            QTest::mouseClick(s.child<QToolButton>("refreshButton"), Qt::LeftButton);
            QVERIFY(s.reports().isLoading());
            const auto landed = [&] {
                return s.reports().heldVersion() != bookings && s.business().salesVersion() != sales
                    && s.business().inventoryVersion() != inventory;
            };
            bool panelStayed = false;
            // Saved under the name the dialog proposes, in a folder of the test's own.
            const QDir folder(out.filePath(QString::number(k)));
            QVERIFY(folder.mkpath(QStringLiteral(".")));
            Clerk clerk(
                landed, [&] { panelStayed = !panel.isNull(); },
                [accept, &folder](QDialog *dialog) {
                    auto *files = qobject_cast<QFileDialog *>(dialog);
                    if (accept && files) {
                        files->setDirectory(folder);
                        dialog->accept(); // the file dialog's own accept, which checks the name
                    } else {
                        dialog->reject();
                    }
                });
            QTest::mouseClick(press, Qt::LeftButton);
            QVERIFY(clerk.sawDialog);
            QVERIFY(clerk.sawAnswer);
            QVERIFY2(panelStayed, "the panel under the open dialog was replaced");
            if (accept) {
                QTRY_COMPARE(folder.entryList(QDir::Files).size(), 1);
                const QString saved = folder.entryList(QDir::Files).constFirst();
                QVERIFY(saved.endsWith(QLatin1String(".csv")));
                // The figures the clerk pressed CSV on: the table was made before the dialog.
                const QString text = QString::fromUtf8(readAll(folder.filePath(saved))).remove(QChar(0xFEFF));
                QVERIFY2(text.startsWith(QLatin1String("# ")), qPrintable(text.left(80)));
                QTRY_VERIFY(ToastCard::visibleToasts().size() == 1);
                QCOMPARE(ToastCard::visibleToasts().constFirst()->message(), QStringLiteral("CSV saved: ") + saved);
                ToastCard::visibleToasts().constFirst()->dismiss();
            }
            // Closed: the new figures replace the panel.
            QTRY_VERIFY(panel.isNull());
            QTRY_VERIFY(section.currentPanel());
            QTRY_COMPARE(s.child<QLabel>("listHeading")->text(), QStringLiteral("Reports (5 bookings)"));
            QTRY_VERIFY(section.currentPanel()->isVisible());
            s.backend.on("GET", "/reports.php", standardReport());
            s.backend.on("POST", "/sales_reports.php", Reply::json(salesAnswer()));
        }
    }

    // Every button of every section and of each of its tabs, found from the
    // registered sections and their widget trees, pressed while the reload of
    // what the section shows waits on a slow line; whatever modal dialog,
    // question or desktop save or print dialog it opens is held open until the
    // held answers have landed and what they deleted has gone, then closed.
    // The application lives, and the section shows its data afterwards.
    void everySectionsDialogs_reloadLandingUnderThem_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < kSections; ++index)
            QTest::addRow("section %d", index) << index;
    }
    void everySectionsDialogs_reloadLandingUnderThem()
    {
        QFETCH(int, index);
        DemoApp app;
        QVERIFY(app.logIn());
        HoldingTransport &line = app.line;
        // The clerk at whatever modal window a press opened: once the held
        // answers have landed under it, what they deleted goes and it is closed.
        int dialogsSeen = 0;
        QTimer clerk;
        clerk.setInterval(10);
        connect(&clerk, &QTimer::timeout, &clerk, [&] {
            if (!somethingOpen())
                return;
            if (line.held() > 0) {
                ++dialogsSeen;
                line.release();
                return;
            }
            if (line.open() > 0)
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closeEverything();
        });

        // A section added to the sidebar gets a row of its own here.
        QVERIFY(app.dashboard->sidebar()->row(kSections - 1));
        QVERIFY2(!app.dashboard->sidebar()->row(kSections), "a section without a row in this walk");
        QVERIFY2(app.enter(index), qPrintable(QStringLiteral("section %1 did not settle").arg(index)));
        const int tabs = int(DemoApp::tabsOf(app.dashboard->currentSection()).size());
        int pressed = 0;
        QStringList faults;
        for (int tab = tabs > 0 ? 0 : -1; tab < tabs; ++tab) {
            QVERIFY2(app.enter(index, tab), qPrintable(QStringLiteral("%1/tab %2 did not settle").arg(index).arg(tab)));
            QList<ButtonKey> keys;
            QHash<QString, int> counts;
            for (QAbstractButton *b : buttonsOf(app.dashboard->currentSection())) {
                const QString name = nameOf(b);
                if (!name.startsWith(QLatin1String("refresh")))
                    keys.append({ name, counts[name]++ });
            }
            for (const ButtonKey &key : keys) {
                const QString where = QStringLiteral("%1/tab %2/%3").arg(index).arg(tab).arg(key.name);
                if (!app.enter(index, tab)) {
                    faults.append(where + QStringLiteral(": the section did not settle before the press"));
                    continue;
                }
                QPointer<QAbstractButton> press = findButton(app.dashboard->currentSection(), key);
                if (!press)
                    continue;
                // The reload on its way, its answers held.
                const QWidget *before = app.dashboard->currentSection();
                if (app.holdReload(index, tab) == 0) {
                    faults.append(where + QStringLiteral(": no reload on its way"));
                    continue;
                }
                // Opened afresh to reload: the same button of the new view.
                if (app.dashboard->currentSection() != before)
                    press = findButton(app.dashboard->currentSection(), key);
                // One shown only once the held reads are in is not there to press meanwhile.
                if (!press) {
                    app.settle();
                    continue;
                }
                clerk.start();
                press->click();
                ++pressed;
                // A dialog opened with open() is still up here, or opens once the
                // press's own reads are in (a CSV of every page reads page after
                // page): the clerk closes it. Calm is a few quiet turns of the
                // loop with nothing open; with no dialog, the reload lands then.
                int quiet = 0;
                const bool calm = QTest::qWaitFor(
                    [&] {
                        if (somethingOpen() || line.open() != line.held()) {
                            quiet = 0;
                            return false;
                        }
                        if (++quiet < 5)
                            return false;
                        if (line.held() == 0)
                            return true;
                        line.release();
                        quiet = 0;
                        return false;
                    },
                    TestWait::acrossProcessMs);
                clerk.stop();
                if (!calm) {
                    faults.append(where + QStringLiteral(": a dialog stayed open or the answers did not settle"));
                    closeEverything();
                    app.settle();
                }
                // The press may have gone to another section or page: what shows has its data.
                QWidget *now = app.dashboard->currentSection();
                if (!now || !app.window->findChild<DashboardScreen *>()) {
                    faults.append(where + QStringLiteral(": the dashboard went"));
                    break;
                }
                const bool loaded = QTest::qWaitFor([now] { return !loadingIn(now); }, TestWait::acrossProcessMs);
                if (!loaded)
                    faults.append(where + QStringLiteral(": still loading after the dialog"));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(pressed > 0, "no button to press");
        qDebug().noquote() << QStringLiteral("%1 buttons pressed, %2 with a dialog open as the answers landed")
                                  .arg(pressed)
                                  .arg(dialogsSeen);
    }

    // Every list row of every section and tab, found from the item views the
    // section shows: the row opened by Enter and by its menu key, each entry of
    // its menu, and each button of the dialog or panel that brought (a bill's
    // cancel and reprint, a booking's payment). The reload of what the section
    // shows is on its way (held) while that is opened, the server's record of
    // the row changes or goes meanwhile, and the answer lands under the open
    // dialog. Closed, the application lives, the list shows the new record (or
    // no longer the old one) and nothing is left loading.
    void everyRowsDialogs_reloadLandingUnderThem_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("gone");
        for (int index = 0; index < kSections; ++index) {
            QTest::addRow("section %d, its record changed", index) << index << false;
            QTest::addRow("section %d, its record gone", index) << index << true;
        }
    }
    void everyRowsDialogs_reloadLandingUnderThem()
    {
        QFETCH(int, index);
        QFETCH(bool, gone);
        DemoApp app;
        QVERIFY(app.logIn());
        QVERIFY2(app.enter(index), qPrintable(QStringLiteral("section %1 did not settle").arg(index)));
        const int tabs = int(DemoApp::tabsOf(app.dashboard->currentSection()).size());

        // What to open, found as the walk goes: each row way first; what it
        // brings (a menu's entries, a dialog's or the panel's buttons) queued after it.
        QList<RowPath> paths;
        for (int tab = tabs > 0 ? 0 : -1; tab < tabs; ++tab) {
            QVERIFY(app.enter(index, tab));
            for (const QString &view : rowViewsOf(app.dashboard->currentSection())) {
                for (RowWay way : { RowWay::enter, RowWay::menu })
                    paths.append({ tab, view, way, -1, {} });
            }
        }
        QStringList faults;
        int walked = 0;
        int followed = 0;
        int showedNew = 0;
        for (int p = 0; p < paths.size(); ++p) {
            const RowPath path = paths.at(p);
            const QString where = QStringLiteral("%1/%2").arg(index).arg(path.describe());
            // Each path starts from the server's records as they were.
            const DemoPharmacy records = app.pharmacy();
            RowRun run(app, index, path, gone);
            const QString fault = run.go();
            app.pharmacy() = records;
            ++walked;
            if (!fault.isEmpty()) {
                faults.append(where + QStringLiteral(": ") + fault);
                if (!app.window->findChild<DashboardScreen *>())
                    break;
                continue;
            }
            followed += run.followed ? 1 : 0;
            showedNew += run.showsNew ? 1 : 0;
            for (int action = 0; action < run.menuActions; ++action)
                paths.append({ path.tab, path.view, path.way, action, {} });
            if (path.action >= 0 || path.button.name.isEmpty()) {
                for (const ButtonKey &key : run.brought) {
                    RowPath next = path;
                    next.button = key;
                    if (path.button.name.isEmpty() && !paths.contains(next))
                        paths.append(next);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(gone || followed == 0 || showedNew > 0, "no list showed the new name of its row's record");
        qDebug().noquote() << QStringLiteral(
            "%1 row ways walked, %2 with the row's record followed, %3 showing its new name")
                                  .arg(walked)
                                  .arg(followed)
                                  .arg(showedNew);
    }
};

QTEST_MAIN(TestDialogsOverReloads)
#include "test_dialogs_over_reloads.moc"
