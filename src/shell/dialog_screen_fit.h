#pragma once

#include <QSize>

class QWidget;

/// The one way a dialog takes its opening size: the size it asked for (or its
/// own size hint where that is larger, so nothing opens cut), never larger
/// than the free area of the screen it opens on, less room for the window's
/// frame and title (the dialog then centres itself on its parent within that
/// screen, as it always does). A dialog whose content
/// may not fit holds it in a scroll area or in two columns; this only keeps
/// the window on the screen.
///
///   asked 800 x 900 on a 1366 x 768 screen -> 800 x 720
void fitDialogToScreen(QWidget *dialog);

/// Fits every dialog of the application as it is shown.
void installDialogScreenFit();

/// The largest client area a dialog may take on the screen of `widget`.
QSize dialogRoomOnScreen(const QWidget *widget);
