/*
 * Builds the headline and the export table for a list of due bookings, in the order received. Both
 * take their total from totalDue, which adds the booking model's own due in whole paise, so
 * headline and footer state one sum. Nothing is filtered here: a booking in the list gets a row
 * whatever its status or due.
 */
#include "due_list_report.h"

#include "report_stats.h"

#include "formats.h"

namespace DueListReport
{

qint64 duePaise(const BookingModel &booking)
{
    return booking.duePaise();
}

qint64 totalDue(const QList<BookingModel> &dues)
{
    qint64 sum = 0;
    for (const BookingModel &b : dues)
        sum += duePaise(b);
    return sum;
}

QString headline(const QList<BookingModel> &dues)
{
    return QStringLiteral("%1 pending \u2022 Total due %2").arg(dues.size()).arg(fmtPaise(totalDue(dues)));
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
            plainPaise(toPaise(b.consultationFee.value_or(0))), plainPaise(toPaise(b.paidAmount.value_or(0))),
            plainPaise(duePaise(b)) });
    t.footer = QStringList { QStringLiteral("TOTAL"), QString(), QString(), QString(), QString(), QString(),
        plainPaise(totalDue(dues)) };
    // Zero-based positions of Fee, Paid and Due in headers().
    t.moneyColumns = { 4, 5, 6 };
    return t;
}

} // namespace DueListReport
