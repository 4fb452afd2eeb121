/*
 * Reads one doctor's entry and picks the count that belongs to a filter, so views need not know
 * which field serves which filter.
 */
#include "doctor_bookings_summary.h"

#include "clean_text.h"

#include "strict_json.h"

int DoctorBookingsSummary::countFor(BookingFilter filter) const
{
    switch (filter) {
    case BookingFilter::today:
        return today;
    case BookingFilter::tomorrow:
        return tomorrow;
    case BookingFilter::thisWeek:
        return weekTotal;
    }
    // Reached only by a value that no case names.
    return 0;
}

DoctorBookingsSummary DoctorBookingsSummary::fromJson(const QJsonObject &json)
{
    using namespace StrictJson;
    DoctorBookingsSummary s;
    s.doctorId = integer(json, QStringLiteral("doctor_id"));
    // An entry whose name reads as nothing is still accepted, with an empty text in its place.
    s.doctorName = CleanText::line(text(json, QStringLiteral("doctor_name")).value_or(QString()));
    // Checked but not stored, as is week_completed below.
    requireText(json, QStringLiteral("specialization"));
    s.today = count(json, QStringLiteral("today"));
    s.tomorrow = count(json, QStringLiteral("tomorrow"));
    s.weekTotal = count(json, QStringLiteral("week_total"));
    requireCount(json, QStringLiteral("week_completed"));
    return s;
}
