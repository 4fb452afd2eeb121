/*
 * Lays out an invoice with a coloured bar down its left side. Each builder in the unnamed
 * namespace turns part of the InvoiceData into a block; design4 makes these blocks first, then
 * hands designOf a function that places them. That function flows them through one cursor held by
 * the document, so the order of its calls is the order on paper. The medicine table moves on to
 * new pages by itself, and the closing blocks follow wherever it ends.
 */
#include "invoice_design4.h"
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

using namespace DocumentColors::Invoice4;

// The side bar runs beside the content from the top margin to the bottom one.
const double kMarginTop = mm(10);
// There is no constant for the left margin: design4 passes 0 there, so that the bar can touch the
// paper's edge.
const double kMarginRight = mm(10);
const double kMarginBottom = mm(10);
const double kBarWidth = mm(7);
// Counted from the paper's edge, not from the bar: 17 mm less the 7 mm bar leaves a gap of 10 mm.
// A wider bar eats into that gap unless this grows with it.
const double kContentLeft = mm(17);

BlockPtr header(const InvoiceData &d)
{
    // The badge's 48 is given again to markBeside, which sets the name next to it; change the two
    // together.
    BlockPtr name = column({ text(d.pharmacyName, style(23, kDark, true)),
        text(QStringLiteral("Your Health. Our Responsibility."), style(10, kGrey)) });
    BlockPtr shop = column({ markBeside(badge(kAccent, 48, 24, QStringLiteral("+"), 26, Qt::white), 48, name),
        shopLines(d, style(10, kGrey)) });
    BlockPtr title = column({ titleKicker(QStringLiteral("PHARMACY DOCUMENT"), style(9, kGrey, true)),
        text(QStringLiteral("INVOICE"), style(29, kAccent, true, kRightTop)),
        rightChip(QStringLiteral("#") + d.invoice.invoiceNo, style(11, Qt::white, true), kDark, 4,
            Paged::Padding { 11, 5, 11, 5 }) });
    return headerRow(shop, title);
}

BlockPtr statusStrip(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    // The padding sits in each cell and not in the outer frame, so the rules between the cells are
    // not cut short by it.
    auto cell = [](const QString &caption, const QString &value, const QColor &valueColor) {
        BoxStyle pad;
        pad.padding = Paged::Padding::all(mm(3.5));
        return box(
            column({ text(caption, style(8.5, kGrey, true), 1), text(value, style(11.5, valueColor, true)) }), pad);
    };
    // Four equal shares keep the captions in place whatever the values' lengths. Date and time
    // both come from saleDate. The status is drawn in kAccent whatever it says, so its colour
    // tells nothing about payment.
    return box(
        dividedRow(
            { flex(1, cell(QStringLiteral("INVOICE DATE"), InvoiceText::date(inv.saleDate), kDark)),
                flex(1, cell(QStringLiteral("TIME"), InvoiceText::time(inv.saleDate), kDark)),
                flex(1, cell(QStringLiteral("PAYMENT MODE"), InvoiceText::paymentLabel(inv.paymentMethod), kDark)),
                flex(1, cell(QStringLiteral("STATUS"), InvoiceText::statusLabel(inv), kAccent)) },
            kRule),
        framed(kRule, 8));
}

BlockPtr patientBox(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    BlockPtr patient = customerColumn(d, text(QStringLiteral("PATIENT / CUSTOMER"), style(9, kAccent, true), 1.4), 0,
        style(18, kDark, true), QStringLiteral("Mobile: "), style(11, kGrey));
    auto kv = [](const QString &label, const QString &value) {
        return kvRow(label, value, kGrey, true, 10.5, kClinicValue);
    };
    // The sale carries no doctor or prescription, so those places always read "—".
    BlockPtr clinic = column({ kv(QStringLiteral("Doctor"), QStringLiteral("—")),
        kv(QStringLiteral("Patient ID"), InvoiceText::patientIdLabel(inv)),
        kv(QStringLiteral("Prescription"), QStringLiteral("—")) });
    BoxStyle tint;
    tint.fill = kMint;
    tint.radius = 9;
    tint.padding = Paged::Padding::all(mm(4.5));
    // The clinic column is fixed at 70 mm and the patient's takes the rest, so a long name does
    // not move the divider.
    return box(dividedRow({ flex(1, patient), fixed(mm(70), clinic) }, kPatientDivider, mm(6), mm(6)), tint);
}

BlockPtr dispensingLine(const InvoiceData &d)
{
    return markBeside(badge(kDark, 28, 6, QStringLiteral("Rx"), 12, Qt::white), 28,
        text(QStringLiteral("Prescription reference: —   |   Dispensed by: ") + d.pharmacyName, style(10, kGrey)),
        mm(3));
}

// Handed to the table as its title instead of being flowed by design4, because the table decides
// on which page the title can stand.
BlockPtr tableTitle(const InvoiceData &d)
{
    // The count keeps its natural width and the heading takes what is left, which pushes the count
    // to the right edge.
    return row({ flex(1, text(QStringLiteral("MEDICINE DETAILS"), style(11, kDark, true), 1.5)),
                   natural(text(itemCountText(d.items.size()), style(9, kGrey, false, kRightTop))) },
        Cross::Center);
}

