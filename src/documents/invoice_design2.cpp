#include "invoice_design2.h"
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

// Black and white only: greys for labels, the customer's phone and the table lines.
using namespace DocumentColors::Invoice2;

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

BlockPtr header(const InvoiceData &d)
{
    BlockPtr shop = column({text(d.pharmacyName, style(26, kBlack, true)),
                            d.address.isEmpty() ? nullptr : text(d.address, style(11.5, kLabel)),
                            metaLineBlock(d, style(11.5, kLabel))});
    BlockPtr title = column({text(QStringLiteral("TAX INVOICE"), style(13, kLabel, true, kRight), 2),
                             text(d.invoice.invoiceNo, style(22, kBlack, true, kRight))});
    BlockPtr left = row({fixed(46, logoBox(kBlack, 0, 46)), space(mm(4)), flex(1, shop)}, Cross::Center);
    return row({flex(1, left), space(mm(6)), natural(title)});
}

BlockPtr informationBox(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    BoxStyle half;
    half.padding = Paged::Padding::all(mm(4));

    BlockPtr billed = column({text(QStringLiteral("BILLED TO"), style(10.5, kLabel, true), 1.2), gap(mm(1)),
                              text(inv.customerName, style(16, kBlack, true)),
                              inv.customerPhone.isEmpty()
                                  ? nullptr
                                  : text(QStringLiteral("Phone: ") + inv.customerPhone, style(12, kPhone))});

    BoxStyle stamp;
    stamp.borderColor = kBlack;
    stamp.borderWidth = 1.5;
    stamp.padding = Paged::Padding{10, 1, 10, 1};
    BoxStyle rowPad;
    rowPad.padding = Paged::Padding{0, 2, 0, 2};
    BlockPtr payment = box(row({flex(1, text(QStringLiteral("Payment"), style(11.5, kLabel))),
                                natural(box(text(InvoiceText::paymentLabel(inv.paymentMethod),
                                                 style(11.5, kBlack, true), 1),
                                            stamp))},
                               Cross::Center),
                           rowPad);
    BlockPtr when = column({kvRow(QStringLiteral("Date"), InvoiceText::date(inv.saleDate), kLabel, false, 11.5),
                            kvRow(QStringLiteral("Time"), InvoiceText::time(inv.saleDate), kLabel, false, 11.5),
                            payment});

    BoxStyle frame;
    frame.borderColor = kBlack;
    frame.borderWidth = 1;
    return box(row({flex(1, box(billed, half)), fixed(1, divider(kBlack)), flex(1, box(when, half))}, Cross::Stretch),
               frame);
}

BlockPtr totals(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    const double half = inv.gstAmount / 2;
    auto line = [](const QString &label, const QString &value) { return kvRow(label, value, kLabel, true, 11); };

    BoxStyle grand;
    grand.borderColor = kBlack;
    grand.topRule = 3;
    grand.bottomRule = 1;
    grand.padding = Paged::Padding{0, 3 + mm(3), 0, 1 + mm(3)};
    BoxStyle balance;
    balance.fill = kBlack;
    balance.padding = Paged::Padding::all(mm(3));
    const Paged::TextStyle white = style(12, Qt::white, true);

    return column({
        line(QStringLiteral("Subtotal"), InvoiceText::money(inv.subtotal)),
        line(QStringLiteral("CGST"), InvoiceText::money(half)),
        line(QStringLiteral("SGST"), InvoiceText::money(half)),
        inv.discount > 0 ? line(QStringLiteral("Discount"), QStringLiteral("-") + InvoiceText::money(inv.discount))
                         : nullptr,
        box(labelValue(QStringLiteral("Grand Total"), style(13, kBlack, true), InvoiceText::money(inv.grandTotal),
                       style(24, kBlack, true)),
            grand),
        line(QStringLiteral("Paid"), InvoiceText::money(inv.paidAmount)),
        box(labelValue(QStringLiteral("Balance due"), white, InvoiceText::money(inv.dueAmount), white), balance),
    });
}

BlockPtr bottom(const InvoiceData &d)
{
    BoxStyle wordsBox;
    wordsBox.borderColor = kLight;
    wordsBox.borderWidth = 1;
    wordsBox.padding = Paged::Padding::all(mm(3.5));
    BlockPtr words = box(column({text(QStringLiteral("Amount in words"), style(12, kLabel)), gap(mm(1)),
                                 text(amountInWords(d.invoice.grandTotal), style(12.5, kBlack, true))}),
                         wordsBox);

    BoxStyle frame;
    frame.borderColor = kBlack;
    frame.borderWidth = 1;
    BlockPtr qr = row({fixed(92, qrFrame(d, 92, 84, frame)), space(mm(4)),
                       flex(1, text(QStringLiteral("Scan to view or pay\nKeep this invoice for returns and refills."),
                                    style(11.5, kLabel)))},
                      Cross::Center);
    return row({flex(1, column({words, gap(mm(5)), qr})), space(mm(8)), fixed(mm(80), totals(d))});
}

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

InvoiceDesign design2(const InvoiceData &source)
{
    InvoiceDesign design;
    design.setup.margins = QMarginsF(mm(14), mm(14), mm(14), mm(14));
    design.setup.fontFamily = fontFamilies().first();
    const InvoiceData d = source;
    design.body = [d](PagedDocument &doc) {
        const double x = doc.contentRect().left();
        const double width = doc.contentRect().width();
        flowBlock(doc, header(d), x, width);
        flowGap(doc, mm(6));
        flowBlock(doc, informationBox(d), x, width);
        flowGap(doc, mm(6));
        flowItemsTable(doc, d.items, {kLight, kBlack, Qt::white, std::nullopt, false}, x, width);
        flowGap(doc, mm(6));
        flowBlock(doc, bottom(d), x, width);
        flowGap(doc, mm(8));
        flowBlock(doc, closing(d), x, width);
        flowGap(doc, mm(5));
        flowBlock(doc, text(QStringLiteral("GET WELL SOON"), style(12, kBlack, true, Qt::AlignHCenter | Qt::AlignTop), 1),
                  x, width);
    };
    return design;
}

} // namespace Invoice
