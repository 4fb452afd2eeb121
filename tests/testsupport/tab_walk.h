#pragma once

#include <QString>
#include <QStringList>

class QWidget;

/// Walks a window's Tab chain by keys, as a clerk does, and names what would
/// trip one up: a stop without a name, a chain that loops without coming
/// back to where it began or that leaves the window, a control on screen
/// that Tab never reaches, and a Shift+Tab that does not walk the same chain
/// back. An exclusive group of buttons (AM and PM) is one stop, its checked
/// button, as Qt's arrows move within it. Every dialog's test runs it on its
/// real widgets, shown.
namespace TabWalk
{

struct Result {
    /// The object names of the stops after `start`, in Tab order, `start`'s own last when the chain closes.
    QStringList order;
    QStringList problems;

    bool ok() const { return problems.isEmpty(); }
    /// The order and the problems, for a failed check's message.
    QString report() const;
};

/// Presses Tab from `start` (given the focus first) until the focus comes
/// back to it, at most `limit` times, then Shift+Tab as many times.
Result walk(QWidget *start, int limit = 80);

} // namespace TabWalk
