#pragma once

#include "screenshot_registry.h"

/// A scene that opens the dialog class `dialogClass` with the longest texts
/// its lists take (names, notes, ten-digit amounts). Every dialog of the
/// product that holds a list has one: test_cut_text_check finds those dialogs
/// in the sources and the scenes declared with this macro, and the scene
/// fails if it never showed a dialog of that class. The dialog is walked by
/// Tab too, as a focus-walk scene's windows are.
///
///   VELORA_LONG_LINES_SCENE("inventory_return_dialog_long_lines", ReturnDialog, returnDialogLong);
#define VELORA_LONG_LINES_SCENE(name, dialogClass, fn)                                                                 \
    VELORA_SCREENSHOT_SCENE(name, [] { return Screenshots::showingDialog(#dialogClass, fn); })

namespace Screenshots
{

/// Runs `render`; a null image (the scene fails) when no dialog inheriting
/// `className` was shown meanwhile.
QImage showingDialog(const char *className, const std::function<QImage()> &render);

} // namespace Screenshots
