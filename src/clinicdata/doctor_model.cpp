/*
 * Reads a doctor record without a failure path, so one odd field can't cost the desk the whole
 * doctor. Each key goes through a lenient reader, and the optional fields keep a missing value
 * apart from an empty or zero one. Upcoming dates come in two shapes, which `slotDates` brings
 * into one list.
 */
#include "doctor_model.h"
#include "clean_text.h"

#include "clinic_json.h"
#include "json_read.h"

#include <QJsonArray>

namespace
{

QStringList slotDates(const QJsonValue &v)
{
    QStringList dates;
    // A value that is neither a list nor a text, a missing key included, leaves the list empty.
    if (v.isArray()) {
        const QJsonArray items = v.toArray();
        for (const QJsonValue &item : items) {
            const QString text = Json::textForm(item);
            if (!text.isEmpty())
                dates.append(text);
        }
    } else if (v.isString()) {
        const QStringList pieces = v.toString().split(u',');
        // Splitting leaves blanks and empty pieces: "2025-01-02, ,2025-01-03" gives three pieces
        // and two dates.
        for (const QString &piece : pieces) {
            const QString text = piece.trimmed();
            if (!text.isEmpty())
                dates.append(text);
        }
    }
    return dates;
}

} // namespace

DoctorModel DoctorModel::fromJson(const QJsonObject &o)
{
    using ClinicJson::optTextForm;
    DoctorModel d;
    d.doctorId = Json::toInt(o.value(QStringLiteral("doctor_id")));
    d.doctorName = CleanText::line(Json::textForm(o.value(QStringLiteral("doctor_name"))));
    d.specialization = Json::textForm(o.value(QStringLiteral("specialization")));
    d.qualification = optTextForm(o.value(QStringLiteral("qualification")));
    d.mobileNumber = optTextForm(o.value(QStringLiteral("mobile_number")));
    // An unreadable fee stays none and so differs from a fee of 0.
    d.consultationFee = ClinicJson::amount(o.value(QStringLiteral("consultation_fee")));
    d.isActive = Json::toFlag(o.value(QStringLiteral("is_active")));
    d.todayBookings = Json::toOptInt(o.value(QStringLiteral("today_bookings")));
    d.tomorrowBookings = Json::toOptInt(o.value(QStringLiteral("tomorrow_bookings")));
    d.weekBookings = Json::toOptInt(o.value(QStringLiteral("week_bookings")));
    d.nearestSlotDate = optTextForm(o.value(QStringLiteral("nearest_slot_date")));
    d.upcomingSlotDates = slotDates(o.value(QStringLiteral("upcoming_slot_dates")));
    return d;
}
