#include "sales_summary_report.h"

#include "collection_report.h"

#include "formats.h"

namespace SalesSummaryReport
{

double averageBill(const SalesSummary &s)
{
    return s.bills == 0 ? 0.0 : s.revenue / s.bills;
}

QString methodLabel(const QString &method)
{
    const QString m = method.toLower();
    if (m == QLatin1String("cash"))
        return QStringLiteral("Cash");
    if (m == QLatin1String("upi"))
        return QStringLiteral("UPI");
    if (m == QLatin1String("card"))
        return QStringLiteral("Card");
    if (m == QLatin1String("credit"))
        return QStringLiteral("Credit");
    return method.isEmpty() ? QStringLiteral("\u2014") : method;
}

QColor methodColor(const QString &method)
{
    const QString m = method.toLower();
    if (m == QLatin1String("cash"))
        return QColor(0x10, 0xB9, 0x81);
    if (m == QLatin1String("upi"))
        return QColor(0x3B, 0xAF, 0xDA);
    if (m == QLatin1String("card"))
        return QColor(0x0F, 0x9D, 0x7A);
    if (m == QLatin1String("credit"))
        return QColor(0xF5, 0x9E, 0x0B);
    return QColor(0x6B, 0x72, 0x80);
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
