#include "sticker_sheet.h"

#include "app_theme_documents.h"
#include "clean_text.h"

#include "code128.h"
#include "paged_document.h"
#include "pdf_bytes.h"

#include "clock.h"
#include "document_printer.h"
#include "file_dialogs.h"
#include "platform.h"
#include "write_file.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kColumns = 6;
constexpr int kRows = 14;
constexpr int kPerPage = kColumns * kRows;
constexpr double kMargin = 10;
const double kGap = Paged::mm(2.5);
const QSizeF kPage = QPageSize(QPageSize::A4).size(QPageSize::Point);
const double kCellWidth = (kPage.width() - 2 * kMargin - (kColumns - 1) * kGap) / kColumns;
const double kCellHeight = (kPage.height() - 2 * kMargin - (kRows - 1) * kGap) / kRows;

constexpr double kInset = 2; // each side: the content is the cell's width less 4 pt
constexpr double kBarcodeHeight = 36;
constexpr double kCodeTextSize = kBarcodeHeight / 5;
constexpr double kNameSize = 7.5;
constexpr double kSmallSize = 5;
/// The batch line steps down to this size before its number gives way.
constexpr double kSmallestBatchSize = 4;
constexpr double kSpace = 1;
constexpr double kCodeGap = 3;

using namespace DocumentColors::StickerSheet;

double contentWidth()
{
    return kCellWidth - 2 * kInset;
}

Paged::TextStyle sansStyle(double size, bool bold, const QColor &color)
{
    Paged::TextStyle s = Paged::TextStyle::sized(size, color, bold);
    s.wrap = false;
    return s;
}

/// One line at `rect`, cut off (not elided) at its width, aligned as asked.
void drawClippedLine(PagedDocument &doc, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, Qt::Alignment alignment)
{
    if (text.isEmpty() || rect.width() <= 0)
        return;
    QPainter &p = doc.painter();
    // A line wider than its place keeps its start and loses its end.
    if (QFontMetricsF(font, p.device()).horizontalAdvance(text) > rect.width())
        alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    p.save();
    p.setClipRect(rect);
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, static_cast<int>(alignment | Qt::TextSingleLine), text);
    p.restore();
}

double lineHeight(PagedDocument &doc, const QFont &font)
{
    return QFontMetricsF(font, doc.painter().device()).height();
}

QFont monoFont(PagedDocument &doc, double size)
{
    Paged::TextStyle s;
    // Courier's metrics, built in like the sticker's other face.
    s.family = QStringLiteral("Liberation Mono");
    s.size = size;
    QFont f = doc.font(s);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

void checkPrintable(const QList<StickerLabel> &labels)
{
    for (const StickerLabel &label : labels)
        if (const auto why = stickerRefusal(label))
            throw StickerRefused(*why);
}

} // namespace

