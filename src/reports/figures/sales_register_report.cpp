/*
 * Turns the server's per-day sales totals into register rows, newest first, and writes them out as
 * a headline, a note and an export table. days() builds the rows and takes each due from dueOf();
 * headline() and table() then work on those rows alone. Amounts become paise row by row before
 * they are added, so a footer equals the sum of the cells above it.
 */
#include "sales_register_report.h"

#include "formats.h"

#include <algorithm>

qint64 RegisterDay::revenuePaise() const
{
    return toPaise(revenue);
}

qint64 RegisterDay::duePaise() const
{
    return toPaise(due);
}

namespace SalesRegisterReport
{

double dueOf(const DailySales &day, const SalesReportData &data)
{
    if (day.due > 0 || data.invoices.isEmpty() || data.invoicesCapped)
        return day.due;
    double sum = 0;
    bool matched = false;
    for (const SaleInvoiceRow &row : data.invoices) {
        // Cutting to ten characters drops a time part, so a bill of "2026-03-31T09:15" counts for
        // the day "2026-03-31".
        if (row.isCancelled() || row.saleDate.left(10) != day.date)
            continue;
        matched = true;
        sum += row.dueAmount;
    }
    // `matched` tells a day whose bills are all paid (sum 0) from a day without bills in the list,
    // which keeps the server's figure.
    return matched ? sum : day.due;
}

QList<RegisterDay> days(const SalesReportData &data)
{
    QList<RegisterDay> out;
    out.reserve(data.daily.size());
    for (const DailySales &d : data.daily)
        out.append(RegisterDay { d.date, d.bills, d.revenue, dueOf(d, data) });
    // Comparing the texts gives date order only while dates are written year first, as in
    // "2026-03-31".
    std::stable_sort(
        out.begin(), out.end(), [](const RegisterDay &a, const RegisterDay &b) { return a.date > b.date; });
    return out;
}

Totals totals(const QList<RegisterDay> &days)
{
    Totals t;
    for (const RegisterDay &d : days) {
        t.bills += d.bills;
        t.revenue += d.revenuePaise();
        t.due += d.duePaise();
    }
    return t;
}

QString headline(const QList<RegisterDay> &days)
{
    return QStringLiteral("Day-wise counter sales \u2022 Total ") + fmtPaise(totals(days).revenue);
}

QString note(const SalesReportData &data)
{
    if (data.invoicesCapped)
        return QStringLiteral("Revenue counts completed invoices only (server totals). Invoice list shows latest %1 "
                              "of %2 \u2014 due per day comes from server totals.")
            .arg(data.invoices.size())
            .arg(data.invoiceCount);
    return QStringLiteral("Revenue counts completed invoices only. Due is derived from invoices in the period.");
}

QStringList headers()
{
    return { QStringLiteral("Date"), QStringLiteral("Bills"), QStringLiteral("Revenue"), QStringLiteral("Collected"),
        QStringLiteral("Due") };
}

ExportTable table(const QList<RegisterDay> &days, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Sales Register");
    t.subtitle = subtitle;
    t.headers = headers();
    for (const RegisterDay &d : days)
        t.rows.append({ fmtDate(d.date), QString::number(d.bills), plainPaise(d.revenuePaise()),
            plainPaise(d.collectedPaise()), plainPaise(d.duePaise()) });
    const Totals sum = totals(days);
    t.footer = QStringList { QStringLiteral("TOTAL"), QString::number(sum.bills), plainPaise(sum.revenue),
        plainPaise(sum.collected()), plainPaise(sum.due) };
    // Zero-based indexes of Revenue, Collected and Due, to be kept in step with headers().
    t.moneyColumns = { 2, 3, 4 };
    return t;
}

} // namespace SalesRegisterReport
