/*
 * Reads one slot and formats its time window for display.
 */
#include "slot_model.h"

#include "clinic_json.h"
#include "json_read.h"

namespace
{

QString hoursAndMinutes(const QString &time)
{
    return time.size() >= 5 ? time.left(5) : time;
}

} // namespace

QString SlotModel::displayTime() const
{
    // A slot without times shows as " - ", since empty texts pass through.
    return hoursAndMinutes(startTime) + QStringLiteral(" - ") + hoursAndMinutes(endTime);
}

std::optional<SlotModel> SlotModel::fromJson(const QJsonObject &o, QString *error)
{
    SlotModel s;
    s.slotId = Json::toInt(o.value(QStringLiteral("slot_id")));
    s.startTime = Json::textForm(o.value(QStringLiteral("start_time")));
    s.endTime = Json::textForm(o.value(QStringLiteral("end_time")));
    s.isBooked = ClinicJson::slotFlag(o.value(QStringLiteral("is_booked")));
    s.hasCancelledBooking = ClinicJson::slotFlag(o.value(QStringLiteral("has_cancelled_booking")));
    const QJsonValue number = o.value(QStringLiteral("slot_number"));
    // toInt has no way to say "missing", so missing and null are sorted out first and leave none.
    if (!number.isUndefined() && !number.isNull())
        s.slotNumber = Json::toInt(number);
    // The one key that can reject the slot; the others are read leniently.
    if (!ClinicJson::strictOptText(o, QStringLiteral("slot_date"), s.slotDate, error))
        return std::nullopt;
    return s;
}
