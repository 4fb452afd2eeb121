#pragma once

#include "future.h"

#include <QString>

class QWidget;

namespace DoctorsUi
{

/// A modal question with "Cancel" and a red confirming button. Resolves true
/// only when the confirming button was pressed; Cancel, Esc and closing the
/// window resolve false. Cancel is the default, so a stray Enter deletes
/// nothing. Returns at once.
///   askDestructive(panel, "Delete Slots", "Delete 2 slot(s)?", "Delete")
Future<bool> askDestructive(QWidget *parent, const QString &title, const QString &text, const QString &confirmLabel);

} // namespace DoctorsUi
