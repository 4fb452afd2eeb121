/*
 * Lays out the sales totals as a two-column export table of metric and value, one figure per row.
 * Amounts go through paise before they become text, while bills and items sold are plain counts.
 */
#include "sales_summary_report.h"

#include "collection_report.h"

#include "formats.h"

namespace SalesSummaryReport
{

double averageBill(const SalesSummary &s)
{
    return s.bills == 0 ? 0.0 : s.revenue / s.bills;
}

ExportTable table(const SalesReportData &data, const QString &rangeLabel, const QDateTime &generatedAt)
{
    const SalesSummary &s = data.summary;
    ExportTable t;
    t.title = QStringLiteral("Sales Summary");
    t.subtitle = CollectionReport::subtitle(rangeLabel, QString(), generatedAt);
    t.headers = QStringList { QStringLiteral("Metric"), QStringLiteral("Value") };
    t.rows = {
        { QStringLiteral("Bills"), QString::number(s.bills) },
        { QStringLiteral("Revenue"), plainPaise(toPaise(s.revenue)) },
        { QStringLiteral("Collected"), plainPaise(toPaise(s.collected)) },
        { QStringLiteral("Due"), plainPaise(toPaise(s.due)) },
        { QStringLiteral("GST"), plainPaise(toPaise(s.gst)) },
        { QStringLiteral("Discount"), plainPaise(toPaise(s.discount)) },
        { QStringLiteral("Items sold"), QString::number(s.itemsSold) },
        { QStringLiteral("Avg bill"), plainPaise(toPaise(averageBill(s))) },
    };
    // Zero-based indexes of the rows that hold amounts; 0 and 6 are the counts. A metric inserted
    // or moved above means renumbering this list.
    t.moneyRows = { 1, 2, 3, 4, 5, 7 };
    return t;
}

} // namespace SalesSummaryReport