BlockPtr lowerBand(const InvoiceData &d, const QrMatrix &code)
{
    const BoxStyle panel = framed(kRule, 8, mm(4));
    auto caption = [](const QString &t) { return text(t, style(9, kAccent, true), 1); };

    BlockPtr words = captionedBox(caption(QStringLiteral("AMOUNT IN WORDS")), mm(1.5),
        { text(amountInWords(d.invoice.grandTotal), style(11, kDark, true)) }, panel);
    BlockPtr pay = box(qrWithCaption(code, 70, 62, framed(kRule, 6),
                           headedNote(QStringLiteral("Scan to Pay"), style(11, kDark, true),
                               QStringLiteral("Use your UPI application to make a payment."), style(9.5, kGrey))),
        panel);
    BlockPtr note = captionedBox(caption(QStringLiteral("PHARMACY NOTE")), mm(1.5),
        { text(QStringLiteral("Please verify medicine name, quantity, batch and expiry before leaving the pharmacy."),
            style(10, kGrey)) },
        panel);

    // The grand total gets its own tinted box here and goes into the summary as a finished block.
    BoxStyle grand;
    grand.fill = kMint;
    grand.radius = 6;
    grand.padding = Paged::Padding::all(mm(3));
    // Designated initialisers must follow the order in which the fields are declared, and a field
    // left out keeps its default.
    const SummaryPanelStyle summary { .rows
        = { .labelColor = kGrey,
            .paidLabel = QStringLiteral("Amount Paid"),
            .grandTotal = box(grandTotalRow(d, style(10, kAccent, true), style(20, kDark, true)), grand),
            .balanceFill = kAccent,
            .balancePadding = mm(3) },
        .frameColor = kRule,
        .frameRadius = 9,
        .bandFill = kDark,
        .bandPadding = mm(3),
        .title = QStringLiteral("PAYMENT SUMMARY"),
        .titleLetterSpacing = 1 };

    return besideTotals(column({ words, gap(mm(4)), pay, gap(mm(4)), note }), mm(7), mm(82), summaryPanel(d, summary));
}

BlockPtr footer(const InvoiceData &d)
{
    return footerBand(d,
        { .ruleColor = kRule,
            .caption = style(8.5, kDark, true),
            .note = style(9, kGrey),
            .termsCaption = QStringLiteral("TERMS"),
            .contactCaption = QStringLiteral("CUSTOMER CARE"),
            .signGap = mm(7),
            .signStyle = style(9, kDark),
            .signLineColor = kDark });
}

} // namespace

// Reads `d` and `code` only while the blocks are built. The function given to designOf names
// neither; it captures copies of the block pointers, so running it again, to measure and then to
// draw, reuses the same blocks.
InvoiceDesign design4(const InvoiceData &d, const QrMatrix &code)
{
    const BlockPtr head = header(d);
    const BlockPtr status = statusStrip(d);
    const BlockPtr patient = patientBox(d);
    const BlockPtr dispensing = dispensingLine(d);
    // The style is filled by position: border, header fill, header text, zebra, rounded. Swapping
    // two colours still compiles. The zebra tint falls on odd indexes, that is the second, fourth
    // and sixth lines.
    const ItemsTablePtr table
        = itemsTable(d.items, { kRule, kTableHeader, kGrey, kZebra, true }, { tableTitle(d), mm(2.5) });
    const BlockPtr lower = lowerBand(d, code);
    const BlockPtr close = footer(d);
    const BlockPtr farewell = farewellLine(QStringLiteral("THANK YOU • STAY HEALTHY"), 10, kAccent, 1.5);
    return designOf(QMarginsF(0, kMarginTop, kMarginRight, kMarginBottom), [=](PagedDocument &doc) {
        // The bar is a page background and not a block, so it takes no room from the cursor. The
        // callback captures nothing and paints with the document passed to it.
        doc.setPageBackground([](PagedDocument &doc, const PagedDocument::PageInfo &, const QRectF &page) {
            // On a page 297 mm high the bar runs from 10 mm to 287 mm, so it is 277 mm tall.
            doc.painter().fillRect(
                QRectF(page.left(), page.top() + kMarginTop, kBarWidth, page.height() - kMarginTop - kMarginBottom),
                kAccent);
        });
        // The left margin is 0, so the content's start is set by hand, while its right end comes
        // from the content area. On a page 210 mm wide, x is 17 mm, the right end 200 mm and the
        // width 183 mm.
        const double x = doc.pageRect().left() + kContentLeft;
        const double width = doc.contentRect().right() - x;
        flowBlock(doc, head, x, width);
        flowGap(doc, mm(5));
        flowBlock(doc, status, x, width);
        flowGap(doc, mm(5));
        flowBlock(doc, patient, x, width);
        flowGap(doc, mm(4));
        flowBlock(doc, dispensing, x, width);
        flowGap(doc, mm(7));
        // May start new pages; the cursor then stands below the last part of the table, where the
        // foot goes on.
        table->flow(doc, x, width);
        flowFoot(doc, x, width, lower, close, farewell);
    });
}

} // namespace Invoice
