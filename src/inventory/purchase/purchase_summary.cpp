/*
 * Adds up the valid rows of a bill and words the figures for its confirmation. `of` fills the
 * counts, totals and discount only; the distributor, invoice number, date, `editing` and
 * `storedLinesRemoved` keep their defaults until the caller sets them, which has to happen before
 * the texts are asked for. The text methods compute nothing new except the grand total.
 */
#include "purchase_summary.h"
#include "clean_text.h"
#include "formats.h"

#include "json_read.h"
#include "purchase_row.h"

#include <cmath>

PurchaseSummary PurchaseSummary::of(const QList<const PurchaseRow *> &rows, const QString &billDiscountText)
{
    PurchaseSummary s;
    QList<BillLine> lines;
    for (const PurchaseRow *r : rows) {
        // An incomplete row is only counted; its quantity and amounts stay out of the totals.
        if (!r->isValid()) {
            ++s.skipped;
            continue;
        }
        ++s.medicines;
        s.totalQty += r->quantity();
        // The values are matched to the fields of BillLine by position, so their order must follow
        // that struct.
        lines.append(
            BillLine { r->discountPercent(), r->freeQty(), r->gstPercent(), r->quantity(), r->purchaseRate() });
    }
    s.totals = billTotals(lines);
    s.billDiscountPercent = readPercent(billDiscountText);
    // With a taxable total of 1000 and the text "10", the discount is 100 and the taxable amount
    // 900; GST of 120 is added unreduced, for a grand total of 1020. A negative percent gives no
    // discount, and `lines` then leaves the discount line out.
    s.billDiscount = s.billDiscountPercent > 0 ? s.billDiscountPercent * s.totals.taxable / 100 : 0;
    s.taxable = s.totals.taxable - s.billDiscount;
    return s;
}

double PurchaseSummary::readPercent(const QString &text)
{
    // own number rule: a percentage
    return Json::parseDoubleText(text.trimmed()).value_or(0);
}

QString PurchaseSummary::rupees(double v)
{
    return fmtAmount(v);
}

QString PurchaseSummary::percent(double v)
{
    // Whole numbers lose their decimals and others are rounded to one: 7.26 gives "7.3" and 2.96
    // gives "3.0".
    return v == std::floor(v) ? QString::number(v, 'f', 0) : QString::number(v, 'f', 1);
}

QString PurchaseSummary::title() const
{
    return editing ? QStringLiteral("Update Bill") : QStringLiteral("Save Purchase");
}

QList<std::pair<QString, QString>> PurchaseSummary::lines() const
{
    const QString dash = QStringLiteral("—");
    QList<std::pair<QString, QString>> out {
        { QStringLiteral("Distributor"), distributor.isEmpty() ? dash : CleanText::shown(distributor) },
        { QStringLiteral("Invoice No"), invoiceNo.isEmpty() ? dash : invoiceNo },
        { QStringLiteral("Date"), date.toString(QStringLiteral("dd/MM/yyyy")) },
        { QString(), QString() },
        { QStringLiteral("Medicines"), QString::number(medicines) + QStringLiteral(" item(s)") },
        { QStringLiteral("Total Qty"), QString::number(totalQty) },
        { QStringLiteral("Subtotal (after row disc.)"), rupees(totals.taxable) },
    };
    // For information only: the subtotal above is already net of row discounts, so this amount is
    // not subtracted again. The bill discount below is what leads from the subtotal to the taxable
    // amount.
    if (totals.discount > 0)
        out.append({ QStringLiteral("Row Discount"), QStringLiteral("-") + rupees(totals.discount) });
    if (billDiscountPercent > 0)
        out.append({ QStringLiteral("Bill Discount ") + percent(billDiscountPercent) + QStringLiteral("%"),
            QStringLiteral("-") + rupees(billDiscount) });
    out.append({ QStringLiteral("Taxable Amount"), rupees(taxable) });
    out.append({ QStringLiteral("GST (CGST+SGST)"), rupees(totals.gst) });
    out.append({ QStringLiteral("Grand Total"), rupees(grandTotal()) });
    return out;
}

QString PurchaseSummary::warning() const
{
    // Both sentences can appear together: one skipped row and two removed lines give "1 incomplete
    // row is skipped and will not be saved. 2 lines of the stored bill will be removed."
    QStringList parts;
    if (skipped > 0)
        parts.append(QString::number(skipped)
            + (skipped == 1 ? QStringLiteral(" incomplete row is skipped and will not be saved.")
                            : QStringLiteral(" incomplete rows are skipped and will not be saved.")));
    if (storedLinesRemoved > 0)
        parts.append(QString::number(storedLinesRemoved)
            + (storedLinesRemoved == 1 ? QStringLiteral(" line of the stored bill will be removed.")
                                       : QStringLiteral(" lines of the stored bill will be removed.")));
    return parts.join(QLatin1Char(' '));
}

QString PurchaseSummary::note() const
{
    return editing ? QStringLiteral("This replaces the original bill (stock untouched check applies).")
                   : QStringLiteral("This adds to purchases + stock together.");
}
