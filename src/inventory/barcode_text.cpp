/*
 * Strips control and format characters from a code, then trims and caps it; ordinary blanks inside
 * the code stay.
 */
#include "barcode_text.h"

QString cleanBarcode(const QString &code)
{
    QString out;
    out.reserve(std::min<qsizetype>(code.size(), kMaxBarcodeLength));
    for (const QChar c : code) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Other_Format)
            continue;
        out.append(c);
    }
    out = out.trimmed();
    if (out.size() > kMaxBarcodeLength) {
        out.truncate(kMaxBarcodeLength);
        // Never leave half of a surrogate pair at the cut.
        if (out.back().isHighSurrogate())
            out.chop(1);
        // The cut can land just after a blank, which would then end the code.
        out = out.trimmed();
    }
    return out;
}
