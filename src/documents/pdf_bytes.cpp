/*
 * Lets a callback draw on a PDF writer that writes into memory.
 */
#include "pdf_bytes.h"

#include <QBuffer>
#include <QPdfWriter>

std::optional<QByteArray> pdfBytes(
    const std::function<std::optional<QString>(QPdfWriter &writer)> &draw, QString *error)
{
    // Declared outside the inner scope, so writer and buffer are gone before it is returned.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        if (const auto failed = draw(writer)) {
            if (error)
                *error = *failed;
            return std::nullopt;
        }
    }
    return bytes;
}
