#include "invoice_design4.h"
#include "app_theme_documents.h"

#include "amount_in_words.h"
#include "invoice_blocks.h"
#include "invoice_data.h"
#include "invoice_layout.h"
#include "invoice_shared_pieces.h"
#include "invoice_text.h"

namespace Invoice {

namespace {

using Paged::mm;

using namespace DocumentColors::Invoice4;

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

// The side bar runs beside the content from the top margin to the bottom one.
const double kMarginTop = mm(10);
const double kMarginRight = mm(10);
const double kMarginBottom = mm(10);
const double kBarWidth = mm(7);
const double kContentLeft = mm(17);

BlockPtr header(const InvoiceData &d)
{
    BlockPtr name = column({text(d.pharmacyName, style(23, kDark, true)),
                            text(QStringLiteral("Your Health. Our Responsibility."), style(10, kGrey))});
    BlockPtr shop = column({row({fixed(48, badge(kAccent, 48, 24, QStringLiteral("+"), 26, Qt::white)), space(mm(4)),
                                 flex(1, name)},
                                Cross::Center),
                            d.address.isEmpty() ? nullptr : text(d.address, style(10, kGrey)),
                            metaLineBlock(d, style(10, kGrey))});
    BoxStyle chip;
    chip.fill = kDark;
    chip.radius = 4;
    chip.padding = Paged::Padding{11, 5, 11, 5};
    BlockPtr title = column({text(QStringLiteral("PHARMACY DOCUMENT"), style(9, kGrey, true, kRight), 2),
                             text(QStringLiteral("INVOICE"), style(29, kAccent, true, kRight)),
                             aligned(box(text(QStringLiteral("#") + d.invoice.invoiceNo, style(11, Qt::white, true)),
                                         chip),
                                     Qt::AlignRight)});
    return row({flex(1, shop), space(mm(6)), natural(title)});
}

BlockPtr statusStrip(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    auto cell = [](const QString &caption, const QString &value, const QColor &valueColor) {
        BoxStyle pad;
        pad.padding = Paged::Padding::all(mm(3.5));
        return box(column({text(caption, style(8.5, kGrey, true), 1), text(value, style(11.5, valueColor, true))}),
                   pad);
    };
    BoxStyle frame;
    frame.borderColor = kRule;
    frame.borderWidth = 1;
    frame.radius = 8;
    return box(row({flex(1, cell(QStringLiteral("INVOICE DATE"), InvoiceText::date(inv.saleDate), kDark)),
                    fixed(1, divider(kRule)),
                    flex(1, cell(QStringLiteral("TIME"), InvoiceText::time(inv.saleDate), kDark)),
                    fixed(1, divider(kRule)),
                    flex(1, cell(QStringLiteral("PAYMENT MODE"), InvoiceText::paymentLabel(inv.paymentMethod), kDark)),
                    fixed(1, divider(kRule)),
                    flex(1, cell(QStringLiteral("STATUS"), InvoiceText::statusLabel(inv), kAccent))},
                   Cross::Stretch),
               frame);
}

BlockPtr patientBox(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    BlockPtr patient = column({text(QStringLiteral("PATIENT / CUSTOMER"), style(9, kAccent, true), 1.4),
                               text(inv.customerName, style(18, kDark, true)),
                               inv.customerPhone.isEmpty()
                                   ? nullptr
                                   : text(QStringLiteral("Mobile: ") + inv.customerPhone, style(11, kGrey))});
    auto kv = [](const QString &label, const QString &value) {
        return kvRow(label, value, kGrey, true, 10.5, kClinicValue);
    };
    // The sale carries no doctor or prescription, so those places always read "—".
    BlockPtr clinic = column({kv(QStringLiteral("Doctor"), QStringLiteral("—")),
                              kv(QStringLiteral("Patient ID"), InvoiceText::patientIdLabel(inv)),
                              kv(QStringLiteral("Prescription"), QStringLiteral("—"))});
    BoxStyle tint;
    tint.fill = kMint;
    tint.radius = 9;
    tint.padding = Paged::Padding::all(mm(4.5));
    return box(row({flex(1, patient), space(mm(6)), fixed(1, divider(kPatientDivider)), space(mm(6)),
                    fixed(mm(70), clinic)},
                   Cross::Stretch),
               tint);
}

BlockPtr dispensingLine(const InvoiceData &d)
{
    return row({fixed(28, badge(kDark, 28, 6, QStringLiteral("Rx"), 12, Qt::white)), space(mm(3)),
                flex(1, text(QStringLiteral("Prescription reference: —   |   Dispensed by: ") + d.pharmacyName,
                             style(10, kGrey)))},
               Cross::Center);
}

BlockPtr tableTitle(const InvoiceData &d)
{
    return row({flex(1, text(QStringLiteral("MEDICINE DETAILS"), style(11, kDark, true), 1.5)),
                natural(text(itemCountText(d.items.size()), style(9, kGrey, false, kRight)))},
               Cross::Center);
}

BlockPtr lowerBand(const InvoiceData &d)
{
    BoxStyle framed;
    framed.borderColor = kRule;
    framed.borderWidth = 1;
    framed.radius = 8;
    framed.padding = Paged::Padding::all(mm(4));

    BlockPtr words = box(column({text(QStringLiteral("AMOUNT IN WORDS"), style(9, kAccent, true), 1), gap(mm(1.5)),
                                 text(amountInWords(d.invoice.grandTotal), style(11, kDark, true))}),
                         framed);
    BoxStyle square;
    square.borderColor = kRule;
    square.borderWidth = 1;
    square.radius = 6;
    BlockPtr pay = box(row({fixed(70, qrFrame(d, 70, 62, square)), space(mm(4)),
                            flex(1, column({text(QStringLiteral("Scan to Pay"), style(11, kDark, true)),
                                            text(QStringLiteral("Use your UPI application to make a payment."),
                                                 style(9.5, kGrey))}))},
                           Cross::Center),
                       framed);
    BlockPtr note = box(
        column({text(QStringLiteral("PHARMACY NOTE"), style(9, kAccent, true), 1), gap(mm(1.5)),
                text(QStringLiteral("Please verify medicine name, quantity, batch and expiry before leaving the pharmacy."),
                     style(10, kGrey))}),
        framed);

    BoxStyle grand;
    grand.fill = kMint;
    grand.radius = 6;
    grand.padding = Paged::Padding::all(mm(3));
    SummaryPanelStyle summary;
    summary.frameColor = kRule;
    summary.frameRadius = 9;
    summary.bandFill = kDark;
    summary.bandPadding = mm(3);
    summary.title = QStringLiteral("PAYMENT SUMMARY");
    summary.titleLetterSpacing = 1;
    summary.labelColor = kGrey;
    summary.paidLabel = QStringLiteral("Amount Paid");
    summary.grandTotal = box(labelValue(QStringLiteral("GRAND TOTAL"), style(10, kAccent, true),
                                        InvoiceText::money(d.invoice.grandTotal), style(20, kDark, true)),
                             grand);
    summary.balanceFill = kAccent;
    summary.balancePadding = mm(3);

    return row({flex(1, column({words, gap(mm(4)), pay, gap(mm(4)), note})), space(mm(7)),
                fixed(mm(82), summaryPanel(d, summary))});
}

BlockPtr footer(const InvoiceData &d)
{
    FooterBandStyle s;
    s.ruleColor = kRule;
    s.caption = style(8.5, kDark, true);
    s.captionLetterSpacing = 1;
    s.note = style(9, kGrey);
    s.shares = {1, 1, 1};
    s.termsCaption = QStringLiteral("TERMS");
    s.contactCaption = QStringLiteral("CUSTOMER CARE");
    s.signGap = mm(7);
    s.signStyle = style(9, kDark);
    s.signLineColor = kDark;
    return footerBand(d, s);
}

} // namespace

InvoiceDesign design4(const InvoiceData &source)
{
    InvoiceDesign design;
    design.setup.margins = QMarginsF(0, kMarginTop, kMarginRight, kMarginBottom);
    design.setup.fontFamily = fontFamilies().first();
    const InvoiceData d = source;
    design.body = [d](PagedDocument &doc) {
        doc.setPageBackground([](PagedDocument &doc, const PagedDocument::PageInfo &, const QRectF &page) {
            doc.painter().fillRect(QRectF(page.left(), page.top() + kMarginTop, kBarWidth,
                                          page.height() - kMarginTop - kMarginBottom),
                                   kAccent);
        });
        const double x = doc.pageRect().left() + kContentLeft;
        const double width = doc.contentRect().right() - x;
        flowBlock(doc, header(d), x, width);
        flowGap(doc, mm(5));
        flowBlock(doc, statusStrip(d), x, width);
        flowGap(doc, mm(5));
        flowBlock(doc, patientBox(d), x, width);
        flowGap(doc, mm(4));
        flowBlock(doc, dispensingLine(d), x, width);
        flowGap(doc, mm(7));
        flowItemsTable(doc, d.items, {kRule, kTableHeader, kGrey, kZebra, true}, x, width, {tableTitle(d), mm(2.5)});
        flowGap(doc, mm(6));
        flowBlock(doc, lowerBand(d), x, width);
        flowGap(doc, mm(8));
        flowBlock(doc, footer(d), x, width);
        flowGap(doc, mm(5));
        flowBlock(doc,
                  text(QStringLiteral("THANK YOU • STAY HEALTHY"),
                       style(10, kAccent, true, Qt::AlignHCenter | Qt::AlignTop), 1.5),
                  x, width);
    };
    return design;
}

} // namespace Invoice
