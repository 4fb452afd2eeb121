// Every list row's dialogs with the reload of the section under them: the
// row opened by Enter and by its menu, each entry of the menu, each button of
// what that brought, while the server's record of the row changes or goes.

#include "demo_walk.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QJsonObject>
#include <QMenu>
#include <QRegularExpression>

#include <optional>

using namespace DemoWalk;

namespace
{

/// How a clerk opens what a list row offers.
enum class RowWay { enter, menu };

/// One thing a list row opens: on tab `tab` of the section, row 0 of the item
/// view `view` opened by `way`, then entry `action` of the menu it brought and
/// `button` of the dialog (or the panel) that brought.
struct RowPath {
    int tab = -1;
    /// The view switch of the tab that shows the list (the bills behind the
    /// purchase form), or none.
    ButtonKey page;
    QString view;
    RowWay way = RowWay::enter;
    int action = -1;
    ButtonKey button;

    bool operator==(const RowPath &o) const
    {
        return tab == o.tab && sameKey(page, o.page) && view == o.view && way == o.way && action == o.action
            && sameKey(button, o.button);
    }
    QString describe() const
    {
        QString out = QStringLiteral("tab %1/").arg(tab);
        if (!page.name.isEmpty())
            out += page.name + u'/';
        out += view + (way == RowWay::enter ? QStringLiteral("/Enter") : QStringLiteral("/Menu"));
        if (action >= 0)
            out += QStringLiteral("/entry %1").arg(action);
        if (!button.name.isEmpty())
            out += QStringLiteral("/%1#%2").arg(button.name).arg(button.nth);
        return out;
    }
};

/// Section `index` on tab `tab` showing `page` (pressed when it is a view
/// switch), settled.
bool enterPage(DemoApp &app, int index, int tab, const ButtonKey &page)
{
    if (!app.enter(index, tab))
        return false;
    if (page.name.isEmpty())
        return true;
    QAbstractButton *press = findButton(app.dashboard->currentSection(), page);
    if (!press)
        return false;
    press->click();
    DemoApp::turnLoop();
    return app.settledSection();
}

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
        if (!enterPage(_app, _index, _path.tab, _path.page))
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
    enum Stage { way, menu, button, bring, hold, release, later, close };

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
            // With the row's record gone, its button is pressed once the answer has landed.
            if (_path.button.name.isEmpty() || _gone)
                return;
            QWidget *within = topDialog() ? static_cast<QWidget *>(topDialog()) : _app.dashboard->currentSection();
            const QPointer<QAbstractButton> press = findButton(within, _path.button);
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
            _stage = _gone && !_path.button.name.isEmpty() ? later : close;
            // What the answer deleted later goes now, inside the dialog's loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        case later: {
            _stage = close;
            // The dialog's (or the panel's) later action on a row whose record
            // went: a dialog or panel that closed with its row leaves nothing to press.
            QWidget *within = topDialog() ? static_cast<QWidget *>(topDialog()) : _app.dashboard->currentSection();
            const QPointer<QAbstractButton> press = within ? findButton(within, _path.button) : nullptr;
            if (press)
                _press([press] {
                    if (press)
                        press->click();
                });
            return;
        }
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

class TestRowDialogsOverReloads : public QObject
{
    Q_OBJECT

private slots:
    // Every list row of every section and tab, found from the item views the
    // section shows: the row opened by Enter and by its menu key, each entry of
    // its menu, and each button of the dialog or panel that brought (a bill's
    // cancel and reprint, a booking's payment). The reload of what the section
    // shows is on its way (held) while that is opened, the server's record of
    // the row changes or goes meanwhile, and the answer lands under the open
    // dialog; with the record gone, the dialog's button is pressed only then,
    // on a row that is no more. Closed, the application lives, the list shows
    // the record's new name (or no longer the row) and nothing is left loading.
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
            // The tab's lists, and those behind its switches: each button the
            // tab shows that stays pressed (a view switch, a filter chip), pressed.
            QList<ButtonKey> pages { ButtonKey {} };
            const QList<QAbstractButton *> tabPills = DemoApp::tabsOf(app.dashboard->currentSection());
            QHash<QString, int> counts;
            for (QAbstractButton *b : buttonsOf(app.dashboard->currentSection())) {
                const ButtonKey key { nameOf(b), counts[nameOf(b)]++ };
                if (b->isCheckable() && !b->isChecked() && !tabPills.contains(b))
                    pages.append(key);
            }
            QStringList seen;
            for (const ButtonKey &page : std::as_const(pages)) {
                QVERIFY(enterPage(app, index, tab, page) || !page.name.isEmpty());
                for (const QString &view : rowViewsOf(app.dashboard->currentSection())) {
                    if (seen.contains(view))
                        continue;
                    seen.append(view);
                    for (RowWay way : { RowWay::enter, RowWay::menu })
                        paths.append({ tab, page, view, way, -1, {} });
                }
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
                paths.append({ path.tab, path.page, path.view, path.way, action, {} });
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

QTEST_MAIN(TestRowDialogsOverReloads)
#include "test_row_dialogs_over_reloads.moc"
