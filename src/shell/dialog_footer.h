#pragma once

#include "busy_button.h"

#include <QWidget>

class QDialog;
class QPushButton;
class WriteSender;

/// The foot of a dialog that saves: a plain "Cancel" that rejects the dialog
/// and one filled main action, at the right. Neither is a default button:
/// Enter in a field belongs to that field (a dialog whose Enter should press
/// the action makes it the default itself).
///
/// Bound to the dialog's sender, it is the dialog's lock while a write is on
/// its way: both buttons disabled, the action spinning in place of its label,
/// the dialog refusing Esc, its close button and a click outside; all as
/// before once the answer is in.
///
/// The action's spinner is named after it: "saveButton" -> "saveSpinner".
class DialogFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogFooter)

public:
    DialogFooter(QDialog *dialog, const QString &actionText, const QString &actionName);
    ~DialogFooter() override;

    QPushButton *cancelButton() const { return _cancel; }
    BusyButton *actionButton() const { return _action; }

    /// Locks the dialog as above while `sender` sends.
    void holdWhileSending(WriteSender *sender);

private:
    QDialog *_dialog = nullptr;
    QPushButton *_cancel = nullptr;
    BusyButton *_action = nullptr;
};
