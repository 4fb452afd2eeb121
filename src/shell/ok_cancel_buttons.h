#pragma once

class QDialog;
class QDialogButtonBox;

/// OK and Cancel for a dialog that asks for a choice (a day, a time, a range):
/// OK is the one filled action and the default button, so Enter takes the
/// choice whatever order the platform puts the two in; Cancel is plain. They
/// accept and reject `dialog`.
QDialogButtonBox *okCancelButtons(QDialog *dialog);
