/*
 * Checks a gathered booking and turns it into the texts and the request body made from it, without
 * touching a widget or the network. The caller asks problem() first: the key, the confirmation and
 * the body all accept a missing doctor or slot and put 0 or an empty text in its place. The
 * confirmation works out its amounts in whole paise, while the body carries them as they were
 * read.
 */
#include "booking_draft.h"

#include "booking_calendar.h"
#include "booking_status.h"

#include "formats.h"
#include "money_input.h"
#include "patient_service.h"

#include <QStringList>

#include <algorithm>

std::optional<QString> BookingDraft::problem() const
{
    if (!doctor)
        return QStringLiteral("Please select a doctor");
    if (!slot)
        return QStringLiteral("Please select a time slot");
    // A picked patient already has a record, so the typed name and number are not looked at.
    if (patient)
        return std::nullopt;
    if (name.isEmpty())
        return QStringLiteral("Please enter patient name");
    if (mobile.isEmpty())
        return QStringLiteral("Please enter mobile number");
    // The length is taken after normalizing: 9 digits are refused, 10 and 15 pass, 16 are refused.
    const QString digits = PatientService::normalizeMobile(mobile);
    if (digits.size() < 10 || digits.size() > 15)
        return QStringLiteral("Enter a valid mobile number");
    return std::nullopt;
}

// The separator keeps neighbouring fields apart, so notes "1" with paid "23" differ from notes
// "12" with paid "3". The paid amount counts as typed: "500" and "500.00" give different keys.
QByteArray BookingDraft::requestKey() const
{
    const QString who = patient ? QString::number(patient->patientId())
                                : PatientService::normalizeMobile(mobile) + QLatin1Char(' ') + name;
    return QStringList { QString::number(doctor ? doctor->doctorId : 0), QString::number(slot ? slot->slotId : 0),
        BookingCalendar::dateKey(date), who, status, notes, paidText }
        .join(QChar(0x1F))
        .toUtf8();
}

QString BookingDraft::confirmText(const QString &patientName, const QString &patientMobile) const
{
    QString slotText
        = slot && slot->slotNumber ? QStringLiteral("Slot #%1 • ").arg(*slot->slotNumber) : QStringLiteral("Slot ");
    if (slot)
        slotText += slot->displayTime();
    const qint64 feePaise = toPaise(fee);
    const qint64 paidPaise = toPaise(paid.value_or(0));
    // An overpayment leaves nothing due: with a fee of 500, paid 200 shows 300 due and paid 600
    // shows 0.
    const qint64 duePaise = std::max<qint64>(0, feePaise - paidPaise);
    return QStringLiteral("Patient: ") + patientName + QLatin1Char('\n') + QStringLiteral("Mobile: ") + patientMobile
        + QLatin1Char('\n') + QStringLiteral("Dr. ") + (doctor ? doctor->doctorName : QString()) + QStringLiteral(" • ")
        + BookingCalendar::dateKey(date) + QStringLiteral(" • ") + slotText + QLatin1Char('\n')
        + QStringLiteral("Status: ") + BookingStatus::label(status) + QLatin1Char('\n')
        + QStringLiteral("Fee: %1 • Paid: %2 • Due: %3")
              .arg(fmtAmountPaise(feePaise), fmtAmountPaise(paidPaise), fmtAmountPaise(duePaise));
}

OrderedJson BookingDraft::body(int patientId) const
{
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("doctor_id"), doctor ? doctor->doctorId : 0);
    body.insert(QStringLiteral("patient_id"), patientId);
    body.insert(QStringLiteral("slot_id"), slot ? slot->slotId : 0);
    body.insert(QStringLiteral("booking_date"), BookingCalendar::dateKey(date));
    body.insert(QStringLiteral("status"), status);
    body.insert(QStringLiteral("booking_notes"), notes);
    // No paid amount leaves the field out of the body, while a paid amount of 0 is still sent; a
    // fee of 0 is left out.
    if (paid)
        body.insert(QStringLiteral("paid_amount"), *paid);
    if (fee > 0)
        body.insert(QStringLiteral("consultation_fee"), fee);
    return body;
}

QString BookingDraft::doctorItemText(const DoctorModel &d)
{
    QString text = QStringLiteral("Dr. ") + d.doctorName;
    if (!d.specialization.isEmpty())
        text += QStringLiteral(" • ") + d.specialization;
    QStringList dates = d.upcomingSlotDates;
    if (dates.isEmpty() && d.nearestSlotDate)
        dates << *d.nearestSlotDate;
    if (dates.isEmpty()) {
        text += QStringLiteral("   No slots");
    } else {
        // Five dates show as the first two and "+3".
        for (qsizetype i = 0; i < std::min<qsizetype>(2, dates.size()); ++i)
            text += QStringLiteral("   ") + BookingCalendar::chipText(dates[i]);
        if (dates.size() > 2)
            text += QStringLiteral("  +%1").arg(dates.size() - 2);
    }
    // Today's count wins; the week's shows only when today has none.
    if (d.todayBookings.value_or(0) >= 1)
        text += QStringLiteral("   %1 today").arg(*d.todayBookings);
    else if (d.weekBookings.value_or(0) > 0)
        text += QStringLiteral("   %1 week").arg(*d.weekBookings);
    return text;
}

DoctorModel BookingDraft::withSlotRead(const DoctorModel &doctor, const QSet<QString> &freeDays)
{
    if (freeDays.isEmpty())
        return doctor;
    DoctorModel d = doctor;
    QStringList days(freeDays.begin(), freeDays.end());
    // A QSet has no order of its own, and first() below is taken as the nearest date, so the keys
    // are sorted.
    std::sort(days.begin(), days.end());
    d.upcomingSlotDates = days;
    d.nearestSlotDate = days.first();
    return d;
}
