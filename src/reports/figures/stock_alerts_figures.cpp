/*
 * Supplies the texts, colour tone, rows and export table for three stock lists: low, out and
 * expiring. A segment number picks the list, and table() passes the same number to title(),
 * subtitle() and rows() so that the heading and the lines belong together. Expiry is judged
 * against a date the caller hands in, not against the system clock.
 */
#include "stock_alerts_figures.h"

#include "data/report_period.h"

#include "formats.h"

namespace StockAlertsFigures
{

QString qtyLabel(int qty, int unitsPerPack)
{
    // A pack size of 0 must not reach the division below. A negative quantity would split badly as
    // well: -5 in packs of 10 would read "0 st + -5 tab".
    if (unitsPerPack < 2 || qty < 0)
        return QString::number(qty);
    return QStringLiteral("%1 st + %2 tab").arg(qty / unitsPerPack).arg(qty % unitsPerPack);
}

QString title(int segment)
{
    switch (segment) {
    case out:
        return QStringLiteral("Out of Stock");
    case expiring:
        return QStringLiteral("Expiring Stock");
    // A number outside the enum counts as low stock, here and in subtitle(), switchLabel() and
    // rows() alike.
    default:
        return QStringLiteral("Low Stock");
    }
}

QString subtitle(int segment)
{
    switch (segment) {
    case out:
        return QStringLiteral("Zero quantity left");
    case expiring:
        return QStringLiteral("Expiring within 90 days");
    default:
        return QStringLiteral("Less than 10 strips worth \u2014 reorder soon");
    }
}

QString switchLabel(int segment, const InventorySummary &s)
{
    switch (segment) {
    case out:
        return QStringLiteral("Out (%1)").arg(s.outCount);
    case expiring:
        return QStringLiteral("Expiring (%1)").arg(s.expiringCount);
    default:
        return QStringLiteral("Low (%1)").arg(s.lowCount);
    }
}

ReportTone qtyTone(int segment)
{
    return segment == low ? ReportTone::stockLow : ReportTone::stockOut;
}

// The result refers to a list inside `data` and must not outlive it.
const QList<StockAlertRow> &rows(int segment, const InventoryReportData &data)
{
    switch (segment) {
    case out:
        return data.outOfStock;
    case expiring:
        return data.expiring;
    default:
        return data.lowStock;
    }
}

bool isExpired(const StockAlertRow &row, const QDate &today)
{
    if (!row.expiryDate)
        return false;
    // A time part is cut off before parsing. Text that is no ISO date gives an invalid QDate,
    // which counts as not expired.
    const QDate expiry = QDate::fromString(row.expiryDate->left(10), Qt::ISODate);
    return expiry.isValid() && expiry < today;
}

QString expiryText(const StockAlertRow &row, const QDate &today)
{
    if (!row.expiryDate)
        return QStringLiteral("\u2014");
    const QString date = fmtDate(*row.expiryDate);
    return isExpired(row, today) ? date + QStringLiteral(" (expired)") : date;
}

QStringList headers()
{
    return { QStringLiteral("Medicine"), QStringLiteral("Batch"), QStringLiteral("Qty"), QStringLiteral("Expiry"),
        QStringLiteral("Rate") };
}

ExportTable table(int segment, const InventoryReportData &data, const QDateTime &asOf)
{
    ExportTable t;
    t.title = title(segment);
    t.subtitle = subtitle(segment) + QStringLiteral(" \u2022 As of ") + ReportPeriod::generatedStamp(asOf);
    t.headers = headers();
    // The day of `asOf` also decides the "(expired)" mark, so the rows agree with the stamp in the
    // subtitle.
    for (const StockAlertRow &r : rows(segment, data))
        t.rows.append({ r.itemName, r.batchNumber, qtyLabel(r.qty, r.unitsPerPack), expiryText(r, asOf.date()),
            plainPaise(toPaise(r.salesPrice)) });
    t.moneyColumns = { 4 };
    return t;
}

} // namespace StockAlertsFigures
