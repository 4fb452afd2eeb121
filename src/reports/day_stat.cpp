/*
 * Groups bookings by their date text and builds the Daily Register's headline and export table
 * from the groups. dailyStats makes one entry per date, and headline and table then work on that
 * list in the order given, sharing totalCollected so that both show the same total.
 */
#include "day_stat.h"

#include "booking_status.h"
#include "formats.h"

#include <QMap>

namespace
{

double totalCollected(const QList<DayStat> &days)
{
    double sum = 0;
    for (const DayStat &d : days)
        sum += d.collected;
    return sum;
}

} // namespace

QList<DayStat> dailyStats(const QList<BookingModel> &bookings)
{
    // QString's ordering is the character-by-character one the register sorts by.
    QMap<QString, DayStat> byDate;
    for (const BookingModel &b : bookings) {
        DayStat &d = byDate[b.bookingDate];
        d.date = b.bookingDate;
        ++d.bookings;
        // A cancelled booking still counts as a booking of its day but adds no money: paid 500 and
        // cancelled 300 give 2 bookings and 500 collected.
        if (b.status != BookingStatus::cancelled)
            d.collected += b.paidAmount.value_or(0);
    }
    QList<DayStat> days;
    days.reserve(byDate.size());
    // The map runs in ascending order and prepending reverses it, so "2025-06-02" comes before
    // "2025-06-01".
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it)
        days.prepend(it.value());
    return days;
}

namespace DailyRegisterReport
{

QString headline(const QList<DayStat> &days)
{
    return QStringLiteral("Day-wise collection \u2022 Total ") + fmtMoney(totalCollected(days));
}

ExportTable table(const QList<DayStat> &days, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Daily Register");
    t.subtitle = subtitle;
    t.headers = { QStringLiteral("Date"), QStringLiteral("Bookings"), QStringLiteral("Collected") };
    qint64 bookings = 0;
    for (const DayStat &d : days) {
        t.rows.append({ fmtDate(d.date), QString::number(d.bookings), fmtMoney(d.collected) });
        bookings += d.bookings;
    }
    t.footer = QStringList { QStringLiteral("TOTAL"), QString::number(bookings), fmtMoney(totalCollected(days)) };
    return t;
}

} // namespace DailyRegisterReport
