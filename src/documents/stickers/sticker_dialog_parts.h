#pragma once

#include "future.h"
#include "inventory_service.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

/// What the two sticker dialogs ("Barcode Stickers" and "Reprint Barcodes")
/// have alike: their title row, their action row and the way a sheet goes
/// out to the printer or to a PDF.
namespace StickerDialogParts
{

/// `icon` and the dialog's `title` in bold at 1.3 times the font, as the first row of `root`.
QLabel *addTitleRow(QVBoxLayout *root, QWidget *icon, const QString &title, QWidget *parent);

struct Actions {
    QPushButton *close = nullptr;
    QPushButton *download = nullptr;
    QPushButton *print = nullptr;
};
/// "Close" at the left; "Download PDF" (outlined, with `downloadGlyph`) and
/// the filled print button reading `printText` at the right, as the last row of `root`.
Actions addActions(QVBoxLayout *root, char32_t downloadGlyph, const QString &printText, QWidget *parent);

/// The request of a set of codes as the write sender tells two sends apart:
/// the same codes in the same order are the same write.
QByteArray codesRequest(const QList<BarcodeAssignment> &codes);

/// Runs `output` (the sheet to the printer or to a PDF) and hands `done`
/// what it gave once it is done (a printed sheet once it is drawn), while
/// `dialog` lives; none when it failed, after the refusal's own message or
/// `failure` was shown over `dialog`. An outcome known at once (a PDF saved
/// or a dialog cancelled) is handed before this returns.
void runOutput(QWidget *dialog, const std::function<Future<bool>()> &output, const QString &failure,
    const std::function<void(std::optional<bool>)> &done);

} // namespace StickerDialogParts
