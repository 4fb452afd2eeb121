/*
 * Lays out a sales summary as an export table with one metric per row, and passes payment method
 * labels and colours through from `PaymentMethodLook`.
 */
#include "sales_summary_report.h"

#include "collection_report.h"
#include "payment_method_look.h"

#include "formats.h"

namespace SalesSummaryReport
{

double averageBill(const SalesSummary &s)
{
    // With no bills the average is 0 instead of a division by zero; a revenue of 500 over 4 bills
    // gives 125.
    return s.bills == 0 ? 0.0 : s.revenue / s.bills;
}

QString methodLabel(const QString &method)
{
    return PaymentMethodLook::label(method);
}

QColor methodColor(const QString &method)
{
    return PaymentMethodLook::color(method);
}

ExportTable table(const SalesReportData &data, const QString &rangeLabel, const QDateTime &generatedAt)
{
    // The rows repeat the summary's own figures, and only the average bill is worked out here, so
    // the table does not recompute totals from other data.
    const SalesSummary &s = data.summary;
    ExportTable t;
    t.title = QStringLiteral("Sales Summary");
    t.subtitle = CollectionReport::subtitle(rangeLabel, QString(), generatedAt);
    t.headers = QStringList { QStringLiteral("Metric"), QStringLiteral("Value") };
    t.rows = {
        { QStringLiteral("Bills"), QString::number(s.bills) },
        { QStringLiteral("Revenue"), fmtMoney(s.revenue) },
        { QStringLiteral("Collected"), fmtMoney(s.collected) },
        { QStringLiteral("Due"), fmtMoney(s.due) },
        { QStringLiteral("GST"), fmtMoney(s.gst) },
        { QStringLiteral("Discount"), fmtMoney(s.discount) },
        { QStringLiteral("Items sold"), QString::number(s.itemsSold) },
        { QStringLiteral("Avg bill"), fmtMoney(averageBill(s)) },
    };
    return t;
}

} // namespace SalesSummaryReport
