/*
 * Keeps the list of scenes and turns a widget into a checked picture. Scenes join the list through
 * add() during static initialisation; while one renders, it reads its backend, theme and marking
 * flag from the file-level variables here. grabWindow, grabPart and grabDatePicker end in
 * settleCheckAndGrab, which shows the widget, lets it settle, runs the layout checks, takes the
 * image and only then walks it by keys. A failed check does not stop the render: it appends a line
 * to g_faults, which takeFaults hands over and empties. The state has no locks, so callers stay on
 * the GUI thread.
 */
#include "screenshot_registry.h"

#include "app_sidebar.h"
#include "cut_text_check.h"
#include "dashboard_title_bar.h"
#include "date_pick_dialog.h"
#include "dialog_screen_fit.h"
#include "filled_buttons_check.h"
#include "screenshot_marked_names.h"
#include "tab_walk.h"
#include "toast_card.h"
#include "velora_desk_app.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace
{

// The list is a local static, built on first use, because add() runs from static initialisers in
// other source files, whose order against this file's own variables is not defined.
QList<ScreenshotScene> &registry()
{
    static QList<ScreenshotScene> list;
    return list;
}

FakeBackend *g_backend = nullptr;
ThemeMode g_theme = ThemeMode::light;
QStringList g_faults;
bool g_grabbed = false;
// Class names of the dialogs already walked. Nothing empties it, so a later pass in another theme
// does not walk them again.
QSet<QString> g_walkedDialogs;
bool g_markedNames = false;

/// Each dialog class once a run, as the clerk meets it: Tab walks all of it
/// and out of every list, and Enter presses each of its buttons.
void checkKeys(QWidget *window)
{
    // className() gives the nearest class that has Q_OBJECT: a dialog class without the macro goes
    // under its base's name and shares that one's single walk.
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    if (!qobject_cast<QDialog *>(window) || g_walkedDialogs.contains(cls))
        return;
    g_walkedDialogs.insert(cls);
    const TabWalk::Result walk = TabWalk::walkWindow(window);
    for (const QString &problem : walk.problems)
        g_faults.append(QStringLiteral("keys: %1: %2").arg(cls, problem));
    if (!walk.ok())
        g_faults.append(QStringLiteral("keys: %1: ").arg(cls) + walk.order.join(QStringLiteral(" → ")));
}
// Filled only while walkingFocus runs its render; being non-empty is also what switches the walk
// on in settleCheckAndGrab. The list below collects which of these classes a grabbed window held.
QStringList g_walkClasses;
QStringList g_walkedClasses;

void checkCuts(QWidget *window, const QString &what)
{
    const QList<CutTextCheck::Cut> cuts = CutTextCheck::findCuts(window);
    const QString text = CutTextCheck::describe(cuts);
    // Splitting an empty text gives one empty piece, so without this test a window with no cuts
    // could still record a fault.
    if (!cuts.isEmpty())
        for (const QString &line : text.split(QLatin1Char('\n')))
            g_faults.append(what + QStringLiteral(": ") + line);
}

} // namespace

namespace Screenshots
{

void setMarkedNames(bool on)
{
    g_markedNames = on;
}

bool markedNames()
{
    return g_markedNames;
}

QString backendName(const QString &name)
{
    return g_markedNames ? MarkedNames::marked(name) : name;
}

// Only stores the function, since the scene macro calls this before main(), when no application
// object exists. The result is there to initialise the macro's static bool. A repeated name is not
// refused: both scenes stay in the list.
bool add(const QString &name, std::function<QImage()> render)
{
    registry().append({ name, std::move(render) });
    return true;
}

const QList<ScreenshotScene> &scenes()
{
    return registry();
}

FakeBackend &sceneBackend()
{
    Q_ASSERT(g_backend);
    return *g_backend;
}

void setSceneBackend(FakeBackend *backend)
{
    g_backend = backend;
}

bool waitFor(const std::function<bool()> &ready, int timeoutMs)
{
    return QTest::qWaitFor(ready, timeoutMs);
}

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->size();
}

ThemeMode theme()
{
    return g_theme;
}

void setTheme(ThemeMode mode)
{
    g_theme = mode;
}

QSize sectionSize()
{
    return screenSize() - QSize(AppSidebar::sidebarWidth, DashboardTitleBar::barHeight);
}

QSet<QString> walkedDialogs()
{
    return g_walkedDialogs;
}

QStringList takeFaults()
{
    return std::exchange(g_faults, {});
}

bool grabbedSinceReset()
{
    return g_grabbed;
}

void resetGrabbed()
{
    g_grabbed = false;
}

void applyTheme()
{
    // The light colours are the default before anything is applied, but the
    // application's style sheet is not: the first scene must apply it too.
    static bool applied = false;
    // Skipped when the mode already matches; a scene whose window changed the theme calls this
    // again at its end to bring the pass's theme back.
    if (!applied || AppTheme::current().mode != g_theme)
        AppTheme::apply(g_theme);
    applied = true;
}

