#include "invoice_design.h"

#include "invoice_data.h"
#include "invoice_design2.h"
#include "invoice_design3.h"
#include "invoice_design4.h"
#include "invoice_design5.h"
#include "pdf_bytes.h"

#include <QPdfWriter>

namespace Invoice {

int designNumber(int templateId)
{
    return templateId >= 2 && templateId <= 5 ? templateId : 1;
}

InvoiceDesign buildDesign(const InvoiceData &data, int templateId)
{
    switch (designNumber(templateId)) {
    case 2: return design2(data);
    case 3: return design3(data);
    case 4: return design4(data);
    case 5: return design5(data);
    default: return design1(data);
    }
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
