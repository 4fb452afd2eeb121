#include "invoice_design.h"

#include "invoice_blocks.h"
#include "invoice_data.h"
#include "invoice_design2.h"
#include "invoice_design3.h"
#include "invoice_design4.h"
#include "invoice_design5.h"
#include "invoice_items_table.h"
#include "invoice_layout.h"
#include "invoice_qr.h"
#include "pdf_bytes.h"
#include "qr_code.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>

namespace Invoice
{

int designNumber(int templateId)
{
    return templateId >= 2 && templateId <= 5 ? templateId : 1;
}

namespace
{

/// A bill of up to this many lines prints on one sheet.
constexpr qsizetype kOneSheetLines = 10;
/// The least share of its size the rest of the page is then drawn at
/// (its items keep `kLeastItemScale`): past it the bill runs on instead.
constexpr double kLeastScale = 0.6;
/// Kept free below the last block, against rounding in the drawn pass.
constexpr double kSlack = 1;
/// The page the bill is measured on: as tall as a page may be, so that it
/// runs on without a break and its whole height is known.
constexpr double kMeasuringPageHeight = 14400;

/// How a bill is drawn to keep to one sheet.
struct SheetFit {
    double spacing = 1;
    double scale = 1;
};

InvoiceDesign designFor(const InvoiceData &data, const QrMatrix &code, int templateId)
{
    switch (designNumber(templateId)) {
    case 2:
        return design2(data, code);
    case 3:
        return design3(data, code);
    case 4:
        return design4(data, code);
    case 5:
        return design5(data, code);
    default:
        return design1(data, code);
    }
}

/// The spacing and the scale at which a bill whose flow measured `e` at
/// full size fits one page of `setup`: space is tightened first, then the
/// type made smaller, the items' type no smaller than `kLeastItemScale` of
/// its size; none when it cannot fit so. The bill's code keeps its size on
/// paper (at most `codeSide` points), so it takes more of a page drawn
/// smaller than the rest does. Every height is in points at full size.
std::optional<SheetFit> oneSheet(const PagedDocument::Setup &setup, const PagedDocument::Extent &e, double codeSide)
{
    const double page = QPageLayout(setup.pageSize, setup.orientation, QMarginsF()).fullRectPoints().height();
    // Scaled with the page, as the flow is: the margins and the footer band.
    const double fixed = setup.margins.top() + setup.margins.bottom() + e.footer;
    const double reach = e.reach + kSlack;
    if (reach + fixed <= page)
        return SheetFit {};
    // Space alone: the flow's height falls by the space it gives up.
    const double over = reach + fixed - page;
    if (e.space > 0 && over <= (1 - kLeastSpacing) * e.space)
        return SheetFit { 1 - over / e.space, 1 };
    // Then the type. At scale k the whole takes k (flow + fixed) on paper,
    // and the code grows back to its side: k (tight - code + fixed) + code.
    const double tight = reach - (1 - kLeastSpacing) * e.space;
    const double uniform = (page - codeSide) / std::max(1.0, tight - codeSide + fixed);
    if (uniform >= kLeastItemScale)
        return SheetFit { kLeastSpacing, std::min(1.0, uniform) };
    // Below the items' least scale they keep it: they take that share of
    // their tight height, and the rest of the page the remainder.
    const double items = (e.held - e.heldSpace) + kLeastSpacing * e.heldSpace;
    const double rest = tight - items - codeSide + fixed;
    const double scale = (page - codeSide - kLeastItemScale * items) / std::max(1.0, rest);
    if (scale < kLeastScale)
        return std::nullopt;
    return SheetFit { kLeastSpacing, scale };
}

} // namespace

InvoiceDesign buildDesign(const InvoiceData &data, int templateId)
{
    const QrMatrix code = encodeQr(InvoiceQr::content(data));
    InvoiceDesign design = designFor(data, code, templateId);
    if (data.items.size() > kOneSheetLines)
        return design;
    // A short bill that would leave its foot alone on a second sheet keeps to
    // one: measured once on an endless page at full size, its flow tells how
    // much space it has to give up, and the scale follows from that. The
    // measuring pass lays every text out, and the drawn pass at the same
    // scale reuses those layouts.
    PagedDocument::Setup tall = design.setup;
    const QSizeF a4 = QPageLayout(tall.pageSize, tall.orientation, QMarginsF()).fullRectPoints().size();
    tall.pageSize = QPageSize(QSizeF(a4.width(), kMeasuringPageHeight), QPageSize::Point);
    tall.orientation = QPageLayout::Portrait;
    QBuffer scratch;
    QPdfWriter writer(&scratch);
    writer.setResolution(kPdfResolution);
    const PagedDocument::Extent e = PagedDocument::measure(writer, tall, design.body);
    if (e.pages > 1)
        return design;
    if (const auto fit = oneSheet(design.setup, e, qrSideOnPaper(code))) {
        design.setup.spacing = fit->spacing;
        design.setup.scale = fit->scale;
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
