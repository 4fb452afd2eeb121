/*
 * Turns a list of due bookings into the Due List's headline and export table. The rows, the footer
 * and the headline all take a booking's due from ReportStats::dueOf, so a change to that rule
 * reaches them together. The list is neither filtered nor sorted here; the caller passes it ready.
 */
#include "due_list_report.h"

#include "report_stats.h"

#include "formats.h"

namespace DueListReport
{

double totalDue(const QList<BookingModel> &dues)
{
    double sum = 0;
    for (const BookingModel &b : dues)
        sum += ReportStats::dueOf(b);
    return sum;
}

QString headline(const QList<BookingModel> &dues)
{
    return QStringLiteral("%1 pending \u2022 Total due %2").arg(dues.size()).arg(fmtMoney(totalDue(dues)));
}

QStringList headers()
{
    return { QStringLiteral("Patient"), QStringLiteral("Mobile"), QStringLiteral("Doctor"), QStringLiteral("Date"),
        QStringLiteral("Fee"), QStringLiteral("Paid"), QStringLiteral("Due") };
}

ExportTable table(const QList<BookingModel> &dues, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Due List");
    t.subtitle = subtitle;
    t.headers = headers();
    for (const BookingModel &b : dues)
        t.rows.append({ b.patientName, b.patientMobile, b.doctorName, fmtDate(b.bookingDate),
            fmtMoney(b.consultationFee.value_or(0)), fmtMoney(b.paidAmount.value_or(0)),
            fmtMoney(ReportStats::dueOf(b)) });
    // Five empty cells follow "TOTAL" so that the sum lands in the seventh column, "Due"; a new
    // column needs another cell here.
    t.footer = QStringList { QStringLiteral("TOTAL"), QString(), QString(), QString(), QString(), QString(),
        fmtMoney(totalDue(dues)) };
    return t;
}

} // namespace DueListReport
