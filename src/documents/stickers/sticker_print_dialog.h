#pragma once

#include "sticker_label.h"

#include <QList>

class QWidget;

/// After a purchase bill is saved: gives every label its code, stores the
/// codes on the backend, then lets the clerk set the stickers per medicine and
/// print or save the sheet. An empty list opens nothing. Returns at once; the
/// dialog is modal over `parent` and works alone from then on.
void showStickerPrintDialog(QWidget *parent, const QList<StickerLabel> &labels);
