/*
 * Reads one appointment from JSON and builds the two lines of text that describe it.
 */
#include "bulk_row.h"

#include "clean_text.h"

#include "clinic_json.h"
#include "json_read.h"

#include <QStringList>

BulkRow BulkRow::fromJson(const QJsonObject &o)
{
    BulkRow row;
    row.bookingId = Json::toInt(o.value(QStringLiteral("booking_id")));
    // A missing name becomes empty text, so title() then starts with the separator.
    row.patientName
        = CleanText::line(ClinicJson::optTextForm(o.value(QStringLiteral("patient_name"))).value_or(QString()));
    row.patientPhone = ClinicJson::optTextForm(o.value(QStringLiteral("patient_phone")));
    row.bookingTime = ClinicJson::optTextForm(o.value(QStringLiteral("booking_time")));
    row.status = ClinicJson::optTextForm(o.value(QStringLiteral("status"))).value_or(QString());
    return row;
}

QString BulkRow::title() const
{
    return patientName + QStringLiteral("  •  #") + QString::number(bookingId);
}

QString BulkRow::subtitle() const
{
    QStringList parts;
    if (patientPhone && !patientPhone->isEmpty())
        parts << *patientPhone;
    // Phone "98765", time "10:30:00" and status "booked" give "98765  •  10:30  •  booked";
    // left(5) leaves a shorter time as it is.
    if (bookingTime && !bookingTime->isEmpty())
        parts << bookingTime->left(5);
    parts << status;
    return parts.join(QStringLiteral("  •  "));
}
