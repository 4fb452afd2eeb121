/*
 * Turns a booking into the strings of its card and detail pane. money() converts the amounts to
 * paise once, and both the Money texts and due() work from that result, so no caller does its own
 * sums.
 */
#include "booking_row_text.h"

#include "clinic_json.h"
#include "formats.h"

#include <QStringList>

namespace BookingRowText
{

QString shortTime(const std::optional<QString> &time)
{
    if (!time)
        return QString();
    const QString t = time->trimmed();
    return t.size() >= 5 ? t.left(5) : t;
}

QString contactLine(const BookingModel &b)
{
    return b.patientMobile + QStringLiteral(" • Dr. ") + b.doctorName;
}

QString scheduleLine(const BookingModel &b)
{
    QStringList parts;
    parts << fmtDate(b.bookingDate);
    const QString time = shortTime(b.bookingTime);
    if (!time.isEmpty())
        parts << time;
    // Tested for presence, not for value, so a slot numbered 0 would still be printed.
    if (b.slotNumber)
        parts << QStringLiteral("Slot #%1").arg(*b.slotNumber);
    if (b.bookingCode)
        parts << *b.bookingCode;
    return parts.join(QStringLiteral(" • "));
}

QString Money::prefix() const
{
    return QStringLiteral("Fee %1 • Paid %2 • ").arg(fmtAmountPaise(feePaise), fmtAmountPaise(paidPaise));
}

QString Money::paidPrefix() const
{
    return QStringLiteral("Paid %1 • ").arg(fmtAmountPaise(paidPaise));
}

QString Money::state() const
{
    return clear ? QStringLiteral("Clear ✓") : QStringLiteral("Due ") + fmtAmountPaise(duePaise);
}

Money money(const BookingModel &b)
{
    Money m;
    m.feePaise = ClinicJson::paise(b.consultationFee);
    m.paidPaise = ClinicJson::paise(b.paidAmount);
    m.duePaise = b.duePaise();
    // Zero or below counts as clear, so a negative due reads "Clear ✓" and never "Due" with a
    // minus.
    m.clear = m.duePaise <= 0;
    return m;
}

Due due(const BookingModel &b)
{
    // The figure of the list row, so a booking owes one amount wherever it shows.
    const Money m = money(b);
    Due d;
    d.owing = !m.clear;
    // The 0 stands in for a negative due as well.
    d.text = fmtAmountPaise(d.owing ? m.duePaise : 0);
    return d;
}

} // namespace BookingRowText
