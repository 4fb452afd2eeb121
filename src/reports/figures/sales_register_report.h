#pragma once

#include "data/sales_report_data.h"

#include "export_table.h"

#include <QList>
#include <QString>

/// One day of the sales register.
struct RegisterDay {
    QString date;
    int bills = 0;
    double revenue = 0;
    double due = 0;
    /// Revenue less due, not clamped.
    double collected() const { return revenue - due; }
    /// The figures as shown, in paise: collected + due = revenue exactly.
    qint64 revenuePaise() const;
    qint64 duePaise() const;
    qint64 collectedPaise() const { return revenuePaise() - duePaise(); }

    bool operator==(const RegisterDay &other) const = default;
};

namespace SalesRegisterReport
{

/// The due of one day: the server's figure when it gives one (above 0), when
/// no invoice rows are held, or when the invoice list is capped (a partial
/// list would under-count); otherwise the dues of the day's bills that are not
/// cancelled, matched on the first ten characters of their date, or the
/// server's figure when no bill matches.
double dueOf(const DailySales &day, const SalesReportData &data);
/// The answer's days, newest date first whatever order they came in (days
/// of one date keep their order), each with its due.
QList<RegisterDay> days(const SalesReportData &data);
/// "Day-wise counter sales • Total ₹12,500.00"
QString headline(const QList<RegisterDay> &days);
/// The grey note under the table.
QString note(const SalesReportData &data);
QStringList headers();
ExportTable table(const QList<RegisterDay> &days, const QString &subtitle);

/// The sums of the rows as shown, in paise, so each column adds up to its footer.
struct Totals {
    qint64 bills = 0;
    qint64 revenue = 0;
    qint64 due = 0;
    qint64 collected() const { return revenue - due; }
};
Totals totals(const QList<RegisterDay> &days);

} // namespace SalesRegisterReport
