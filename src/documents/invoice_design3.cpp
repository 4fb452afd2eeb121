/*
 * Lays out the green and mint design, with a bar under the head, a three-part information box and
 * a heading over the items table. Blocks are made from the bill before the body exists, and the
 * body holds copies of the pointers, so it can run for a measuring pass and later for the drawing.
 * Margins of 13 mm bound the content, and acrossContent supplies the edge and width at which the
 * blocks are flowed. The totals, notes, signature and farewell go to flowFoot as the closing part.
 */
#include "invoice_design3.h"
#include "app_theme_documents.h"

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

using namespace DocumentColors::Invoice3;

// The mark is larger than in designs 1 and 2, and its side of 52 is given both to logoBox and to
// markBeside, which must match. The invoice number sits in a tinted chip under the title instead
// of being plain text.
BlockPtr header(const InvoiceData &d)
{
    BlockPtr shop = column({ text(d.pharmacyName, style(24, kText, true)),
        text(QStringLiteral("Complete Healthcare & Medicine Store"), style(11, kLabel)),
        shopLines(d, style(11, kLabel)) });
    BlockPtr title = column({ titleKicker(QStringLiteral("TAX INVOICE"), style(10, kLabel, true)),
        text(QStringLiteral("INVOICE"), style(25, kGreen, true, kRightTop)), gap(mm(1.5)),
        rightChip(d.invoice.invoiceNo, style(12, kDarkGreen, true), kMint, 5, Paged::Padding { 10, 4, 10, 4 }) });
    return headerRow(markBeside(logoBox(kGreen, 14, 52), 52, shop), title);
}

// A bar without content: the empty gap is there because a box needs a child, and the fixed height
// gives the size. 2.2 mm is about 6.2 points, so the radius of 5 is capped at about 3.1 and the
// ends come out fully round.
BlockPtr strip()
{
    BoxStyle bar;
    bar.fill = kGreen;
    bar.radius = 5;
    bar.height = mm(2.2);
    return box(gap(0), bar);
}

// The cells share the width 3 to 2 to 2, the widest holding the customer. Each cell carries its
// own padding, so the dividers can run the full height of the frame. Date and time are two
// readings of the same sale date.
BlockPtr informationBox(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    BoxStyle cell;
    cell.padding = Paged::Padding::all(mm(4));
    auto kv = [](const QString &label, const QString &value) { return kvRow(label, value, kLabel, true, 11.5, kText); };

    BlockPtr billed = customerColumn(d, text(QStringLiteral("BILL TO"), style(9.5, kLabel, true), 1.2), mm(1),
        style(15, kText, true), QStringLiteral("Phone: "), style(11.5, kLabel));
    BlockPtr invoice = column({ kv(QStringLiteral("Invoice Date"), InvoiceText::date(inv.saleDate)),
        kv(QStringLiteral("Invoice Time"), InvoiceText::time(inv.saleDate)),
        kv(QStringLiteral("Payment"), InvoiceText::paymentLabel(inv.paymentMethod)) });
    // The bill carries no doctor, prescription or salesman: the counter is the shop.
    BlockPtr clinic = column(
        { kv(QStringLiteral("Doctor"), QStringLiteral("—")), kv(QStringLiteral("Prescription"), QStringLiteral("—")),
            kvRowWrapping(QStringLiteral("Salesman"), d.pharmacyName, kLabel, true, 11.5, kText) });

    return box(
        dividedRow({ flex(3, box(billed, cell)), flex(2, box(invoice, cell)), flex(2, box(clinic, cell)) }, kLine),
        framed(kLine, 9));
}

// The grand total is handed over as a finished block, while summaryRows makes the other rows from
// the bill and the colours given here.
BlockPtr totals(const InvoiceData &d)
{
    BoxStyle grand;
    grand.fill = kMint;
    grand.radius = 6;
    grand.padding = Paged::Padding::all(mm(3));
    // Designated initialisers must follow the order in which SummaryRowsStyle declares its fields,
    // so a new one has to be put in at its declared place.
    const SummaryRowsStyle rows { .labelColor = kLabel,
        .paidLabel = QStringLiteral("Paid"),
        .grandTotal = box(grandTotalRow(d, style(11, kDarkGreen, true), style(19, kDarkGreen, true)), grand),
        .balanceFill = kGreen,
        .balancePadding = mm(3),
        .balanceTextSize = 12 };

    return box(summaryRows(d, rows), framed(kLine, 8, mm(4)));
}

