#pragma once

#include <QObject>

/// Drop-downs and number fields change with the mouse wheel only while they
/// have the keyboard focus. A form that scrolls, or shrinks under the
/// pointer, must never change a booking's status or a quantity because the
/// wheel turned over a field the clerk did not pick: such a wheel scrolls
/// what holds the field instead.
///
/// One guard for the whole application, installed on it at start-up (every
/// program that links the shell, the tests included, gets it).
class WheelGuard final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WheelGuard)

public:
    /// Installs the guard on the running application once; a program
    /// without widgets gets none.
    static void install();
    static bool isInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent);
};