namespace
{

QImage settleCheckAndGrab(QWidget *window, int settleMs, QSize wanted);

} // namespace

QImage grabWindow(QWidget *window, int settleMs)
{
    // QSize() is invalid (-1 x -1), which settleCheckAndGrab reads as: keep the size the dialog
    // has.
    if (qobject_cast<QDialog *>(window))
        return settleCheckAndGrab(window, settleMs, QSize());
    return settleCheckAndGrab(window, settleMs, qobject_cast<VeloraDeskApp *>(window) ? screenSize() : sectionSize());
}

// Not to be nested: an inner call would clear the class lists the outer one is still filling.
QImage walkingFocus(const char *classNames, const std::function<QImage()> &render)
{
    g_walkClasses.clear();
    // The names come from the macro's #__VA_ARGS__, so "AboutPanel, SettingsSection" splits into a
    // second name with a leading space, which would match no class untrimmed.
    for (const QString &name : QString::fromLatin1(classNames).split(u','))
        g_walkClasses.append(name.trimmed());
    g_walkedClasses.clear();
    QImage image = render();
    // Emptying the list here switches the walk off again for the grabs that follow.
    const QStringList wanted = std::exchange(g_walkClasses, {});
    bool all = true;
    for (const QString &name : wanted) {
        if (!g_walkedClasses.contains(name)) {
            g_faults.append(QStringLiteral("the scene never grabbed a %1 to walk").arg(name));
            all = false;
        }
    }
    return all ? image : QImage();
}

void checkFocusInSight(const QString &step)
{
    if (const QString hidden = TabWalk::outOfSight(QApplication::focusWidget()); !hidden.isEmpty())
        g_faults.append(step + QStringLiteral(": ") + hidden);
}

void checkWidgetInSight(QWidget *widget, const QString &step)
{
    if (const QString hidden = TabWalk::outOfSight(widget); !hidden.isEmpty())
        g_faults.append(step + QStringLiteral(": ") + hidden);
}

QImage grabPart(QWidget *part, QSize size, int settleMs)
{
    if (size.width() > sectionSize().width() || size.height() > sectionSize().height())
        g_faults.append(QStringLiteral("a part shown larger than its section"));
    // The size is cut per side, so the grab goes on after the fault: with a 1000 x 600 section, a
    // 1200 x 500 part is grabbed at 1000 x 500.
    return settleCheckAndGrab(part, settleMs, size.boundedTo(sectionSize()));
}

namespace
{

QString nameOf(const QWidget *window)
{
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

/// A view that scrolls sideways hides part of every line: only a view that
/// says so (`sidewaysOk`, a grid wider than any screen) may.
void checkSideways(QWidget *window)
{
    for (QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        if (bar->orientation() != Qt::Horizontal || !bar->isVisible() || bar->maximum() <= bar->minimum())
            continue;
        // Qt puts a scroll area's bar inside a small container widget, so the area itself is two
        // parents up. A bar without such a parent is reported as "a view".
        QWidget *area = bar->parentWidget() ? bar->parentWidget()->parentWidget() : nullptr;
        if (area && area->property("sidewaysOk").toBool())
            continue;
        g_faults.append(QStringLiteral("%1 scrolls sideways by %2 px")
                            .arg(area ? nameOf(area) : QStringLiteral("a view"))
                            .arg(bar->maximum() - bar->minimum()));
    }
}

/// A list that cannot scroll shows every row whole: a drop-down's list sized
/// a little short hides half its last choice with no scroll bar to reach it.
void checkRowsWhole(QWidget *window)
{
    QList<QAbstractItemView *> views = window->findChildren<QAbstractItemView *>();
    if (auto *own = qobject_cast<QAbstractItemView *>(window))
        views.prepend(own);
    for (QAbstractItemView *view : std::as_const(views)) {
        QAbstractItemModel *model = view->model();
        if (!view->isVisible() || !model || view->verticalScrollBar()->maximum() > 0)
            continue;
        const QRect room = view->viewport()->rect();
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex index = model->index(r, 0, view->rootIndex());
            const QRect row = view->visualRect(index);
            // visualRect() is in viewport coordinates, and empty for a hidden row. In a viewport
            // 100 px high with 30 px rows, the fourth spans 90 to 119 against a bottom of 99: it
            // shows 10 of its 30 px.
            if (row.isValid() && !row.isEmpty() && (row.bottom() > room.bottom() || row.top() < room.top())) {
                g_faults.append(QStringLiteral("%1: row %2 (\"%3\") shows %4 of its %5 px, with nothing to scroll")
                                    .arg(nameOf(view))
                                    .arg(r + 1)
                                    .arg(index.data().toString())
                                    .arg(row.intersected(room).height())
                                    .arg(row.height()));
                break;
            }
        }
    }
}

/// Tab from the focused field (or the window's first stop) all the way round;
/// each stop must be in sight as it is reached.
void walkFocus(QWidget *window)
{
    const QList<QWidget *> found = window->findChildren<QWidget *>();
    bool holds = false;
    for (const QString &name : std::as_const(g_walkClasses)) {
        const QByteArray cls = name.toLatin1();
        if (window->inherits(cls)
            || std::any_of(found.begin(), found.end(), [&](QWidget *w) { return w->inherits(cls); })) {
            // Each name found is noted, not just the first, because walkingFocus asks for all of
            // them. This happens before the walk, so a window with no Tab stop still counts as
            // held and leaves its own fault below.
            holds = true;
            if (!g_walkedClasses.contains(name))
                g_walkedClasses.append(name);
        }
    }
    if (!holds)
        return;
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != window) {
        window->activateWindow();
        start = window->nextInFocusChain();
        // The focus chain is a ring through the window itself, so coming back to the window means
        // that it has no visible, enabled Tab stop.
        while (start && start != window
            && !(start->focusPolicy() & Qt::TabFocus && start->isVisible() && start->isEnabled()))
            start = start->nextInFocusChain();
    }
    if (!start || start == window) {
        g_faults.append(QStringLiteral("%1: nothing to walk").arg(nameOf(window)));
        return;
    }
    // Only stops out of sight are recorded here; other problems the walk reports are left out.
    const TabWalk::Result walked = TabWalk::walk(start, 300);
    for (const QString &p : walked.problems)
        if (p.startsWith(QLatin1String("out of sight")))
            g_faults.append(QStringLiteral("Tab walk of %1: %2").arg(nameOf(window), p));
}

