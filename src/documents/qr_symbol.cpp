/*
 * Turns bytes into a QR symbol through Zint's in-memory vector output and draws it with QPainter.
 * `encode` divides each rectangle by the vector's overall size, so the result no longer depends on
 * Zint's scale, and `paint` multiplies the fractions back onto the target square.
 */
#include "qr_symbol.h"

#include <QPainter>

#include <zint.h>

#include <memory>

std::optional<QrSymbol> QrSymbol::encode(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = 1; // level L
    symbol->option_2 = 0; // smallest version that holds the data
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    // Zint codes below ZINT_ERROR are warnings and still leave a usable symbol. The sizes are
    // checked because they are divisors below.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return std::nullopt;

    QrSymbol qr;
    qr._modules = symbol->width;
    const double w = symbol->vector->width;
    const double h = symbol->vector->height;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7) // a coloured or white rectangle is no module
            continue;
        // In a vector 42 wide, a rectangle at x 4 and 2 wide becomes x 0.095 and width 0.048.
        qr._dark.append(QRectF(r->x / w, r->y / h, r->width / w, r->height / h));
    }
    return qr;
}

void QrSymbol::paint(QPainter &painter, const QRectF &square) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // One path, so neighbouring modules join without hairline seams.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF &r : _dark)
        path.addRect(QRectF(square.x() + r.x() * square.width(), square.y() + r.y() * square.height(),
                            r.width() * square.width(), r.height() * square.height()));
    painter.drawPath(path);
    painter.restore();
}
