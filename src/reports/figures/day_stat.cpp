#include "day_stat.h"

#include "booking_status.h"
#include "formats.h"

#include <QMap>

namespace
{

/// The sum of the rows as shown, in paise, so the footer adds up its column.
qint64 totalCollected(const QList<DayStat> &days)
{
    qint64 sum = 0;
    for (const DayStat &d : days)
        sum += toPaise(d.collected);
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
        if (b.status != BookingStatus::cancelled)
            d.collected += b.paidAmount.value_or(0);
    }
    QList<DayStat> days;
    days.reserve(byDate.size());
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it)
        days.prepend(it.value());
    return days;
}

namespace DailyRegisterReport
{

qint64 totalCollectedPaise(const QList<DayStat> &days)
{
    return totalCollected(days);
}

QString headline(const QList<DayStat> &days)
{
    return QStringLiteral("Day-wise collection \u2022 Total ") + fmtPaise(totalCollected(days));
}

ExportTable table(const QList<DayStat> &days, const QString &subtitle)
{
    ExportTable t;
    t.title = QStringLiteral("Daily Register");
    t.subtitle = subtitle;
    t.headers = { QStringLiteral("Date"), QStringLiteral("Bookings"), QStringLiteral("Collected") };
    qint64 bookings = 0;
    for (const DayStat &d : days) {
        t.rows.append({ fmtDate(d.date), QString::number(d.bookings), plainPaise(toPaise(d.collected)) });
        bookings += d.bookings;
    }
    t.footer = QStringList { QStringLiteral("TOTAL"), QString::number(bookings), plainPaise(totalCollected(days)) };
    t.moneyColumns = { 2 };
    return t;
}

} // namespace DailyRegisterReport
