#pragma once

#include "future.h"

#include <QString>

class QWidget;

/// A modal question with "Cancel" and one confirming button. Resolves true
/// only when the confirming button was pressed; Cancel, Esc and closing the
/// window resolve false. Returns at once.
///   askConfirmation(view, "Start new bill?", "Clear the current entries…", "Clear")
Future<bool> askConfirmation(QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel);
