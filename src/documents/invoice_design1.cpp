/*
 * Lays out the green design, whose coloured bands run to the paper's edges. The blocks are built
 * once from the bill, and the returned body captures them by value, so it still works after the
 * bill is gone and can run twice: once when buildDesign measures a short bill and again when it is
 * drawn. With no page margins set, the body insets the content itself, reserves the footer and
 * sets the top of continued pages before placing the first block.
 */
#include "app_theme_documents.h"
#include "invoice_design.h"

#include "amount_in_words.h"
#include "invoice_blocks.h"
#include "invoice_data.h"
#include "invoice_items_table.h"
#include "invoice_layout.h"
#include "invoice_shared_pieces.h"
#include "invoice_text.h"

#include <QLinearGradient>

namespace Invoice
{

namespace
{

using Paged::mm;

using namespace DocumentColors::Invoice1;

// Design 1 has no page margin: continued pages start this far down so no
// row prints at the paper's edge, and this much stays free above the footer.
const double kContinuedTop = mm(12);
const double kAboveFooter = mm(4);

// The 46 given to markBeside is the default side of logoBox, so a different mark size has to be
// passed to both.
BlockPtr header(const InvoiceData &d)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    BlockPtr shop = column({ text(d.pharmacyName, style(22, kDeepGreen, true)), shopLines(d, style(11.5, kLabel)) });
    BlockPtr title = column({ text(QStringLiteral("Tax Invoice"), style(24, kBody, false, right)),
        text(d.invoice.invoiceNo, style(14, kBody, true, right)) });
    return headerRow(markBeside(logoBox(kGreen), 46, shop), title);
}

// Customer and payment details share the width 3 to 2 after a 6 mm gap. The row stretches them so
// that the two filled panels end level, however many lines either holds.
BlockPtr panels(const InvoiceData &d)
{
    BoxStyle panel;
    panel.fill = kPanel;
    panel.radius = 8;
    panel.padding = Paged::Padding::all(mm(4));

    BlockPtr billed = customerColumn(d, text(QStringLiteral("Billed to"), style(11, kLabel, true)), mm(1.5),
        style(15, kBody, true), QStringLiteral("Phone: "), style(11.5, kLabel));

    BoxStyle pill;
    pill.fill = kPillFill;
    pill.borderColor = kPillBorder;
    pill.borderWidth = 1;
    // A negative radius rounds the ends by half the height, so the pill keeps its shape at other
    // text sizes.
    pill.radius = -1;
    pill.padding = Paged::Padding { 10, 1, 10, 1 };
    BlockPtr when = whenAndHow(d, kLabel, style(11, kTerracotta, true), 0, pill);
    return row({ flex(3, box(billed, panel)), space(mm(6)), flex(2, box(when, panel)) }, Cross::Stretch);
}

// The figures come from the bill as they are, and just the tax is split into its two halves. The
// discount's minus sign is added as text, so the row is made for amounts above zero; otherwise a
// null block takes its place in the list.
BlockPtr totals(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    const InvoiceText::TaxHalves tax = InvoiceText::taxHalves(inv.gstAmount);

    BoxStyle grand;
    grand.fill = kGreen;
    grand.radius = 8;
    grand.padding = Paged::Padding { mm(4), mm(3), mm(4), mm(3) };
    BoxStyle balance;
    balance.fill = kPillFill;
    balance.radius = 6;
    balance.padding = Paged::Padding { mm(3), mm(2), mm(3), mm(2) };
    const Paged::TextStyle balanceStyle = style(12, kTerracotta, true);

    return column({
        kvRow(QStringLiteral("Subtotal"), InvoiceText::money(inv.subtotal), kLabel),
        kvRow(QStringLiteral("CGST"), InvoiceText::money(tax.cgst), kLabel),
        kvRow(QStringLiteral("SGST"), InvoiceText::money(tax.sgst), kLabel),
        inv.discount > 0
            ? kvRow(QStringLiteral("Discount"), QStringLiteral("-") + InvoiceText::money(inv.discount), kLabel)
            : nullptr,
        gap(mm(2)),
        box(labelValue(QStringLiteral("Grand Total"), style(12.5, Qt::white), InvoiceText::money(inv.grandTotal),
                style(20, Qt::white, true)),
            grand),
        gap(mm(2)),
        kvRow(QStringLiteral("Paid"), InvoiceText::money(inv.paidAmount), kLabel, true, 11, kDeepGreen),
        box(labelValue(QStringLiteral("Balance due"), balanceStyle, InvoiceText::money(inv.dueAmount), balanceStyle),
            balance),
    });
}

// The words spell out the grand total, not the balance due, so they stay the same whatever has
// been paid. They sit above the code in the left column, beside the totals.
BlockPtr bottom(const InvoiceData &d, const QrMatrix &code)
{
    BoxStyle frame;
    frame.borderColor = kLine;
    frame.borderWidth = 1.2;
    // Dash and gap are in points; linePen turns them into 2.5 pen widths at this border's 1.2
    // points.
    frame.dash = { 3, 3 };
    frame.radius = 8;
    BlockPtr qr = qrWithCaption(code, 92, 84, frame,
        text(QStringLiteral("Scan to view or pay\nKeep this invoice for returns and refills."), style(11.5, kLabel)));
    BlockPtr words = column({ text(QStringLiteral("Amount in words"), style(12, kLabel)), gap(mm(1)),
        text(amountInWords(d.invoice.grandTotal), style(12.5, kBody, true)), gap(mm(5)), qr });
    return besideTotals(words, mm(8), mm(78), totals(d));
}

// The 9 mm gap between the shop's name and the line leaves room for a signature. It is ordinary
// spacing, unlike the fixed height of the top band.
BlockPtr closing(const InvoiceData &d)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    BlockPtr notes = column({
        text(QStringLiteral("• Medicines once sold are not returnable unless damaged or expired."), style(11, kLabel)),
        text(QStringLiteral("• Please check batch and expiry before leaving the counter."), style(11, kLabel)),
        text(QStringLiteral("• Store medicines as directed on the pack."), style(11, kLabel)),
    });
    BlockPtr sign = column({ text(QStringLiteral("For ") + d.pharmacyName, style(11, kBody, false, right)), gap(mm(9)),
        signingLine(QStringLiteral("Authorised signatory"), style(11, kBody), kBody, Qt::AlignRight) });
    return closingBlock(notes, sign, mm(45), kLine, mm(3));
}

