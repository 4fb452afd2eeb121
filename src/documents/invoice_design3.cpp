#include "invoice_design3.h"
#include "app_theme_documents.h"

#include "invoice_blocks.h"
#include "invoice_data.h"
#include "invoice_layout.h"
#include "invoice_shared_pieces.h"
#include "invoice_text.h"

namespace Invoice {

namespace {

using Paged::mm;

using namespace DocumentColors::Invoice3;

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

BlockPtr header(const InvoiceData &d)
{
    BlockPtr shop = column({text(d.pharmacyName, style(24, kText, true)),
                            text(QStringLiteral("Complete Healthcare & Medicine Store"), style(11, kLabel)),
                            d.address.isEmpty() ? nullptr : text(d.address, style(11, kLabel)),
                            metaLineBlock(d, style(11, kLabel))});
    BoxStyle chip;
    chip.fill = kMint;
    chip.radius = 5;
    chip.padding = Paged::Padding{10, 4, 10, 4};
    BlockPtr title = column({text(QStringLiteral("TAX INVOICE"), style(10, kLabel, true, kRight), 2),
                             text(QStringLiteral("INVOICE"), style(25, kGreen, true, kRight)), gap(mm(1.5)),
                             aligned(box(text(d.invoice.invoiceNo, style(12, kDarkGreen, true)), chip), Qt::AlignRight)});
    BlockPtr left = row({fixed(52, logoBox(kGreen, 14, 52)), space(mm(4)), flex(1, shop)}, Cross::Center);
    return row({flex(1, left), space(mm(6)), natural(title)});
}

BlockPtr strip()
{
    BoxStyle bar;
    bar.fill = kGreen;
    bar.radius = 5;
    bar.height = mm(2.2);
    return box(gap(0), bar);
}

BlockPtr informationBox(const InvoiceData &d)
{
    const SaleInvoice &inv = d.invoice;
    BoxStyle cell;
    cell.padding = Paged::Padding::all(mm(4));
    auto kv = [](const QString &label, const QString &value) {
        return kvRow(label, value, kLabel, true, 11.5, kText);
    };

    BlockPtr billed = column({text(QStringLiteral("BILL TO"), style(9.5, kLabel, true), 1.2), gap(mm(1)),
                              text(inv.customerName, style(15, kText, true)),
                              inv.customerPhone.isEmpty()
                                  ? nullptr
                                  : text(QStringLiteral("Phone: ") + inv.customerPhone, style(11.5, kLabel))});
    BlockPtr invoice = column({kv(QStringLiteral("Invoice Date"), InvoiceText::date(inv.saleDate)),
                               kv(QStringLiteral("Invoice Time"), InvoiceText::time(inv.saleDate)),
                               kv(QStringLiteral("Payment"), InvoiceText::paymentLabel(inv.paymentMethod))});
    // The bill carries no doctor, prescription or salesman: the counter is the shop.
    BlockPtr clinic = column({kv(QStringLiteral("Doctor"), QStringLiteral("—")),
                              kv(QStringLiteral("Prescription"), QStringLiteral("—")),
                              kvRowWrapping(QStringLiteral("Salesman"), d.pharmacyName, kLabel, true, 11.5, kText)});

    BoxStyle frame;
    frame.borderColor = kLine;
    frame.borderWidth = 1;
    frame.radius = 9;
    return box(row({flex(3, box(billed, cell)), fixed(1, divider(kLine)), flex(2, box(invoice, cell)),
                    fixed(1, divider(kLine)), flex(2, box(clinic, cell))},
                   Cross::Stretch),
               frame);
}

BlockPtr totals(const InvoiceData &d)
{
    BoxStyle grand;
    grand.fill = kMint;
    grand.radius = 6;
    grand.padding = Paged::Padding::all(mm(3));
    SummaryRowsStyle rows;
    rows.labelColor = kLabel;
    rows.paidLabel = QStringLiteral("Paid");
    rows.grandTotal = box(labelValue(QStringLiteral("GRAND TOTAL"), style(11, kDarkGreen, true),
                                     InvoiceText::money(d.invoice.grandTotal), style(19, kDarkGreen, true)),
                          grand);
    rows.balanceFill = kGreen;
    rows.balancePadding = mm(3);
    rows.balanceTextSize = 12;

    BoxStyle frame;
    frame.borderColor = kLine;
    frame.borderWidth = 1;
    frame.radius = 8;
    frame.padding = Paged::Padding::all(mm(4));
    return box(summaryRows(d, rows), frame);
}

BlockPtr bottom(const InvoiceData &d)
{
    const Paged::TextStyle note = style(10.5, kLabel);
    BoxStyle panel;
    panel.fill = kPale;
    panel.borderColor = kLine;
    panel.borderWidth = 1;
    panel.radius = 8;
    panel.padding = Paged::Padding::all(mm(4));
    BlockPtr info = box(
        column({text(QStringLiteral("IMPORTANT INFORMATION"), style(11, kDarkGreen, true), 1), gap(mm(2)),
                text(QStringLiteral("• Medicines once sold are not returnable unless damaged or expired."), note),
                text(QStringLiteral("• Please check medicine name, batch and expiry before leaving."), note),
                text(QStringLiteral("• Keep this invoice safely for future reference."), note)}),
        panel);

    BoxStyle frame;
    frame.borderColor = kLine;
    frame.borderWidth = 1;
    frame.radius = 7;
    BlockPtr caption =
        column({text(QStringLiteral("Scan & Pay"), style(11.5, kText, true)),
                text(QStringLiteral("Scan this QR code to make payment or access your digital invoice."), note)});
    BlockPtr qr = row({fixed(78, qrFrame(d, 78, 70, frame)), space(mm(4)), flex(1, caption)}, Cross::Center);
    return row({flex(1, column({info, gap(mm(5)), qr})), space(mm(8)), fixed(mm(78), totals(d))});
}

BlockPtr closing(const InvoiceData &d)
{
    BlockPtr terms = column(
        {text(QStringLiteral("TERMS & CONDITIONS"), style(10, kText, true)), gap(mm(1)),
         text(QStringLiteral("Medicines are dispensed according to applicable pharmacy regulations. Please retain this "
                             "invoice for returns, refills and warranty-related matters."),
              style(9.5, kLabel))});
    BlockPtr sign = signatureColumn(QStringLiteral("For ") + d.pharmacyName, style(9.5, kLabel), mm(10),
                                    QStringLiteral("Authorised Signatory"), style(9.5, kText, true), kText);
    return closingBlock(terms, sign, mm(48), kLine, mm(3.5));
}

} // namespace

InvoiceDesign design3(const InvoiceData &source)
{
    InvoiceDesign design;
    design.setup.margins = QMarginsF(mm(13), mm(13), mm(13), mm(13));
    design.setup.fontFamily = fontFamilies().first();
    const InvoiceData d = source;
    design.body = [d](PagedDocument &doc) {
        const double x = doc.contentRect().left();
        const double width = doc.contentRect().width();
        flowBlock(doc, header(d), x, width);
        flowGap(doc, mm(5));
        flowBlock(doc, strip(), x, width);
        flowGap(doc, mm(6));
        flowBlock(doc, informationBox(d), x, width);
        flowGap(doc, mm(7));
        flowItemsTable(doc, d.items, {kLine, kGreen, Qt::white, kPale, true}, x, width,
                       {text(QStringLiteral("MEDICINE DETAILS"), style(11, kDarkGreen, true), 1.2), mm(2.5)});
        flowGap(doc, mm(6));
        flowBlock(doc, bottom(d), x, width);
        flowGap(doc, mm(8));
        flowBlock(doc, closing(d), x, width);
        flowGap(doc, mm(5));
        flowBlock(doc,
                  text(QStringLiteral("THANK YOU FOR CHOOSING ") + d.pharmacyName.toUpper(),
                       style(11, kGreen, true, Qt::AlignHCenter | Qt::AlignTop), 1.5),
                  x, width);
    };
    return design;
}

} // namespace Invoice
