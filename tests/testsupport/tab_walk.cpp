/*
 * Sends real key events through a shown window and turns what the focus does into lines of text,
 * where an empty list means all is well. Widgets are mapped to the control that owns them before
 * they are compared, so an inner line edit never counts as a stop of its own. The whole-window
 * entry picks a start, walks the chain from it, checking sight at each stop, and hands the stops
 * found to the Enter check. The steps share the application's focus: the walk activates the window
 * first, and the later steps need it to stay active.
 */
#include "tab_walk.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace TabWalk
{

namespace
{

/// The control a focused widget stands for: an editable drop-down's or a
/// spin box's own line edit is that control.
QWidget *owner(QWidget *w)
{
    // The climb starts at the parent and ends at the first window, so a widget in a drop-down's
    // separate popup window is not taken for the drop-down. Null comes back as null.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
        if (p->isWindow())
            break;
    }
    return w;
}

QString nameOf(QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    QWidget *o = owner(w);
    return o->objectName().isEmpty()
        ? QStringLiteral("<unnamed %1>").arg(QString::fromLatin1(o->metaObject()->className()))
        : o->objectName();
}

/// The next control Tab (or Shift+Tab) reaches from `at`: a date field
/// takes Tab through its day, month and year first, as Qt's fields do.
QWidget *pressOn(QWidget *at, Qt::Key key)
{
    QWidget *next = at;
    // The first round's test is true for any non-null `at`, so at least one key is sent. The cap
    // of six ends the loop where the focus cannot leave the control: a window with one stop gets
    // the same control back, which the walk reads as a closed chain.
    for (int i = 0; i < 6 && next && owner(next) == owner(at); ++i) {
        QTest::keyClick(next, key);
        next = QApplication::focusWidget();
    }
    return next;
}

/// A control on screen that a clerk should reach by Tab.
bool tabbable(QWidget *w, QWidget *window)
{
    if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    // A widget with a focus proxy hands its focus on, and an inner editor is counted through its
    // owner, so expecting either as a stop would report it falsely.
    if (w->focusProxy() || qobject_cast<QScrollBar *>(w) || owner(w) != w)
        return false;
    // An exclusive group of buttons is one stop, its checked button; the arrows move within it.
    if (auto *b = qobject_cast<QAbstractButton *>(w);
        b && !b->isChecked() && ((b->group() && b->group()->exclusive()) || b->autoExclusive()))
        return false;
    // Inside a widget that keeps its own focus (a viewport's items) the item view is the stop.
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (p->focusProxy() == w)
            return false;
    }
    return true;
}

/// Whether `part` (a span of `inner` in the same coordinates) lies inside
/// `outer`, or fills it where it is longer.
bool spanInSight(int partFrom, int partTo, int outerFrom, int outerTo)
{
    // With an outer span of 0..299, a part at -50..400 is longer and covers it, so it passes; one
    // at 10..400 leaves 0..9 uncovered and fails. Both ends are inclusive, as QRect's right() and
    // bottom() are.
    if (partTo - partFrom > outerTo - outerFrom)
        return partFrom <= outerFrom && partTo >= outerTo;
    return partFrom >= outerFrom && partTo <= outerTo;
}

bool rectInSight(const QRect &part, const QRect &outer)
{
    // Each axis is judged alone: a control may fill the width and merely fit the height.
    return spanInSight(part.left(), part.right(), outer.left(), outer.right())
        && spanInSight(part.top(), part.bottom(), outer.top(), outer.bottom());
}

} // namespace

QString outOfSight(QWidget *focused)
{
    if (!focused)
        return QStringLiteral("nothing has the focus");
    // What the move set going (a form scrolling to the field) runs first.
    QCoreApplication::sendPostedEvents();
    QWidget *w = owner(focused);
    QWidget *window = w->window();
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!rectInSight(inWindow, window->rect()))
        return QStringLiteral("%1 at %2,%3 %4x%5 lies outside its %6x%7 window")
            .arg(nameOf(focused))
            .arg(inWindow.x())
            .arg(inWindow.y())
            .arg(inWindow.width())
            .arg(inWindow.height())
            .arg(window->width())
            .arg(window->height());
    for (QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(up);
        // A widget inside the area but outside its viewport does not scroll with the content, so
        // this view cannot hide it.
        if (!area || !area->viewport()->isAncestorOf(w))
            continue;
        // Mapping to the viewport already includes the scroll offset. In a view 200 high, a field
        // 30 high at y=190 spans 190..219, past the last row 199, and is reported.
        const QRect inView(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (!rectInSight(inView, area->viewport()->rect()))
            return QStringLiteral("%1 at y=%2..%3 lies outside the view of %4 (0..%5)")
                .arg(nameOf(focused))
                .arg(inView.top())
                .arg(inView.bottom())
                .arg(area->objectName().isEmpty() ? QString::fromLatin1(area->metaObject()->className())
                                                  : area->objectName())
                .arg(area->viewport()->height() - 1);
    }
    return {};
}

QString Result::report() const
{
    return QStringLiteral("Tab order: ") + order.join(QStringLiteral(" → ")) + QLatin1Char('\n') + problems.join(u'\n');
}

