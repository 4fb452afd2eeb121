#include "receipt_design.h"

#include "amount_in_words.h"
#include "invoice_blocks.h"
#include "invoice_data.h"
#include "invoice_layout.h"
#include "invoice_shared_pieces.h"
#include "invoice_text.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>
#include <memory>

namespace Receipt {

namespace {

using namespace Invoice;
using Paged::mm;

/// Sizes chosen for reading at arm's length off a roll; never under 8 points,
/// below which a 203 dpi head breaks the letters up.
struct Sizes
{
    double shop;
    double body;
    double small;
    double total;
    double qr;
};

Sizes sizesFor(Roll roll)
{
    if (roll == Roll::mm58)
        return {11, 8, 8, 10, mm(40)};
    return {13, 9, 8, 11, mm(46)};
}

constexpr double kTopMm = 3;
constexpr double kBottomMm = 6;
/// PDF readers refuse pages taller than 200 inches.
constexpr double kLongestPagePoints = 14400;

const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

Paged::TextStyle ink(double size, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    return style(size, Qt::black, bold, alignment);
}

BlockPtr rule()
{
    return drawn(0, mm(3), [](PagedDocument &doc, const QRectF &r) {
        const double y = r.center().y();
        doc.drawLine(QPointF(r.left(), y), QPointF(r.right(), y), Qt::black, 0.6, Paged::BorderStyle::Dashed);
    });
}

BlockPtr pair(const QString &label, const QString &value, double size, bool bold = false)
{
    return kvRow(label, value, Qt::black, bold, size, Qt::black);
}

BlockPtr cancelledBanner(const Sizes &s)
{
    BoxStyle frame;
    frame.borderColor = Qt::black;
    frame.borderWidth = 1.5;
    frame.padding = Paged::Padding{2, 3, 2, 3};
    return box(text(QStringLiteral("CANCELLED"), ink(s.total + 3, true, kCentre)), frame);
}

QList<BlockPtr> shopBlocks(const InvoiceData &d, const Sizes &s)
{
    QList<BlockPtr> out;
    out << text(d.pharmacyName, ink(s.shop, true, kCentre));
    if (!d.address.isEmpty())
        out << text(d.address, ink(s.small, false, kCentre));
    if (!d.mobileNumber.isEmpty())
        out << text(QStringLiteral("Phone: ") + d.mobileNumber, ink(s.small, false, kCentre));
    if (!d.gstin.isEmpty())
        out << text(QStringLiteral("GSTIN: ") + d.gstin, ink(s.small, false, kCentre));
    if (!d.licenseNumber.isEmpty())
        out << text(QStringLiteral("D.L. No.: ") + d.licenseNumber, ink(s.small, false, kCentre));
    return out;
}

QList<BlockPtr> billBlocks(const InvoiceData &d, const Sizes &s)
{
    const SaleInvoice &inv = d.invoice;
    QList<BlockPtr> out;
    out << text(QStringLiteral("Tax Invoice"), ink(s.body + 1, true, kCentre)) << gap(mm(1));
    out << pair(QStringLiteral("Bill No."), inv.invoiceNo, s.body, true);
    const QString time = InvoiceText::time(inv.saleDate);
    out << pair(QStringLiteral("Date"), InvoiceText::date(inv.saleDate) + (time.isEmpty() ? QString() : QStringLiteral(" ") + time),
                s.body);
    out << kvRowWrapping(QStringLiteral("Customer"), inv.customerName, Qt::black, false, s.body, Qt::black);
    if (!inv.customerPhone.isEmpty())
        out << pair(QStringLiteral("Mobile"), inv.customerPhone, s.body);
    return out;
}

/// One bill line: its name across the roll, then batch and expiry, then the
/// quantity at the price of its unit beside the amount. Long names wrap instead of running
/// past the head's edge; on the narrow roll the quantity takes a line of its
/// own, so neither it nor the MRP is broken in two.
BlockPtr lineBlock(int position, const SaleInvoiceItem &item, Roll roll, const Sizes &s)
{
    const QString batch = item.batchNumber.isEmpty() ? QStringLiteral("-") : item.batchNumber;
    const QString expiry = item.expiryDate.isEmpty() ? QStringLiteral("-") : item.expiryDate;
    // The price of the unit the quantity counts, so quantity times price is the amount.
    const QString price = InvoiceText::linePrice(item).price;
    const BlockPtr amount = text(InvoiceText::plainAmount(item.lineTotal), ink(s.body, true, kRight));
    QList<BlockPtr> parts{text(QString::number(position) + QStringLiteral(". ") + item.itemName, ink(s.body, true)),
                          text(QStringLiteral("Batch: ") + batch + QStringLiteral(", Exp: ") + expiry, ink(s.small))};
    if (roll == Roll::mm58) {
        parts << text(item.qtyLabel(), ink(s.small))
              << row({flex(1, text(QStringLiteral("MRP ") + price, ink(s.small))), space(mm(2)), natural(amount)},
                     Cross::Bottom);
    } else {
        parts << row({flex(1, text(InvoiceText::quantityTimesPrice(item), ink(s.small))), space(mm(2)),
                      natural(amount)},
                     Cross::Bottom);
    }
    BoxStyle padded;
    padded.padding = Paged::Padding{0, 1.5, 0, 1.5};
    return box(column(parts), padded);
}

QList<BlockPtr> totalBlocks(const InvoiceData &d, const Sizes &s)
{
    const SaleInvoice &inv = d.invoice;
    const InvoiceText::TaxHalves tax = InvoiceText::taxHalves(inv.gstAmount);
    QList<BlockPtr> out;
    out << pair(QStringLiteral("Subtotal"), InvoiceText::money(inv.subtotal), s.body);
    out << pair(QStringLiteral("CGST"), InvoiceText::money(tax.cgst), s.body);
    out << pair(QStringLiteral("SGST"), InvoiceText::money(tax.sgst), s.body);
    out << pair(QStringLiteral("Discount"), discountText(inv.discount), s.body);
    out << gap(mm(1)) << pair(QStringLiteral("GRAND TOTAL"), InvoiceText::money(inv.grandTotal), s.total, true)
        << gap(mm(1));
    out << pair(QStringLiteral("Paid"), InvoiceText::money(inv.paidAmount), s.body);
    out << pair(QStringLiteral("Balance Due"), InvoiceText::money(inv.dueAmount), s.body, true);
    out << pair(QStringLiteral("Payment"), InvoiceText::paymentLabel(inv.paymentMethod), s.body);
    return out;
}

QList<BlockPtr> receiptBlocks(const InvoiceData &d, Roll roll)
{
    const Sizes s = sizesFor(roll);
    QList<BlockPtr> out;
    if (d.invoice.isCancelled())
        out << cancelledBanner(s) << gap(mm(2));
    out << shopBlocks(d, s) << rule() << billBlocks(d, s) << rule();
    for (int i = 0; i < d.items.size(); ++i)
        out << lineBlock(i + 1, d.items[i], roll, s);
    out << rule() << totalBlocks(d, s) << rule();
    out << text(QStringLiteral("Amount in words"), ink(s.small, true))
        << text(amountInWords(d.invoice.grandTotal), ink(s.small)) << gap(mm(3));
    out << aligned(qrBox(d, s.qr), Qt::AlignHCenter) << gap(mm(3));
    out << text(QStringLiteral("Get well soon!"), ink(s.body + 1, true, kCentre));
    return out;
}

double sideMarginPoints(Roll roll)
{
    return mm((paperWidthMm(roll) - printableWidthMm(roll)) / 2);
}

PagedDocument::Setup setupFor(Roll roll, double heightPoints)
{
    PagedDocument::Setup setup;
    setup.pageSize = QPageSize(QSizeF(mm(paperWidthMm(roll)), heightPoints), QPageSize::Point, QString(),
                               QPageSize::ExactMatch);
    const double side = sideMarginPoints(roll);
    setup.margins = QMarginsF(side, mm(kTopMm), side, mm(kBottomMm));
    setup.fontFamily = fontFamilies().first();
    return setup;
}

} // namespace

double paperWidthMm(Roll roll)
{
    return roll == Roll::mm58 ? 58 : 80;
}

double printableWidthMm(Roll roll)
{
    return roll == Roll::mm58 ? 48 : 72;
}

InvoiceDesign build(const InvoiceData &source, Roll roll)
{
    const auto blocks = std::make_shared<const QList<BlockPtr>>(receiptBlocks(source, roll));
    const PagedDocument::Body body = [blocks](PagedDocument &doc) {
        for (const BlockPtr &block : *blocks)
            if (block)
                flowBlock(doc, block, doc.left(), doc.width());
    };

    // Measure the receipt on a page of the longest length to learn how long
    // it is; the real page is then cut to that, as the roll is. Only the
    // blocks' heights are asked for, at the writer's resolution: nothing is
    // drawn, and no scratch document is written.
    double contentHeight = 0;
    {
        QBuffer scratch;
        QPdfWriter writer(&scratch);
        writer.setResolution(1200);
        const PagedDocument::Setup tall = setupFor(roll, kLongestPagePoints);
        PagedDocument::measure(writer, tall, [&blocks, &contentHeight](PagedDocument &doc) {
            double sum = 0;
            for (const BlockPtr &block : *blocks)
                if (block)
                    sum += block->height(doc, doc.width());
            // Taller than the longest page: the body flows on to another.
            contentHeight = sum <= doc.remaining() ? sum : kLongestPagePoints;
        });
    }
    const double height
        = std::min(kLongestPagePoints, contentHeight + mm(kTopMm) + mm(kBottomMm) + 2);

    InvoiceDesign design;
    design.setup = setupFor(roll, height);
    design.body = body;
    return design;
}

QSizeF pageMillimetres(const InvoiceDesign &design)
{
    return design.setup.pageSize.size(QPageSize::Millimeter);
}

} // namespace Receipt
