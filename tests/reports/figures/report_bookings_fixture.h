/*
 * Turns short lists of named fields into full bookings, so a test row states just the values it is
 * about. A B holds the defaults, booking copies it into a model and bookings does so for a list,
 * keeping its order.
 */
#pragma once

// Bookings as the booking report hands them to the panels, built in one line each.

#include "booking_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace ReportFixture
{

// Designated initialisers must follow the order of these fields, so moving one breaks the callers
// that name it.
struct B {
    QString status = QStringLiteral("completed");
    std::optional<double> fee {};
    std::optional<double> paid {};
    int doctorId = 1;
    QString doctor = QStringLiteral("Asha Rao");
    QString date = QStringLiteral("2025-06-02");
    QString patient = QStringLiteral("Ravi Kumar");
    QString mobile = QStringLiteral("9876543210");
    std::optional<QString> time {};
    QString source = QStringLiteral("manual");
};

inline BookingModel booking(const B &b)
{
    // The counter runs on for the whole process, so ids differ between bookings but depend on what
    // was built before.
    static int nextId = 1;
    BookingModel m;
    m.bookingId = nextId++;
    m.status = b.status;
    m.consultationFee = b.fee;
    m.paidAmount = b.paid;
    m.doctorId = b.doctorId;
    m.doctorName = b.doctor;
    m.bookingDate = b.date;
    m.patientName = b.patient;
    m.patientMobile = b.mobile;
    m.bookingTime = b.time;
    m.bookingSource = b.source;
    return m;
}

inline QList<BookingModel> bookings(const QList<B> &list)
{
    QList<BookingModel> out;
    for (const B &b : list)
        out.append(booking(b));
    return out;
}

} // namespace ReportFixture
