#pragma once

#include "future.h"

class QDialog;

/// Shows `dialog` in front of its parent's window, which stays blocked, and
/// closes the dialog (which may refuse, as while it saves) when that window is
/// clicked anywhere outside it. A
/// dialog shown with QDialog::open() cannot see such a click: Qt drops input
/// to a window that a modal dialog blocks. Without a parent it is opened as
/// usual.
void openClosingOnClickOutside(QDialog *dialog);

/// Opens `dialog` as above; the answer is true once it was accepted, false
/// when it closed any other way.
Future<bool> openForAcceptance(QDialog *dialog);
