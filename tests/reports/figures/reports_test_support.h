/*
 * Builds bookings for one concern at a time, money, patient or source, and leaves the other fields
 * at the model's own defaults.
 */
#pragma once

#include "booking_model.h"

#include <QList>
#include <QString>

#include <optional>

/// A held booking with the fields the reports read.
inline BookingModel reportBooking(std::optional<double> fee, std::optional<double> paid,
    const QString &status = QStringLiteral("completed"), const QString &date = QStringLiteral("2025-06-02"))
{
    // An empty fee or paid amount is passed on as empty, which stays distinct from a zero.
    BookingModel b;
    b.consultationFee = fee;
    b.paidAmount = paid;
    b.status = status;
    b.bookingDate = date;
    return b;
}

inline BookingModel patientBooking(const QString &name, const QString &mobile, int id = 0)
{
    BookingModel b;
    b.bookingId = id;
    b.patientName = name;
    b.patientMobile = mobile;
    return b;
}

inline BookingModel sourceBooking(const QString &source)
{
    BookingModel b;
    b.bookingSource = source;
    return b;
}
