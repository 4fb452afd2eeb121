/*
 * Turns a text into the dark and light modules of a Code 128 symbol through the Zint library, and
 * draws them with QPainter. encode() checks the text, lets Zint lay out the symbol and copies its
 * first row into a list of bools, so nothing of Zint's outlives the call. paint() scales that list
 * to the rectangle it is given.
 */
#include "code128.h"

#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <memory>

namespace
{

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// True for an empty text as well, so encode() tests for that itself.
bool printableAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

std::optional<Code128> Code128::encode(const QString &text)
{
    if (text.isEmpty() || !printableAscii(text))
        return std::nullopt;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    const QByteArray bytes = text.toLatin1();
    const int rc = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<int>(bytes.size()));
    // Results below ZINT_ERROR are warnings, and the symbol is still usable then.
    if (rc >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1)
        return std::nullopt;
    QList<bool> modules;
    modules.reserve(symbol->width);
    // Zint keeps a row's modules as bits, eight to a byte, lowest bit first.
    for (int x = 0; x < symbol->width; ++x)
        modules.append((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1);
    return Code128(std::move(modules));
}

void Code128::paint(QPainter &painter, const QRectF &target) const
{
    if (target.isEmpty() || _modules.isEmpty())
        return;
    const double module = moduleWidth(target.width());
    // With 90 modules and a target 220 wide, a module is 220 / (90 + 20) = 2 and the bars start 20
    // in.
    const double left = target.left() + quietZoneModules * module;
    QPainterPath bars;
    int x = 0;
    while (x < modules()) {
        if (!_modules.at(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < modules() && _modules.at(x))
            ++x;
        // A run of dark modules becomes one rectangle, so no seam can show inside a wide bar.
        bars.addRect(QRectF(left + start * module, target.top(), (x - start) * module, target.height()));
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(target, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(bars, Qt::black);
    painter.restore();
}
