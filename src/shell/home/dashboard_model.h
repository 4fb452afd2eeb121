#pragma once

#include "bookings_data.h"

/// The answer of "/dashboard_overview.php"; strict like its counters.
struct DashboardModel {
    BookingsData bookings;

    static DashboardModel fromJson(const QJsonObject &json);
};
