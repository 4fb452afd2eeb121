/*
 * Fills a BookingsData from the overview's JSON through the StrictJson readers: six values are
 * kept, and five more are read without being stored.
 */
#include "bookings_data.h"

#include "strict_json.h"

BookingsData BookingsData::fromJson(const QJsonObject &json)
{
    using namespace StrictJson;
    BookingsData d;
    d.today = count(json, QStringLiteral("today"));
    d.tomorrow = count(json, QStringLiteral("tomorrow"));
    d.pending = count(json, QStringLiteral("pending"));
    // These counters go through the strict reading too, though the struct has no field for them.
    requireCount(json, QStringLiteral("confirmed"));
    requireCount(json, QStringLiteral("completed"));
    requireCount(json, QStringLiteral("week_count"));
    d.revenueToday = number(json, QStringLiteral("revenue_today"));
    d.revenueWeek = number(json, QStringLiteral("revenue_week"));
    d.revenueMonth = number(json, QStringLiteral("revenue_month"));
    requireCount(json, QStringLiteral("patients_count"));
    requireCount(json, QStringLiteral("doctors_count"));
    return d;
}
