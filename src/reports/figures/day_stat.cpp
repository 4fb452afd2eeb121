/*
 * Groups bookings by date text and builds the Daily Register from the groups, with totals added up
 * in paise. totals serves both the headline and the table's footer, so the two cannot differ in
 * amount, only in format.
 */
#include "day_stat.h"

#include "booking_status.h"
#include "formats.h"

#include <QMap>

QList<DayStat> dailyStats(const QList<BookingModel> &bookings)
{
    // QString's ordering is the character-by-character one the register sorts by.
    QMap<QString, DayStat> byDate;
    for (const BookingModel &b : bookings) {
        // The first booking of a date creates an empty entry here, and later ones add to it.
        DayStat &d = byDate[b.bookingDate];
        d.date = b.bookingDate;
        ++d.bookings;
        if (b.status != BookingStatus::cancelled)
            d.collected += b.paidAmount.value_or(0);
    }
    QList<DayStat> days;
    days.reserve(byDate.size());
    // Prepending turns the map's ascending order round, so the latest date text comes first.
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it)
        days.prepend(it.value());
    return days;
}

namespace DailyRegisterReport
{

Totals totals(const QList<DayStat> &days)
{
    Totals t;
    for (const DayStat &d : days) {
        t.bookings += d.bookings;
        // Each day is converted before adding, just as its table row is, so the footer equals the
        // sum of the amounts shown.
        t.collected += toPaise(d.collected);
    }
    return t;
}

QString headline(const QList<DayStat> &days)
{
    return QStringLiteral("Day-wise collection \u2022 Total ") + fmtPaise(totals(days).collected);
}

QStringList headers()
{
    return { QStringLiteral("Date"), QStringLiteral("Bookings"), QStringLiteral("Collected") };
}

ExportTable table(const QList<DayStat> &days, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Daily Register");
    t.subtitle = subtitle;
    t.headers = headers();
    for (const DayStat &d : days)
        t.rows.append({ fmtDate(d.date), QString::number(d.bookings), plainPaise(toPaise(d.collected)) });
    const Totals sum = totals(days);
    t.footer = QStringList { QStringLiteral("TOTAL"), QString::number(sum.bookings), plainPaise(sum.collected) };
    // Zero-based index of "Collected", to be kept in step with headers().
    t.moneyColumns = { 2 };
    return t;
}

} // namespace DailyRegisterReport
