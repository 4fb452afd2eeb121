#include "invoice_blocks.h"

#include "invoice_data.h"
#include "invoice_qr.h"
#include "invoice_shared_pieces.h"
#include "qr_code.h"

namespace Invoice
{

Paged::TextStyle style(double size, const QColor &color, bool bold, Qt::Alignment alignment)
{
    return Paged::TextStyle::sized(size, color, bold).withAlignment(alignment);
}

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

BlockPtr qrBox(const InvoiceData &data, double size)
{
    return qrBox(encodeQr(InvoiceQr::content(data)), size);
}

} // namespace Invoice
