/*
 * Reads a booking from a JSON object and gives back either a whole record or nothing. Numbers are
 * read first, then the texts in a chain that can fail, then names and notes are cleaned, and the
 * money is checked last. The other methods work on a finished record: one makes a copy with a new
 * status, the other works out what is still owed.
 */
#include "booking_model.h"
#include "clean_text.h"

#include "clinic_json.h"
#include "json_figures.h"
#include "json_read.h"

namespace
{

// Keeps a missing or null value apart from a real number, so a booking without a slot has an empty
// slot id, not a made-up one.
std::optional<int> presentInt(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return Json::toInt(v);
}

} // namespace

std::optional<BookingModel> BookingModel::fromJson(const QJsonObject &o, QString *error)
{
    using namespace ClinicJson;
    BookingModel b;
    b.bookingId = Json::toInt(o.value(QStringLiteral("booking_id")));
    b.doctorId = Json::toInt(o.value(QStringLiteral("doctor_id")));
    b.consultationFee = amount(o.value(QStringLiteral("consultation_fee")));
    b.paidAmount = amount(o.value(QStringLiteral("paid_amount")));
    b.slotId = presentInt(o.value(QStringLiteral("slot_id")));
    b.slotNumber = presentInt(o.value(QStringLiteral("slot_number")));
    // The chain stops at the first text that fails, so `error` speaks of that field and the later
    // ones are not read. A new field must join the chain for its failure to count.
    const bool ok = strictOptText(o, QStringLiteral("booking_code"), b.bookingCode, error)
        && strictText(o, QStringLiteral("booking_date"), b.bookingDate, QString(), error)
        && strictOptText(o, QStringLiteral("booking_time"), b.bookingTime, error)
        && strictText(o, QStringLiteral("status"), b.status, QStringLiteral("pending"), error)
        && strictOptText(o, QStringLiteral("payment_status"), b.paymentStatus, error)
        && strictOptText(o, QStringLiteral("booking_notes"), b.bookingNotes, error)
        && strictText(o, QStringLiteral("patient_name"), b.patientName, QString(), error)
        && strictOptText(o, QStringLiteral("patient_code"), b.patientCode, error)
        && strictText(o, QStringLiteral("patient_mobile"), b.patientMobile, QString(), error)
        && strictText(o, QStringLiteral("doctor_name"), b.doctorName, QString(), error)
        && strictOptText(o, QStringLiteral("doctor_code"), b.doctorCode, error)
        && strictOptText(o, QStringLiteral("doctor_specialization"), b.doctorSpecialization, error)
        && strictOptText(o, QStringLiteral("doctor_qualification"), b.doctorQualification, error)
        && strictText(o, QStringLiteral("booking_source"), b.bookingSource, QStringLiteral("manual"), error);
    if (!ok)
        return std::nullopt;
    // Names and notes are drawn as they read, never reversed by a direction mark.
    b.patientName = CleanText::line(b.patientName);
    b.doctorName = CleanText::line(b.doctorName);
    // Absent notes stay absent; only notes that were sent are cleaned.
    if (b.bookingNotes)
        b.bookingNotes = CleanText::lines(*b.bookingNotes);
    // Either amount below 0 rejects the booking. A paid amount above the fee is let through.
    if (!Json::isNonNegative(b.consultationFee) || !Json::isNonNegative(b.paidAmount)) {
        // The caller may pass no `error`; the booking is rejected either way.
        if (error)
            *error = QStringLiteral("a booking's fee or paid amount is below 0");
        return std::nullopt;
    }
    return b;
}

// The original is left as it was, and the new status is taken without a check.
BookingModel BookingModel::withStatus(const QString &newStatus) const
{
    BookingModel copy = *this;
    copy.status = newStatus;
    return copy;
}

// Both amounts become whole paise before the subtraction, so no fraction of a paisa is left over:
// 500.10 less 200.05 is 50010 - 20005 = 30005. The result is below 0 when more was paid than the
// fee: 300 less 350 gives -5000.
qint64 BookingModel::duePaise() const
{
    return ClinicJson::paise(consultationFee) - ClinicJson::paise(paidAmount);
}
