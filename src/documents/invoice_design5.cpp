/*
 * Lays out an invoice with a full-width gradient band at the top and a white information card
 * overlapping its lower edge. The builders in the unnamed namespace make the blocks from the
 * InvoiceData, and design5 passes designOf a function that flows them down the page. The page has
 * no margins, so that the band can reach the paper's edges; side offsets, an empty footer and a
 * lowered start on continued pages do their work instead. These page settings are made before the
 * first block is flowed.
 */
#include "invoice_design5.h"
#include "app_theme_documents.h"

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

using namespace DocumentColors::Invoice5;

// Stands in for the left and right margins. The band's side padding uses it too, so the header's
// text lines up with the card and the table below.
const double kSide = mm(15);
const double kBelow = mm(12);
// The page has no margin: continued pages start this far down, clear of the paper's edge.
const double kContinuedTop = mm(12);

// Takes its points as fractions of the shape being filled: (0, 0) to (1, 1) runs from corner to
// corner, and (0, 0) to (1, 0) from left to right.
QLinearGradient gradient(const QPointF &from, const QPointF &to, const QColor &a, const QColor &b)
{
    QLinearGradient g(from, to);
    // Without this mode Qt reads the points as drawing units. The whole change of colour would
    // then happen within about one unit, and nearly all of the band would show the end colour.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The texts are white and count on the band's fill behind them; the badge and the number chip turn
// this round, with blue on white.
BlockPtr headerBand(const InvoiceData &d)
{
    BlockPtr name = column({ text(d.pharmacyName, style(25, Qt::white, true)),
        text(QStringLiteral("Modern Healthcare • Trusted Medicines"), style(10, Qt::white), 0, 0.8) });
    BlockPtr shop = column({ markBeside(badge(Qt::white, 56, 16, QStringLiteral("+"), 30, kBlue), 56, name),
        shopLines(d, style(10, Qt::white), 0.82) });
    BlockPtr title = column({ titleKicker(QStringLiteral("TAX INVOICE"), style(9, Qt::white, true), 0.7),
        text(QStringLiteral("INVOICE"), style(30, Qt::white, true, kRightTop)),
        rightChip(QStringLiteral("# ") + d.invoice.invoiceNo, style(11, kDeepBlue, true), Qt::white, 5,
            Paged::Padding { 12, 6, 12, 6 }) });

    BoxStyle band;
    band.fill = gradient(QPointF(0, 0), QPointF(1, 1), kDeepBlue, kBlue);
    // The order is left, top, right, bottom. Of the 14 mm at the bottom the card later covers 6,
    // which leaves 8 mm clear under the header's content. Raising the overlap in design5 calls for
    // more padding here.
    band.padding = Paged::Padding { kSide, mm(12), kSide, mm(14) };
    return box(headerRow(shop, title), band);
}

BlockPtr informationCard(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    // Captions are left-aligned unless told otherwise; the two narrower columns centre theirs. The
    // top alignment is added here, so callers pass only the horizontal part.
    auto caption = [](const QString &t, Qt::Alignment a = Qt::AlignLeft) {
        return text(t, style(8.5, kBlue, true, a | Qt::AlignTop), 1.2);
    };
    auto kv = [](const QString &label, const QString &value) { return kvRow(label, value, kSlate, true, 10.5, kInk); };
    BlockPtr billed = customerColumn(d, caption(QStringLiteral("BILLED TO")), 0, style(16, kInk, true),
        QStringLiteral("Phone: "), style(10, kSlate));
    // Date and time are two readings of the one saleDate.
    BlockPtr invoice = column({ caption(QStringLiteral("INVOICE"), Qt::AlignHCenter),
        kv(QStringLiteral("Date"), InvoiceText::date(inv.saleDate)),
        kv(QStringLiteral("Time"), InvoiceText::time(inv.saleDate)) });
    // The counter is the shop itself: the bill names no salesperson.
    BlockPtr transaction = column({ caption(QStringLiteral("TRANSACTION"), Qt::AlignHCenter),
        kv(QStringLiteral("Payment"), InvoiceText::paymentLabel(inv.paymentMethod)),
        kvRowWrapping(QStringLiteral("Counter"), d.pharmacyName, kSlate, true, 10.5, kInk) });
    // The card begins 6 mm up on the band, so it needs a fill of its own: without it the gradient
    // would show through behind the card's first texts.
    BoxStyle card = framed(kRule, 10, mm(4.5));
    card.fill = QColor(Qt::white);
    // Shares of 3, 2 and 2 give the customer's column three sevenths of the room. The pharmacy's
    // name has to fit in one of the narrower columns, hence the wrapping row for the counter
    // above.
    return box(dividedRow({ flex(3, billed), flex(2, invoice), flex(2, transaction) }, kRule, 0, mm(5)), card);
}

// Given to the table as its title, which keeps it on the same page as the header row and the first
// medicine line.
BlockPtr titleRow(const InvoiceData &d)
{
    BoxStyle underline;
    underline.borderColor = kBlue;
    underline.bottomRule = 2;
    // The bottom padding is 3 mm plus the 2 points of the rule, so the line's thickness does not
    // eat into the space under the text. A thicker rule needs the same added here.
    underline.padding = Paged::Padding { 0, 0, 0, mm(3) + 2 };
    const QString clinic = QStringLiteral("Doctor: —    |    Patient ID: ") + InvoiceText::patientIdLabel(d.invoice)
        + QStringLiteral("    |    Prescription: —");
    return box(row({ flex(1, text(QStringLiteral("MEDICINE INVOICE"), style(12, kDeepBlue, true), 1)),
                       natural(text(clinic, style(10, kSlate, false, kRightTop))) },
                   Cross::Center),
        underline);
}

BlockPtr lowerBand(const InvoiceData &d, const QrMatrix &code)
{
    const BoxStyle panel = framed(kRule, 8, mm(4));
    auto caption = [](const QString &t) { return text(t, style(9, kBlue, true), 1); };

    BlockPtr words = captionedBox(caption(QStringLiteral("AMOUNT IN WORDS")), mm(1.5),
        { text(amountInWords(d.invoice.grandTotal), style(11, kInk, true)) }, panel);
    BoxStyle tinted = framed(kPayBorder, 8, mm(4));
    tinted.fill = kPayTint;
    // The code's square gets a white fill of its own because the panel around it is tinted, and a
    // QR code reads best on a plain light ground.
    BoxStyle square = framed(kRule);
    square.fill = QColor(Qt::white);
    BlockPtr pay
        = box(qrWithCaption(code, 72, 64, square,
                  headedNote(QStringLiteral("Scan & Pay"), style(11, kDeepBlue, true),
                      QStringLiteral("Scan this QR code using any supported UPI application."), style(9.5, kSlate))),
            tinted);
    BlockPtr note = captionedBox(caption(QStringLiteral("CUSTOMER NOTE")), mm(1.5),
        { text(QStringLiteral("Please check medicine name, quantity, batch number and expiry "
                              "before leaving the pharmacy."),
            style(10, kSlate)) },
        panel);

    // Only fill and padding are set here; the blue bar at the left is added by leftBarBox below.
    BoxStyle grand;
    grand.fill = kGrandFill;
    grand.padding = Paged::Padding::all(mm(3.5));
    const SummaryPanelStyle summary { .rows
        = { .labelColor = kSlate,
            .paidLabel = QStringLiteral("Paid"),
            .grandTotal
            = leftBarBox(grandTotalRow(d, style(9, kDeepBlue, true), style(21, kDeepBlue, true), 1), kBlue, 4, grand),
            .balanceFill = gradient(QPointF(0, 0), QPointF(1, 0), kBlue, kCyan),
            .balancePadding = mm(3.5) },
        .frameColor = kRule,
        .frameRadius = 10,
        .bandFill = kDeepBlue,
        .bandPadding = mm(3.5),
        .title = QStringLiteral("INVOICE SUMMARY"),
        .titleLetterSpacing = 1.2 };

    // The left column stacks its three panels with 4 mm between them, while the summary stands
    // beside it as one block.
    return besideTotals(column({ words, gap(mm(4)), pay, gap(mm(4)), note }), mm(7), mm(80), summaryPanel(d, summary));
}

BlockPtr footer(const InvoiceData &d)
{
    // Sets the shares of the footer's parts, the first getting 3 of 7; design4 leaves them at
    // their default.
    return footerBand(d,
        { .ruleColor = kRule,
            .caption = style(8, kDeepBlue, true),
            .note = style(9, kSlate),
            .termsCaption = QStringLiteral("TERMS & CONDITIONS"),
            .contactCaption = QStringLiteral("CONTACT"),
            .signGap = mm(8),
            .signStyle = style(9, kInk, true),
            .signLineColor = kInk,
            .shares = { 3, 2, 2 } });
}

} // namespace

