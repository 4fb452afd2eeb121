#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

/// OK and Cancel for a dialog that asks for a choice (a day, a time, a range):
/// OK is the one filled action and the default button, so Enter takes the
/// choice whatever order the platform puts the two in; Cancel is plain. They
/// accept and reject `dialog`.
QDialogButtonBox *okCancelButtons(QDialog *dialog);

/// Gives `button`, the answer that changes nothing (Cancel, No, Close), the
/// one plain look every question and dialog shows it in, beside the one
/// filled action. Safe after the button was polished.
void setPlainCancel(QPushButton *button);
