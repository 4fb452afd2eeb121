#include "bookings_data.h"

#include "strict_json.h"

BookingsData BookingsData::fromJson(const QJsonObject &json)
{
    using namespace StrictJson;
    BookingsData d;
    d.today = integer(json, QStringLiteral("today"));
    d.tomorrow = integer(json, QStringLiteral("tomorrow"));
    d.pending = integer(json, QStringLiteral("pending"));
    requireInteger(json, QStringLiteral("confirmed"));
    requireInteger(json, QStringLiteral("completed"));
    requireInteger(json, QStringLiteral("week_count"));
    d.revenueToday = number(json, QStringLiteral("revenue_today"));
    d.revenueWeek = number(json, QStringLiteral("revenue_week"));
    d.revenueMonth = number(json, QStringLiteral("revenue_month"));
    requireInteger(json, QStringLiteral("patients_count"));
    requireInteger(json, QStringLiteral("doctors_count"));
    return d;
}
