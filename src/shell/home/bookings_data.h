#pragma once

#include <QJsonObject>

/// The counters of the dashboard overview. The reading is strict: a counter
/// of another kind (the text "5", the real 5.5) throws StrictJson::WrongKind.
struct BookingsData {
    int today = 0;
    int tomorrow = 0;
    int pending = 0;
    double revenueToday = 0;
    double revenueWeek = 0;
    double revenueMonth = 0;

    static BookingsData fromJson(const QJsonObject &json);
};
