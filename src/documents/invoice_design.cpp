#include "invoice_design.h"

#include "invoice_data.h"
#include "invoice_design2.h"
#include "invoice_design3.h"
#include "invoice_design4.h"
#include "invoice_design5.h"
#include "pdf_bytes.h"

#include <QPdfWriter>

#include <algorithm>

namespace Invoice {

int designNumber(int templateId)
{
    return templateId >= 2 && templateId <= 5 ? templateId : 1;
}

namespace {

/// A bill of up to this many lines prints on one sheet.
constexpr qsizetype kOneSheetLines = 10;
/// The least share of its size a short bill is drawn at to keep to one sheet.
constexpr double kLeastScale = 0.6;

InvoiceDesign designFor(const InvoiceData &data, int templateId)
{
    switch (designNumber(templateId)) {
    case 2: return design2(data);
    case 3: return design3(data);
    case 4: return design4(data);
    case 5: return design5(data);
    default: return design1(data);
    }
}

/// The pages `design` takes, laid out on a scratch PDF.
int pagesOf(const InvoiceDesign &design)
{
    int pages = 0;
    pdfBytes([&](QPdfWriter &writer) {
        return PagedDocument::render(writer, design.setup, [&](PagedDocument &doc) {
            design.body(doc);
            pages = doc.page().index + 1;
        });
    });
    return pages;
}

} // namespace

InvoiceDesign buildDesign(const InvoiceData &data, int templateId)
{
    InvoiceDesign design = designFor(data, templateId);
    if (data.items.size() > kOneSheetLines || pagesOf(design) <= 1)
        return design;
    // A short bill that would leave its foot alone on a second sheet is drawn
    // smaller as a whole (a long shop name and licence make the header tall)
    // rather than lose anything, a step at a time until it fits.
    double scale = 1.0;
    for (int tries = 0; tries < 6 && scale > kLeastScale; ++tries) {
        scale = std::max(kLeastScale, scale * 0.93);
        design.setup.scale = scale;
        if (pagesOf(design) <= 1)
            break;
    }
    return design;
}

std::optional<QString> render(QPagedPaintDevice &device, const InvoiceDesign &design)
{
    return PagedDocument::render(device, design.setup, design.body);
}

std::optional<QByteArray> toPdf(const InvoiceDesign &design, QString *error)
{
    const auto bytes = pdfBytes(
        [&design](QPdfWriter &writer) {
            writer.setCreator(QStringLiteral("Velora PC"));
            writer.setTitle(QStringLiteral("Tax Invoice"));
            return render(writer, design);
        },
        error);
    if (bytes && bytes->isEmpty()) {
        if (error)
            *error = QStringLiteral("The PDF came out empty");
        return std::nullopt;
    }
    return bytes;
}

} // namespace Invoice
