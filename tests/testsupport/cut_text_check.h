#pragma once

#include <QList>
#include <QString>

class QWidget;

/// Finds the texts that a shown widget tree paints cut: a one-line label
/// wider than its contents (or a label taller than its box), a button's text
/// and icon wider than the button's contents, a drop-down's current text
/// wider than its edit field, a line edit's placeholder wider than its text
/// area, a header section's title wider than its label, an item view's cell
/// text wider than the cell (in the cell's font), a widget that its container
/// cuts off, a scroll area's content larger than it where it cannot scroll
/// (a scroll bar laid over a row of pills), and any text a custom painter
/// reported through `PaintedText`.
///
/// An item view whose delegate paints its texts through `PaintedText` is
/// measured by what the delegate reports as it paints its shown rows; any
/// other by the style's text rectangle for every cell (up to 400 rows).
///
/// Only texts a view declares may be cut: a widget with the property
/// `elideOk` set to true (its whole text in its tooltip), an item view's
/// columns listed in its `elideOkColumns` property whose cells carry the whole
/// text in their tooltip, and painted texts reported with `elideOk`.
namespace CutTextCheck {

struct Cut
{
    /// The widget's object name, or its nearest named ancestor's with the class.
    QString widget;
    /// What was measured: "label", "button", "drop-down", "placeholder",
    /// "header 3", "cell 2,1", "painted", "clipped".
    QString part;
    QString text;
    int needed = 0;
    int available = 0;
};

/// Every text under `root` (itself included) that is painted cut.
QList<Cut> findCuts(QWidget *root);

/// One line per cut, for a test failure or the screenshots tool.
QString describe(const QList<Cut> &cuts);

} // namespace CutTextCheck
