#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

/// The keys a clerk working by keyboard alone relies on in every window:
/// - Enter on a focused button presses it, as Space does (down on the
///   press, the click on the release), in a dialog or a panel alike; Enter
///   in a field (a check box and one choice of a group, AM or PM, are
///   fields) still goes to the field and to the dialog's default button.
/// - Enter on a list's row picks the row and goes no further: not on to the
///   dialog's default button as well.
/// - A key with Alt (and without Ctrl, which AltGr brings on some systems)
///   that no shortcut took never reaches a text field as a character: Alt+2
///   pressed a moment before a section's shortcut could see it would
///   otherwise turn a quantity of 1 into 12.
/// - Tab leaves every table and list: the arrows walk the cells, Tab goes on
///   to the next control.
///
/// One guard for the whole application, installed at start-up as the wheel
/// guard is.
class KeyboardGuard final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardGuard)

public:
    /// Installs the guard on the running application once; a program
    /// without widgets gets none.
    static void install();
    static bool isInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardGuard(QObject *parent);

    /// The button Enter pushed down, which its release clicks.
    QPointer<QAbstractButton> _down;
    /// Pushes `button` down for the Enter `key`, as Space would.
    void press(QAbstractButton *button, const QKeyEvent *key);

    /// The Enter a list or a button let on, on its way up to their parents.
    const QEvent *_passedUp = nullptr;
    QPointer<QWidget> _keyFrom;
};