// Builds every block before returning, so the function passed to designOf needs neither `d` nor
// `code` and can run more than once on the same blocks.
InvoiceDesign design5(const InvoiceData &d, const QrMatrix &code)
{
    const BlockPtr band = headerBand(d);
    const BlockPtr card = informationCard(d);
    // The table keeps its last layout and reuses it while width and resolution stay the same,
    // which is why it is made once here and not inside the function.
    const ItemsTablePtr table = itemsTable(d.items, { kRule, kBlue, Qt::white, kZebra, true }, { titleRow(d), mm(3) });
    const BlockPtr lower = lowerBand(d, code);
    const BlockPtr close = footer(d);
    const BlockPtr farewell = farewellLine(QStringLiteral("THANK YOU • STAY HEALTHY"), 10, kBlue, 2);
    return designOf(QMarginsF(0, 0, 0, 0), [=](PagedDocument &doc) {
        // Nothing is drawn in the reserved band: it keeps rows off the paper's
        // lower edge on every page and leaves the space below the last block.
        doc.setPageFooter(kBelow, [](PagedDocument &, const PagedDocument::PageInfo &, const QRectF &) {});
        // Affects continued pages only: the first one has to start at the paper's top edge for the
        // band.
        continuePagesBelow(doc, kContinuedTop);
        const double pageWidth = doc.pageRect().width();
        const double x = doc.pageRect().left() + kSide;
        // On a page 210 mm wide this is 210 - 2 * 15 = 180 mm.
        const double width = pageWidth - 2 * kSide;

        flowBlock(doc, band, doc.pageRect().left(), pageWidth);
        // The card overlaps the band's lower edge by 6 mm.
        doc.advance(-mm(6));
        // Flowed after the band so that it is painted over it; the other way round the band would
        // cover the card's top.
        flowBlock(doc, card, x, width);
        flowGap(doc, mm(6));
        table->flow(doc, x, width);
        flowFoot(doc, x, width, lower, close, farewell);
    });
}

} // namespace Invoice
