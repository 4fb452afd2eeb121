#pragma once

#include "booking_filter.h"

#include <QJsonObject>
#include <QString>

/// One doctor's booking counts for the home's quick booking; read strictly.
struct DoctorBookingsSummary {
    int doctorId = 0;
    QString doctorName;
    int today = 0;
    int tomorrow = 0;
    int weekTotal = 0;

    int countFor(BookingFilter filter) const;

    static DoctorBookingsSummary fromJson(const QJsonObject &json);
};
