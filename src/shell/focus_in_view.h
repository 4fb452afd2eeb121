#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

/// The field the clerk types in stays on screen. Whenever the keyboard focus
/// moves (Tab, Enter, a new line, a picked suggestion, a dialog that opens on
/// a field), every scrolling form holding the focused widget scrolls just
/// enough to show it whole, with a little room around it; a list of
/// suggestions under a field (`keepWith`) is shown with it while it is open,
/// and again each time it grows. A click moves no form: what was clicked is
/// where the pointer is.
///
/// One rule for the whole application, installed at start-up as the wheel
/// guard is: a form gets it by being in a QScrollArea.
class FocusInView final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusInView)

public:
    /// Installs the rule on the running application once; a program without
    /// widgets gets none.
    static void install();
    static bool isInstalled();

    /// `list` opens under `field` (the suggestions of a search field): while
    /// `field` has the focus, the list is kept in view with it.
    static void keepWith(QWidget *field, QWidget *list);

    /// Scrolls every form holding `widget` (and its open list) so it is in
    /// view, once the layouts are done. Done by the rule itself; for a form
    /// that moves its focused field by other means.
    static void reveal(QWidget *widget);

    /// The room kept between a revealed field and the edge of the form's view.
    static constexpr int margin = 12;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusInView(QObject *parent);
    void _schedule(QWidget *widget);
    void _revealPending();

    QPointer<QWidget> _pending;
    bool _posted = false;
};
