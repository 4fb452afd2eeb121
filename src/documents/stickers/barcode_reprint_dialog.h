#pragma once

#include "future.h"

#include <optional>

class QWidget;

/// "Reprint Barcodes" for stock already on the shelves, by stock search or by
/// a stored purchase bill. Opens modal over `parent` and returns at once; the
/// result is true after stickers went to the printer (the caller reloads its
/// stock: new codes were stored), false for "Close", none when the dialog was
/// dismissed otherwise (Esc, the window's close button).
Future<std::optional<bool>> showBarcodeReprintDialog(QWidget *parent);
