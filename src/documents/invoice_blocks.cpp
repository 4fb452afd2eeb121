/*
 * Builds small invoice blocks: label and value rows, a logo badge and QR codes. QR codes come in
 * two kinds: `qrBox` fills a size the caller fixes, while `qrCode` works out its own side from the
 * symbol and then paints on the device's dot grid, so that its modules keep a least size and even
 * edges.
 */
#include "invoice_blocks.h"

#include "invoice_data.h"
#include "invoice_qr.h"
#include "invoice_shared_pieces.h"
#include "qr_code.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Invoice
{

Paged::TextStyle style(double size, const QColor &color, bool bold, Qt::Alignment alignment)
{
    return Paged::TextStyle::sized(size, color, bold).withAlignment(alignment);
}

// The label takes the width the value leaves and stays on one line; the value keeps its natural
// width, aligned right.
BlockPtr kvRow(const QString &label, const QString &value, const QColor &labelColor, bool bold, double fontSize,
    const QColor &valueColor)
{
    BoxStyle padded;
    padded.padding = Paged::Padding { 0, 2, 0, 2 };
    return box(row({ flex(1, text(label, style(fontSize, labelColor).asOneLine())),
                       natural(text(value, style(fontSize, valueColor, bold, kRightTop))) },
                   Cross::Center),
        padded);
}

BlockPtr logoBox(const QColor &fill, double radius, double size)
{
    return badge(fill, size, radius, QStringLiteral("+"), 0.62 * size, Qt::white);
}

BlockPtr qrBox(const QrMatrix &symbol, double size)
{
    return drawn(size, size, [symbol](PagedDocument &doc, const QRectF &rect) {
        // The box around the code is its quiet zone.
        paintQr(doc.painter(), rect, symbol, 0);
    });
}

namespace
{

// A white square whose side depends on the symbol and page scale, not on the width offered. A null
// symbol leaves the square blank.
class QrCodeBlock final : public Block
{
public:
    QrCodeBlock(QrMatrix symbol, double leastSide)
        : _symbol(std::move(symbol))
        , _leastSide(leastSide)
    {
    }

    double naturalWidth(const PagedDocument &doc) const override { return side(doc); }
    double height(const PagedDocument &doc, double) const override { return side(doc); }

    void paint(PagedDocument &doc, const QRectF &rect) const override
    {
        QPainter &p = doc.painter();
        p.save();
        p.fillRect(rect, Qt::white);
        if (!_symbol.isNull()) {
            const QRectF onDevice = p.transform().mapRect(rect);
            // A 200 dpi dot in device units: modules and their origin on that
            // grid land on whole dots of the device and of a 200 dpi image alike.
            const double dot = p.device()->logicalDpiX() / 200.0;
            // Rounds the module down to whole dots. At 1200 dpi a dot is 6 units, so 33 cells in
            // 700 units come to 3.53 dots, cut to 3: a module of 18 and an edge of 594. The tiny
            // addition stops an exact fit from falling to the dot below, and the minimum of one
            // dot holds even where the code then outgrows its square.
            const double module
                = std::max(1.0, std::floor(std::min(onDevice.width(), onDevice.height()) / cells() / dot + 1e-6)) * dot;
            const double edge = module * cells();
            const QPointF at(std::round((onDevice.center().x() - edge / 2) / dot) * dot,
                std::round((onDevice.center().y() - edge / 2) / dot) * dot);
            // `at` and `edge` are already in device units, so the page's transform must not apply
            // a second time.
            p.resetTransform();
            paintQr(p, QRectF(at, QSizeF(edge, edge)), _symbol, kQrQuietModules);
        }
        p.restore();
    }

private:
    int cells() const { return _symbol.size() + 2 * kQrQuietModules; }

    double side(const PagedDocument &doc) const
    {
        // Measured before the page's own scale: a bill drawn smaller keeps its modules.
        return std::max(_leastSide, cells() * kLeastQrModule / doc.scale());
    }

    QrMatrix _symbol;
    double _leastSide;
};

} // namespace

BlockPtr qrCode(const QrMatrix &symbol, double leastSide)
{
    return std::make_shared<QrCodeBlock>(symbol, leastSide);
}

// The least side with the quiet zone on both edges, without the page scale that `qrCode` divides
// by.
double qrSideOnPaper(const QrMatrix &symbol)
{
    return (symbol.size() + 2 * kQrQuietModules) * kLeastQrModule;
}

BlockPtr qrBox(const InvoiceData &data, double size)
{
    return qrBox(encodeQr(InvoiceQr::content(data)), size);
}

} // namespace Invoice
