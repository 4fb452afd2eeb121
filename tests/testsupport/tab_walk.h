#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

/// Walks a window's Tab chain by keys, as a clerk does, and names what would
/// trip one up: a stop without a name, a chain that loops without coming
/// back to where it began or that leaves the window, a control on screen
/// that Tab never reaches, and a Shift+Tab that does not walk the same chain
/// back. An exclusive group of buttons (AM and PM) is one stop, its checked
/// button, as Qt's arrows move within it. Every stop must be in sight when
/// Tab reaches it: inside the window and inside the view of every scrolling
/// form that holds it. Every dialog's test runs it on its real widgets, shown.
namespace TabWalk
{

struct Result {
    /// The object names of the stops after `start`, in Tab order, `start`'s own last when the chain closes.
    QStringList order;
    QStringList problems;
    /// The stops themselves, in the same order (`start`'s own first).
    QList<QPointer<QWidget>> stops;

    bool ok() const { return problems.isEmpty(); }
    /// The order and the problems, for a failed check's message.
    QString report() const;
};

/// Presses Tab from `start` (given the focus first) until the focus comes
/// back to it, at most `limit` times, then Shift+Tab as many times.
Result walk(QWidget *start, int limit = 80);

/// Enter on each button of `stops` (a walk's) pushes it down as Space does,
/// its release then clicking it: the press half only, so nothing is done.
/// A button that opens a menu on its press, and one choice of an exclusive
/// group (a field, whose Enter is the dialog's), are left out. Names each button
/// Enter does not reach.
QStringList enterProblems(const QList<QPointer<QWidget>> &stops);

/// A whole window as a clerk meets it: its Tab chain walked from where the
/// focus stands (else its first stop), then Enter on each button of it.
/// The focus is put back where it was.
Result walkWindow(QWidget *window, int limit = 80);

/// Empty when `focused` is in sight once what the focus move set going has
/// run: inside its window and, where a scrolling form holds it, inside the
/// form's view (the view's whole height when it is taller). Else what hides it.
QString outOfSight(QWidget *focused);

} // namespace TabWalk