/// A dialog (no `wanted` size) keeps the size it opened at.
QImage settleCheckAndGrab(QWidget *window, int settleMs, QSize wanted)
{
    // Set before the checks, so a grab that ends in faults still counts as one.
    g_grabbed = true;
    applyTheme();
    if (wanted.isValid())
        window->resize(wanted);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    QTest::qWait(settleMs);
    if (wanted.isValid() && window->size() != wanted) {
        // Its minimum size is larger than the room it has: the rest is off the screen.
        g_faults.append(QStringLiteral("%1: needs at least %2 x %3, has %4 x %5")
                            .arg(nameOf(window))
                            .arg(window->width())
                            .arg(window->height())
                            .arg(wanted.width())
                            .arg(wanted.height()));
    }
    if (!wanted.isValid()) {
        const QSize room = dialogRoomOnScreen(window);
        if (window->width() > room.width() || window->height() > room.height())
            g_faults.append(QStringLiteral("%1: opens at %2 x %3, larger than the %4 x %5 it has on the screen")
                                .arg(nameOf(window))
                                .arg(window->width())
                                .arg(window->height())
                                .arg(room.width())
                                .arg(room.height()));
    }
    checkCuts(window, QStringLiteral("window"));
    if (g_markedNames)
        for (const QString &shown : MarkedNames::markedTexts(window))
            g_faults.append(QStringLiteral("names: ") + shown);
    // One filled action per dialog, the scene's own window and any dialog open over it alike.
    QStringList doubles = FilledButtonsCheck::findDoubles(window);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && qobject_cast<QDialog *>(top))
            doubles += FilledButtonsCheck::findDoubles(top);
    doubles.removeDuplicates();
    for (const QString &d : std::as_const(doubles))
        g_faults.append(QStringLiteral("buttons: ") + d);
    for (ToastCard *toast : ToastCard::visibleToasts())
        checkCuts(toast, QStringLiteral("toast"));
    checkSideways(window);
    checkRowsWhole(window);
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == window)
        checkFocusInSight(QStringLiteral("focus"));
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (ToastCard *toast : ToastCard::visibleToasts()) {
        const QPixmap shot = toast->grab();
        // pos() serves as a screen position; less the window's origin it becomes a position in the
        // image. A toast at (900, 60) over a window at (100, 20) is drawn at (800, 40).
        painter.drawPixmap(toast->pos() - origin, shot);
    }
    // This comes after the image is taken: the walk moves the focus and presses buttons, which
    // could change the picture or close the dialog.
    checkKeys(window);
    if (!g_walkClasses.isEmpty())
        walkFocus(window);
    return image;
}

} // namespace

QImage grabDatePicker(QWidget *owner, int settleMs)
{
    DatePickDialog *picker = nullptr;
    // The picker is looked up again on each turn because it may be created only once the event
    // loop runs; it must be a descendant of `owner` to be found.
    waitFor([&] {
        picker = owner->findChild<DatePickDialog *>();
        return picker && picker->isVisible();
    });
    if (!picker)
        return {};
    const QImage image = grabWindow(picker, settleMs);
    picker->reject();
    return image;
}

} // namespace Screenshots
