/*
 * Turns bytes into a square grid of QR modules with Zint and draws that grid with QPainter.
 * encodeQr copies the modules out of the library's symbol, which is freed on return, so the matrix
 * stands on its own. A failed encoding gives a null matrix, which paintQr ignores, so a caller can
 * pass the result straight on.
 */
#include "qr_code.h"

#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <memory>

namespace
{

// Lets unique_ptr free the symbol through Zint's own function on each way out of encodeQr, the
// early returns included.
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Zint keeps each row's modules as bits, eight to a byte, lowest bit first.
bool moduleIsSet(const zint_symbol &s, int row, int column)
{
    // Column 10, for example, is bit 2 of byte 1: 10 >> 3 is 1 and 10 & 7 is 2.
    return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

} // namespace

QrMatrix encodeQr(const QByteArray &payload)
{
    if (payload.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = 1; // error correction level L: the densest symbol, read from a screen
    const int rc = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(payload.constData()), static_cast<int>(payload.size()));
    // Codes below ZINT_ERROR are warnings that still leave a symbol. The shape must be square
    // because QrMatrix keeps a single side length.
    if (rc >= ZINT_ERROR || symbol->rows <= 0 || symbol->rows != symbol->width)
        return {};
    const int size = symbol->width;
    QList<bool> modules;
    modules.reserve(size * size);
    // Row by row, the order in which isDark looks a module up (y * size + x).
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            modules.append(moduleIsSet(*symbol, y, x));
    return QrMatrix(size, std::move(modules));
}

void paintQr(QPainter &painter, const QRectF &target, const QrMatrix &matrix, int quietZone)
{
    if (matrix.isNull() || target.isEmpty())
        return;
    const qreal side = std::min(target.width(), target.height());
    const QRectF square(target.center().x() - side / 2, target.center().y() - side / 2, side, side);
    // A 21-module symbol with a quiet zone of 4 takes 29 modules a side; on a square of 290 each
    // module is 10 wide and the symbol starts 40 in. A negative quiet zone counts as 0.
    const int modulesPerSide = matrix.size() + 2 * std::max(0, quietZone);
    const qreal module = side / modulesPerSide;
    const QPointF origin = square.topLeft() + QPointF(module, module) * std::max(0, quietZone);

    // One path of all dark modules, filled without antialiasing seams between neighbours.
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int y = 0; y < matrix.size(); ++y) {
        int x = 0;
        while (x < matrix.size()) {
            if (!matrix.isDark(x, y)) {
                ++x;
                continue;
            }
            // A run of dark modules becomes one rectangle: dark at 2, 3 and 4 gives one that
            // starts at 2 and is three wide.
            const int start = x;
            while (x < matrix.size() && matrix.isDark(x, y))
                ++x;
            dark.addRect(QRectF(origin.x() + start * module, origin.y() + y * module, (x - start) * module, module));
        }
    }

    painter.save();
    painter.setPen(Qt::NoPen);
    // White goes first and covers the quiet zone too; the dark path is then laid over it.
    painter.fillRect(square, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(dark, Qt::black);
    painter.restore();
}