Result walk(QWidget *start, int limit)
{
    Result r;
    QWidget *window = start->window();
    // QApplication::focusWidget() answers only for the active window, so this must come before the
    // focus is set and read.
    QApplication::setActiveWindow(window);
    start->setFocus(Qt::TabFocusReason);
    QWidget *first = QApplication::focusWidget();
    // Owners are compared because an editable drop-down passes the focus to its line edit.
    if (!first || owner(first) != owner(start)) {
        r.problems << QStringLiteral("%1 does not take the focus").arg(nameOf(start));
        return r;
    }
    // Holds owners, without the first stop, to spot repeats; `r.stops` includes the first and
    // guards against widgets deleted later.
    QList<QWidget *> stops;
    r.stops << owner(first);
    QWidget *at = first;
    bool closed = false;
    for (int i = 0; i < limit; ++i) {
        QWidget *next = pressOn(at, Qt::Key_Tab);
        if (!next || next->window() != window) {
            r.problems << QStringLiteral("Tab from %1 leaves the window").arg(nameOf(at));
            break;
        }
        r.order << nameOf(next);
        if (const QString hidden = outOfSight(next); !hidden.isEmpty())
            r.problems << QStringLiteral("out of sight: ") + hidden;
        // Tested after the name is added to `order`, so a closed chain ends with the first stop's
        // name.
        if (owner(next) == owner(first)) {
            closed = true;
            break;
        }
        // A chain A, B, C, B never returns to A; without this check it would run on to `limit`.
        if (stops.contains(owner(next))) {
            r.problems
                << QStringLiteral("Tab loops back to %1 before it comes back to %2").arg(nameOf(next), nameOf(first));
            break;
        }
        if (owner(next)->objectName().isEmpty())
            r.problems << QStringLiteral("a Tab stop without a name after %1").arg(nameOf(at));
        stops << owner(next);
        r.stops << owner(next);
        at = next;
    }
    if (!closed && r.problems.isEmpty())
        r.problems << QStringLiteral("Tab did not come back to %1 within %2 presses").arg(nameOf(first)).arg(limit);

    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // The first stop is compared separately because `stops` lacks it. This also runs after a
        // walk that broke off, so the controls beyond the break are listed too.
        if (tabbable(w, window) && w != owner(first) && !stops.contains(w))
            r.problems << QStringLiteral("Tab never reaches %1").arg(nameOf(w));
    }

    if (closed) {
        // Shift+Tab walks the same chain back.
        QStringList back;
        // The closing Tab left the focus on the first stop, so as many steps back as `order` has
        // entries should end there again.
        at = QApplication::focusWidget();
        for (qsizetype i = 0; i < r.order.size() && at; ++i) {
            at = pressOn(at, Qt::Key_Backtab);
            back.prepend(nameOf(at));
        }
        // For stops A, B, C, `order` is B, C, A; adding A in front and dropping the last gives A,
        // B, C. Going back visits C, B, A, and prepending each gives the same list.
        QStringList expected = r.order;
        expected.prepend(nameOf(first));
        expected.removeLast();
        if (back != expected)
            r.problems << QStringLiteral("Shift+Tab walks back another way: ") + back.join(QStringLiteral(" → "));
    }
    return r;
}

QStringList enterProblems(const QList<QPointer<QWidget>> &stops)
{
    QStringList problems;
    for (const QPointer<QWidget> &stop : stops) {
        // A stop deleted since the walk is null here and is skipped by the cast.
        auto *button = qobject_cast<QAbstractButton *>(stop.data());
        if (!button || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button) || !button->isVisible()
            || !button->isEnabled())
            continue;
        // One choice of a group (AM or PM) is a field: Enter there is the dialog's.
        if (button->isCheckable() && (button->autoExclusive() || (button->group() && button->group()->exclusive())))
            continue;
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            continue;
        // The popup mode is asked too, since a tool button can build its popup from added actions
        // while menu() is null.
        if (auto *tool = qobject_cast<QToolButton *>(button);
            tool && (tool->menu() || tool->popupMode() == QToolButton::InstantPopup))
            continue;
        button->setFocus(Qt::TabFocusReason);
        if (!button->hasFocus())
            continue;
        int pressed = 0;
        const QMetaObject::Connection seen
            = QObject::connect(button, &QAbstractButton::pressed, [&pressed] { ++pressed; });
        QTest::keyPress(button, Qt::Key_Return);
        // The lambda holds a reference to the local counter, so it must be cut off before this
        // round ends.
        QObject::disconnect(seen);
        // A full click on the key press also emits pressed once but leaves the button up, so
        // isDown() tells the two apart.
        if (pressed != 1 || !button->isDown())
            problems << QStringLiteral("Enter does not press %1").arg(nameOf(button));
        // Let go without a click: the release finds the button up.
        button->setDown(false);
        QTest::keyRelease(button, Qt::Key_Return);
    }
    return problems;
}

Result walkWindow(QWidget *window, int limit)
{
    QPointer<QWidget> before = window->focusWidget();
    QWidget *start = before;
    if (!start || !start->isVisible()) {
        start = nullptr;
        // The focus chain is a ring, so coming back to the window means no stop was found.
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (tabbable(w, window)) {
                start = w;
                break;
            }
        }
    }
    // A window without any stop gives an empty result, which counts as ok().
    if (!start) {
        Result none;
        return none;
    }
    Result r = walk(start, limit);
    // Runs after the walk because it needs both its stops and the window it made active.
    r.problems += enterProblems(r.stops);
    if (before)
        before->setFocus(Qt::OtherFocusReason);
    return r;
}

} // namespace TabWalk
