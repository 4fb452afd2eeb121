#pragma once

#include "future.h"

#include <QString>

class QWidget;

/// How the confirming button reads: plainly, or in red beside a warning for
/// what cannot be taken back.
enum class ConfirmLook { plain, destructive };

/// A modal question with "Cancel" and one confirming button. Resolves true
/// only when the confirming button was pressed; Cancel, Esc and closing the
/// window resolve false. Cancel is the default, so a stray Enter changes
/// nothing. Returns at once.
///   askConfirmation(view, "Start new bill?", "Clear the current entries…", "Clear")
///   askConfirmation(panel, "Delete Slots", "Delete 2 slot(s)?", "Delete", ConfirmLook::destructive)
/// `cancelLabel` names the answer that changes nothing where "Cancel" would
/// not read as the answer to the question ("No" to "Sell it anyway?").
/// `parent` is the view that asks: the question sits on its window, counted
/// as open over the view, and closes unconfirmed when the view goes.
Future<bool> askConfirmation(QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel,
    ConfirmLook look = ConfirmLook::plain, const QString &cancelLabel = QString());
