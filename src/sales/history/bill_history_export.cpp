/*
 * Builds the sales table in memory; it touches no file or printer and takes the time of generation
 * as an argument. `rangeLabel` gives the text the subtitle starts with and `cap` the note it may
 * carry, and the caller hands both to `table`. `table` cuts nothing itself and counts and sums
 * just the bills it gets, so after a cut the totals cover the kept bills, not everything that
 * matched. Headers, cells, footer and money columns are tied together by position alone.
 */
#include "bill_history_export.h"

#include "sale_history_format.h"

#include "invoice_text.h"

namespace BillHistoryExport {

using InvoiceText::plainAmount;

QString rangeLabel(const QString &dateFrom, const QString &dateTo)
{
    if (dateFrom.isEmpty() && dateTo.isEmpty())
        return QStringLiteral("All dates");
    // At least one side is set here, so "…" can stand on one side only.
    const QString none = QStringLiteral("\u2026");
    return (dateFrom.isEmpty() ? none : dateFrom) + QStringLiteral(" \u2192 ") + (dateTo.isEmpty() ? none : dateTo);
}

Capped cap(const QList<SaleInvoice> &bills)
{
    if (bills.size() <= kCap)
        return {bills, QString()};
    // `arg` fills the lowest place number left, so the cap must come before the full count.
    return {bills.first(kCap), QStringLiteral("Showing first %1 of %2 \u2014 narrow the date range for the rest")
                                   .arg(kCap)
                                   .arg(bills.size())};
}

QString generatedStamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

ExportTable table(const QList<SaleInvoice> &bills, const QString &rangeLabel, const QString &capNote,
                  const QDateTime &generatedAt)
{
    ExportTable t;
    t.title = QStringLiteral("Sales History");
    t.headers = QStringList{QStringLiteral("Invoice"),  QStringLiteral("Date"),     QStringLiteral("Customer"),
                            QStringLiteral("Phone"),    QStringLiteral("Payment"),  QStringLiteral("Status"),
                            QStringLiteral("Items"),    QStringLiteral("Subtotal"), QStringLiteral("Discount"),
                            QStringLiteral("GST"),      QStringLiteral("Total"),    QStringLiteral("Paid"),
                            QStringLiteral("Due")};

    qint64 items = 0;
    double subtotal = 0, discount = 0, gst = 0, total = 0, paid = 0, due = 0;
    int cancelled = 0;
    for (const SaleInvoice &b : bills) {
        // Only this exact text counts as cancelled; any other status, an empty one too, is shown
        // as "Completed" and added to the totals.
        const bool isCancelled = b.status == QLatin1String("cancelled");
        t.rows.append(QStringList{b.invoiceNo, SaleHistoryFormat::billDate(b.saleDate), b.customerName,
                                  b.customerPhone, SaleHistoryFormat::paymentLabel(b.paymentMethod),
                                  isCancelled ? QStringLiteral("Cancelled") : QStringLiteral("Completed"),
                                  QString::number(b.itemCount), plainAmount(b.subtotal), plainAmount(b.discount),
                                  plainAmount(b.gstAmount), plainAmount(b.grandTotal), plainAmount(b.paidAmount),
                                  plainAmount(b.dueAmount)});
        // The row is already in the table, so skipping here touches only the sums. Bills of 100,
        // 50 (cancelled) and 30 give three rows, a total of 130 and "3 bills (1 cancelled excluded
        // from totals)".
        if (isCancelled) {
            ++cancelled;
            continue;
        }
        items += b.itemCount;
        subtotal += b.subtotal;
        discount += b.discount;
        gst += b.gstAmount;
        total += b.grandTotal;
        paid += b.paidAmount;
        due += b.dueAmount;
    }

    QString subtitle = rangeLabel + QStringLiteral(" \u2022 ") + QString::number(bills.size()) + QStringLiteral(" bills");
    if (cancelled > 0)
        subtitle += QStringLiteral(" (%1 cancelled excluded from totals)").arg(cancelled);
    if (!capNote.isEmpty())
        subtitle += QStringLiteral(" \u2022 ") + capNote;
    subtitle += QStringLiteral(" \u2022 Generated ") + generatedStamp(generatedAt);
    t.subtitle = subtitle;

    // Five empty cells follow the label, so the item count lands in column 6, under "Items", and
    // the sums in 7 to 12. A new column has to shift headers, rows, footer and `moneyColumns`
    // alike.
    t.footer = QStringList{QStringLiteral("TOTAL (excl. cancelled)"),
                           QString(), QString(), QString(), QString(), QString(),
                           QString::number(items), plainAmount(subtotal), plainAmount(discount), plainAmount(gst),
                           plainAmount(total), plainAmount(paid), plainAmount(due)};
    t.moneyColumns = {7, 8, 9, 10, 11, 12};
    return t;
}

} // namespace BillHistoryExport