StickerRefused::StickerRefused(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

std::optional<QString> stickerRefusal(const StickerLabel &label)
{
    const QString name
        = QStringLiteral("\u201c") + CleanText::shown(label.itemName()).trimmed() + QStringLiteral("\u201d");
    const QString code = label.barcode();
    if (code.trimmed().isEmpty())
        return name + QStringLiteral(" has no sticker code to print");
    const auto symbol = Code128::encode(code);
    if (!symbol)
        return name + QStringLiteral(" has a code with characters a bar code cannot carry: ") + code;
    if (!symbol->fits(contentWidth()))
        return name + QStringLiteral(" has a code too long to print so that it scans: ") + code;
    return std::nullopt;
}

void stickerCell(PagedDocument &doc, const QRectF &cell, const StickerLabel &label)
{
    Paged::BoxStyle border = Paged::BoxStyle::outlined(kBorder, 0.8);
    border.radius = 3;
    doc.drawBox(cell, border);

    const QFont nameFont = doc.font(sansStyle(kNameSize, true, kInk));
    const QFont batchFont = doc.font(sansStyle(kSmallSize, false, kGrey));
    const QFont codeFont = doc.font(sansStyle(kSmallSize, true, kInk));
    const double nameHeight = lineHeight(doc, nameFont);
    const double bottomHeight = std::max(lineHeight(doc, batchFont), lineHeight(doc, codeFont));
    const double total = nameHeight + kSpace + kBarcodeHeight + kSpace + bottomHeight;

    const double left = cell.left() + kInset;
    const double width = contentWidth();
    double y = cell.top() + (cell.height() - total) / 2;

    // A long name is shortened inside the border, never cut by it.
    const QString name = QFontMetricsF(nameFont, doc.painter().device())
                             .elidedText(CleanText::shown(label.itemName()), Qt::ElideRight, width);
    drawClippedLine(doc, QRectF(left, y, width, nameHeight), name, nameFont, kInk, Qt::AlignHCenter);
    y += nameHeight + kSpace;

    const QString code = label.barcode();
    const double barsHeight = kBarcodeHeight - kCodeTextSize;
    if (const auto symbol = Code128::encode(code))
        symbol->paint(doc.painter(), QRectF(left, y, width, barsHeight));
    // The human-readable line shrinks only when a long code would not fit at its size.
    QFont mono = monoFont(doc, kCodeTextSize);
    const double monoWidth = QFontMetricsF(mono, doc.painter().device()).horizontalAdvance(code);
    if (monoWidth > width && monoWidth > 0)
        mono = monoFont(doc, kCodeTextSize * width / monoWidth);
    drawClippedLine(doc, QRectF(left, y + barsHeight, width, kCodeTextSize), code, mono, Qt::black,
        Qt::AlignHCenter | Qt::AlignVCenter);
    y += kBarcodeHeight + kSpace;

    const double codeWidth = code.isEmpty() ? 0 : doc.textWidth(code, sansStyle(kSmallSize, true, kInk));
    const double gap = (!label.batchLine().isEmpty() && !code.isEmpty()) ? kCodeGap : 0;
    const QRectF bottom(left, y, width, bottomHeight);
    // The clerk matches the batch on each sticker, so its number stays whole
    // for as long as anything can give way: first the line's size steps
    // down beside the code, then the line takes the whole width (the code
    // reads on its own line under the bars), and only then is the batch
    // number shortened. A cut expiry reads as another date (08/20 for
    // 08/2028), so the expiry never gives way.
    const QString full = label.batchLine();
    QFont batchShownFont = batchFont;
    QString batch;
    bool besideCode = true;
    auto fitsAt = [&](double size, double room) {
        QFont f = batchFont;
        f.setPointSizeF(batchFont.pointSizeF() * size / kSmallSize);
        if (QFontMetricsF(f, doc.painter().device()).horizontalAdvance(full) > room)
            return false;
        batchShownFont = f;
        batch = full;
        return true;
    };
    const double besideRoom = std::max(0.0, width - codeWidth - gap);
    bool fitted = false;
    for (double size = kSmallSize; !fitted && size >= kSmallestBatchSize - 0.01; size -= 0.5)
        fitted = fitsAt(size, besideRoom);
    for (double size = kSmallSize; !fitted && size >= kSmallestBatchSize - 0.01; size -= 0.5) {
        fitted = fitsAt(size, width);
        besideCode = !fitted;
    }
    if (!fitted) {
        besideCode = false;
        batchShownFont = batchFont;
        batchShownFont.setPointSizeF(batchFont.pointSizeF() * kSmallestBatchSize / kSmallSize);
        const QFontMetricsF metrics(batchShownFont, doc.painter().device());
        batch = label.batchLine([&metrics, width](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
    }
    const double batchRoom = besideCode ? besideRoom : width;
    drawClippedLine(
        doc, QRectF(left, y, batchRoom, bottomHeight), batch, batchShownFont, kGrey, Qt::AlignLeft | Qt::AlignBottom);
    if (besideCode)
        drawClippedLine(doc, QRectF(bottom.right() - codeWidth, y, codeWidth + 0.5, bottomHeight), code, codeFont, kInk,
            Qt::AlignRight | Qt::AlignBottom);
}

std::optional<QString> buildStickerDoc(QPagedPaintDevice &device, const QList<StickerLabel> &labels)
{
    checkPrintable(labels);
    PagedDocument::Setup setup;
    setup.margins = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    // Helvetica's metrics, built into the application, so every machine lays the sticker out alike.
    setup.fontFamily = QStringLiteral("Liberation Sans");
    return PagedDocument::render(device, setup, [&labels](PagedDocument &doc) {
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const int onPage = static_cast<int>(i % kPerPage);
            if (i > 0 && onPage == 0)
                doc.newPage();
            const int row = onPage / kColumns;
            const int column = onPage % kColumns;
            const QRectF cell(
                kMargin + column * (kCellWidth + kGap), kMargin + row * (kCellHeight + kGap), kCellWidth, kCellHeight);
            stickerCell(doc, cell, labels.at(i));
        }
    });
}

QByteArray buildStickerPdfBytes(const QList<StickerLabel> &labels)
{
    if (labels.isEmpty())
        throw std::invalid_argument("labels: At least one sticker is required");
    QString error;
    const auto bytes = pdfBytes([&labels](QPdfWriter &writer) { return buildStickerDoc(writer, labels); }, &error);
    if (!bytes)
        throw std::runtime_error(error.toStdString());
    if (bytes->isEmpty())
        throw std::runtime_error("The sticker PDF came out empty");
    return *bytes;
}

Future<bool> printStickers(QWidget *parent, const QList<StickerLabel> &labels)
{
    if (labels.isEmpty())
        return Future<bool>::resolved(false);
    // Refused before the print dialog opens: nothing unscannable reaches the printer.
    checkPrintable(labels);
    return Platform::documentPrinter()
        .print(parent, QStringLiteral("Medicine Stickers"),
            [labels](QPagedPaintDevice &device) { return buildStickerDoc(device, labels); })
        .map([](DocumentPrinter::Outcome outcome) { return outcome == DocumentPrinter::Outcome::Printed; });
}

bool downloadStickersPdf(QWidget *parent, const QList<StickerLabel> &labels)
{
    if (labels.isEmpty())
        return false;
    const QString name = stickerPdfFileName();
    const QByteArray bytes = buildStickerPdfBytes(labels);
    const auto path = Platform::fileDialogs().saveFile(parent, QStringLiteral("Save sticker PDF"), name, QString());
    if (!path || path->isEmpty())
        return false;
    const Future<Done> written = writeFile(*path, bytes);
    // writeFile has finished before it returns; only its outcome is read here.
    if (written.isFailed())
        throw std::runtime_error(written.error().message.toStdString());
    return true;
}

QString stickerPdfFileName()
{
    return QStringLiteral("medicine_barcodes_") + Platform::clock().now().toString(QStringLiteral("yyyyMMdd_HHmmss"))
        + QStringLiteral(".pdf");
}
