#pragma once

#include "future.h"
#include "sticker_label.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <stdexcept>

class PagedDocument;
class QPagedPaintDevice;
class QWidget;

/// A sheet was not made because one label's code would not scan when printed
/// (too long for the sticker's width, or characters a Code 128 bar code cannot
/// carry). `what()` is the user-facing message and names the medicine.
class StickerRefused : public std::runtime_error
{
public:
    explicit StickerRefused(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

/// Why `label` cannot be printed as a sticker that scans, naming the medicine;
/// none when it can. Every printed code keeps a quiet zone of 10 modules on
/// each side and bars at least 0.46 pt wide, which a 300-dpi print reads.
std::optional<QString> stickerRefusal(const StickerLabel &label);

/// Draws the A4 sheets of 6 × 14 stickers, one per label, in list order.
/// Throws StickerRefused before drawing anything when a label cannot print;
/// gives an error text when the device cannot be painted on.
std::optional<QString> buildStickerDoc(QPagedPaintDevice &device, const QList<StickerLabel> &labels);

/// One sticker: the bordered cell at `cell` (points) with the name, the bars,
/// the batch line and the code. The label must have passed `stickerRefusal`.
void stickerCell(PagedDocument &doc, const QRectF &cell, const StickerLabel &label);

/// The PDF of the sheets. Throws std::invalid_argument ("labels": "At least
/// one sticker is required") for an empty list, StickerRefused for a label
/// that cannot print, std::runtime_error when the PDF cannot be made.
QByteArray buildStickerPdfBytes(const QList<StickerLabel> &labels);

/// Sends the sheets to the system print dialog as the job "Medicine Stickers";
/// they are drawn after the dialog, on a pooled thread. The outcome comes once
/// they are drawn: true only when the sheet went to the printer, false for an
/// empty list or a cancelled dialog; a sheet that could not be drawn fails
/// with why. A label that cannot print is refused before the dialog opens,
/// thrown as for `buildStickerPdfBytes`; a caller shows
/// `StickerRefused::message()` as it stands and its own general message for
/// anything else.
Future<bool> printStickers(QWidget *parent, const QList<StickerLabel> &labels);

/// Saves the sheets as a PDF where the user picks (suggested name
/// `stickerPdfFileName()`, built before the save dialog opens). True when a
/// file was written; an empty list or a cancelled dialog give false. Failures
/// are thrown as for `printStickers`, a failed write as std::runtime_error.
bool downloadStickersPdf(QWidget *parent, const QList<StickerLabel> &labels);

/// "medicine_barcodes_20250131_140509.pdf" from the platform clock's local time.
QString stickerPdfFileName();