// The gradient's coordinates run from 0 to 1 across the shape being filled, so the colours span
// the band at any page width. The child is an empty gap, and the fixed height alone gives the band
// its 8 mm, which tightening the page leaves alone.
BlockPtr topBand()
{
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, kDeepGreen);
    gradient.setColorAt(1, kGreen);
    BoxStyle bandStyle;
    bandStyle.fill = gradient;
    bandStyle.height = mm(8);
    return box(gap(0), bandStyle);
}

// No height is fixed here: the band is as tall as its text plus 4 mm above and below, and that
// padding shrinks with the page's spacing. Its height must therefore be measured on the document
// it is drawn on.
BlockPtr footerBand()
{
    BoxStyle band;
    band.fill = kPanel;
    band.padding = Paged::Padding { 0, mm(4), 0, mm(4) };
    return box(
        text(QStringLiteral("Get well soon!"), style(12.5, kDeepGreen, true, Qt::AlignHCenter | Qt::AlignTop)), band);
}

} // namespace

InvoiceDesign design1(const InvoiceData &d, const QrMatrix &code)
{
    const BlockPtr footer = footerBand();
    const BlockPtr band = topBand();
    const BlockPtr head = header(d);
    const BlockPtr panel = panels(d);
    const ItemsTablePtr table = itemsTable(d.items, { kLine, kDeepGreen, Qt::white, kZebra, true });
    const BlockPtr lower = bottom(d, code);
    const BlockPtr close = closing(d);
    return designOf(QMarginsF(0, 0, 0, 0), [=](PagedDocument &doc) {
        const double pageWidth = doc.pageRect().width();
        // Measured inside the body because the height depends on this document's spacing, which
        // may differ between the measuring and the drawn pass.
        const double bandHeight = footer->height(doc, pageWidth);
        // The reserved strip is taller than the band by kAboveFooter. Placing the band against the
        // strip's bottom leaves that difference blank above it, so content cannot touch the band.
        // The callback keeps its own copies of the block and the height and does not rely on this
        // body's locals.
        doc.setPageFooter(bandHeight + kAboveFooter,
            [footer, bandHeight](PagedDocument &doc, const PagedDocument::PageInfo &, const QRectF &reserved) {
                footer->paint(doc,
                    QRectF(doc.pageRect().left(), reserved.bottom() - bandHeight, doc.pageRect().width(), bandHeight));
            });
        continuePagesBelow(doc, kContinuedTop);

        // These insets stand in for the missing side margins: a page 210 mm wide leaves 182 mm for
        // content. The top band alone is flowed at the full page width.
        const double x = doc.pageRect().left() + mm(14);
        const double width = pageWidth - 2 * mm(14);

        flowBlock(doc, band, doc.pageRect().left(), pageWidth);
        flowGap(doc, mm(12));
        flowBlock(doc, head, x, width);
        flowGap(doc, mm(6));
        flowBlock(doc, panel, x, width);
        flowGap(doc, mm(6));
        // The table places itself through its own flow call instead of going through flowBlock as
        // one piece, so a long bill can run on over further pages.
        table->flow(doc, x, width);
        flowGap(doc, mm(7));
        flowBlock(doc, lower, x, width);
        flowGap(doc, mm(8));
        flowBlock(doc, close, x, width);
        flowGap(doc, mm(10));
    });
}

} // namespace Invoice