// The notes and the code share the left column, 5 mm apart, beside the totals. One small grey
// style serves both the notes and the code's caption, so changing it affects the two together.
BlockPtr bottom(const InvoiceData &d, const QrMatrix &code)
{
    const Paged::TextStyle note = style(10.5, kLabel);
    // Starts from the common frame and adds a fill, so the notes panel keeps the same line colour,
    // radius and padding as the totals box.
    BoxStyle panel = framed(kLine, 8, mm(4));
    panel.fill = kPale;
    BlockPtr info = captionedBox(text(QStringLiteral("IMPORTANT INFORMATION"), style(11, kDarkGreen, true), 1), mm(2),
        { text(QStringLiteral("• Medicines once sold are not returnable unless damaged or expired."), note),
            text(QStringLiteral("• Please check medicine name, batch and expiry before leaving."), note),
            text(QStringLiteral("• Keep this invoice safely for future reference."), note) },
        panel);
    BlockPtr qr = qrWithCaption(code, 78, 70, framed(kLine, 7),
        headedNote(QStringLiteral("Scan & Pay"), style(11.5, kText, true),
            QStringLiteral("Scan this QR code to make payment or access your digital invoice."), note));
    return besideTotals(column({ info, gap(mm(5)), qr }), mm(8), mm(78), totals(d));
}

BlockPtr closing(const InvoiceData &d)
{
    // The compiler joins the two literals of the terms into one text; the space that ends the
    // first keeps "this" and "invoice" apart.
    BlockPtr terms = column({ text(QStringLiteral("TERMS & CONDITIONS"), style(10, kText, true)), gap(mm(1)),
        text(QStringLiteral("Medicines are dispensed according to applicable pharmacy regulations. Please retain this "
                            "invoice for returns, refills and warranty-related matters."),
            style(9.5, kLabel)) });
    BlockPtr sign = signatureColumn(QStringLiteral("For ") + d.pharmacyName, style(9.5, kLabel), mm(10),
        QStringLiteral("Authorised Signatory"), style(9.5, kText, true), kText);
    return closingBlock(terms, sign, mm(48), kLine, mm(3.5));
}

} // namespace

// Everything that depends on the bill is settled before the body is returned, so the body reads
// just blocks and never the bill itself.
InvoiceDesign design3(const InvoiceData &d, const QrMatrix &code)
{
    const BlockPtr head = header(d);
    const BlockPtr bar = strip();
    const BlockPtr info = informationBox(d);
    // The last argument adds a heading above the table and the 2.5 mm that goes with it, which
    // designs 1 and 2 leave out.
    const ItemsTablePtr table = itemsTable(d.items, { kLine, kGreen, Qt::white, kPale, true },
        { text(QStringLiteral("MEDICINE DETAILS"), style(11, kDarkGreen, true), 1.2), mm(2.5) });
    const BlockPtr lower = bottom(d, code);
    const BlockPtr close = closing(d);
    // The shop's name is put in capitals here to match the rest of the line; elsewhere in this
    // design it prints as it was passed.
    const BlockPtr farewell
        = farewellLine(QStringLiteral("THANK YOU FOR CHOOSING ") + d.pharmacyName.toUpper(), 11, kGreen, 1.5);
    return designOf(
        QMarginsF(mm(13), mm(13), mm(13), mm(13)), acrossContent([=](PagedDocument &doc, double x, double width) {
            flowBlock(doc, head, x, width);
            flowGap(doc, mm(5));
            flowBlock(doc, bar, x, width);
            flowGap(doc, mm(6));
            flowBlock(doc, info, x, width);
            flowGap(doc, mm(7));
            table->flow(doc, x, width);
            // No gap is flowed before this call, since the spacing of the foot is left to
            // flowFoot.
            flowFoot(doc, x, width, lower, close, farewell);
        }));
}

} // namespace Invoice
