/*
 * Lays out the black and white design, which sets its parts apart with frames, rules and solid
 * black instead of colour. The blocks are built first and captured by value in the body, so the
 * body can be run for measuring and again for drawing. Real page margins are used here, and
 * acrossContent hands the body the left edge and width to place blocks in. The head, information
 * box and items table are flowed in turn, then flowFoot takes over the rest.
 */
#include "invoice_design2.h"
#include "app_theme_documents.h"

#include "amount_in_words.h"
#include "invoice_blocks.h"
#include "invoice_data.h"
#include "invoice_items_table.h"
#include "invoice_layout.h"
#include "invoice_shared_pieces.h"
#include "invoice_text.h"

namespace Invoice
{

namespace
{

using Paged::mm;

// Black and white only: greys for labels, the customer's phone and the table lines.
using namespace DocumentColors::Invoice2;

// The radius of 0 gives the mark square corners. Its side of 46 is passed again to markBeside, and
// the two have to change together.
BlockPtr header(const InvoiceData &d)
{
    BlockPtr shop = column({ text(d.pharmacyName, style(26, kBlack, true)), shopLines(d, style(11.5, kLabel)) });
    BlockPtr title = column({ titleKicker(QStringLiteral("TAX INVOICE"), style(13, kLabel, true)),
        text(d.invoice.invoiceNo, style(22, kBlack, true, kRightTop)) });
    return headerRow(markBeside(logoBox(kBlack, 0, 46), 46, shop), title);
}

// The padding belongs to the two halves and not to the outer frame, so the divider between them
// can reach the frame instead of stopping 4 mm short of it.
BlockPtr informationBox(const InvoiceData &d)
{
    BoxStyle half;
    half.padding = Paged::Padding::all(mm(4));

    BlockPtr billed = customerColumn(d, text(QStringLiteral("BILLED TO"), style(10.5, kLabel, true), 1.2), mm(1),
        style(16, kBlack, true), QStringLiteral("Phone: "), style(12, kPhone));

    BoxStyle stamp;
    stamp.borderColor = kBlack;
    stamp.borderWidth = 1.5;
    stamp.padding = Paged::Padding { 10, 1, 10, 1 };
    BlockPtr when = whenAndHow(d, kLabel, style(11.5, kBlack, true), 1, stamp);

    return box(dividedRow({ flex(1, box(billed, half)), flex(1, box(when, half)) }, kBlack), framed(kBlack));
}

// Rows follow the order of the sum: subtotal, taxes, discount, grand total, then what was paid and
// what is left. Without a discount above zero, a null block stands in that row's place.
BlockPtr totals(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    const InvoiceText::TaxHalves tax = InvoiceText::taxHalves(inv.gstAmount);
    auto line = [](const QString &label, const QString &value) { return kvRow(label, value, kLabel, true, 11); };

    BoxStyle grand;
    // The box draws its rules in the border colour too, so this blackens both of them.
    grand.borderColor = kBlack;
    grand.topRule = 3;
    grand.bottomRule = 1;
    // Rules are drawn inside the box, over its padding. Adding their thickness, 3 points above and
    // 1 below, keeps a clear 3 mm between rule and text at full spacing; a thicker rule needs the
    // same added here.
    grand.padding = Paged::Padding { 0, 3 + mm(3), 0, 1 + mm(3) };
    BoxStyle balance;
    balance.fill = kBlack;
    balance.padding = Paged::Padding::all(mm(3));
    // White text depends on the black fill of the balance box; the two have to change together.
    const Paged::TextStyle white = style(12, Qt::white, true);

    return column({
        line(QStringLiteral("Subtotal"), InvoiceText::money(inv.subtotal)),
        line(QStringLiteral("CGST"), InvoiceText::money(tax.cgst)),
        line(QStringLiteral("SGST"), InvoiceText::money(tax.sgst)),
        inv.discount > 0 ? line(QStringLiteral("Discount"), QStringLiteral("-") + InvoiceText::money(inv.discount))
                         : nullptr,
        box(labelValue(QStringLiteral("Grand Total"), style(13, kBlack, true), InvoiceText::money(inv.grandTotal),
                style(24, kBlack, true)),
            grand),
        line(QStringLiteral("Paid"), InvoiceText::money(inv.paidAmount)),
        box(labelValue(QStringLiteral("Balance due"), white, InvoiceText::money(inv.dueAmount), white), balance),
    });
}

// The left column stacks the framed words over the code, with the totals beside both. The words
// are made from the grand total, so a part payment does not alter them.
BlockPtr bottom(const InvoiceData &d, const QrMatrix &code)
{
    BlockPtr words = captionedBox(text(QStringLiteral("Amount in words"), style(12, kLabel)), mm(1),
        { text(amountInWords(d.invoice.grandTotal), style(12.5, kBlack, true)) }, framed(kLight, 0, mm(3.5)));
    BlockPtr qr = qrWithCaption(code, 92, 84, framed(kBlack),
        text(QStringLiteral("Scan to view or pay\nKeep this invoice for returns and refills."), style(11.5, kLabel)));
    return besideTotals(column({ words, gap(mm(5)), qr }), mm(8), mm(80), totals(d));
}

// The 10 mm passed to signatureColumn goes between the shop's name and the signatory's line, as
// room to sign.
BlockPtr closing(const InvoiceData &d)
{
    BlockPtr notes = column({
        text(QStringLiteral("• Medicines once sold are not returnable unless damaged or expired."), style(11, kLabel)),
        text(QStringLiteral("• Check batch and expiry before leaving the counter."), style(11, kLabel)),
    });
    BlockPtr sign = signatureColumn(QStringLiteral("For ") + d.pharmacyName, style(11, kBlack), mm(10),
        QStringLiteral("Authorised signatory"), style(11, kBlack), kBlack);
    return closingBlock(notes, sign, mm(50), kBlack, mm(3));
}

} // namespace

InvoiceDesign design2(const InvoiceData &d, const QrMatrix &code)
{
    const BlockPtr head = header(d);
    const BlockPtr info = informationBox(d);
    // No row tint is given, where design 1 passes kZebra, so the table relies on its light lines
    // to part the rows.
    const ItemsTablePtr table = itemsTable(d.items, { kLight, kBlack, Qt::white, std::nullopt, false });
    const BlockPtr lower = bottom(d, code);
    const BlockPtr close = closing(d);
    const BlockPtr farewell = farewellLine(QStringLiteral("GET WELL SOON"), 12, kBlack, 1);
    return designOf(
        QMarginsF(mm(14), mm(14), mm(14), mm(14)), acrossContent([=](PagedDocument &doc, double x, double width) {
            flowBlock(doc, head, x, width);
            flowGap(doc, mm(6));
            flowBlock(doc, info, x, width);
            flowGap(doc, mm(6));
            table->flow(doc, x, width);
            // The body adds no gap after the table: flowFoot is given the last three blocks
            // together and sees to their placing.
            flowFoot(doc, x, width, lower, close, farewell);
        }));
}

} // namespace Invoice
