#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

/// One doctor of the pharmacy's chamber as "/doctors.php" lists them. The
/// reader never fails on odd values.
///
/// "doctor_id" is lenient (12, 12.0 and "12" give 12; "12.0" and "x" give 0).
/// "consultation_fee" is an amount, so editing a doctor keeps its fee:
///   500, "500", 500.0 and "500.00" -> 500; "250.50" -> 250.5; "" -> none
struct DoctorModel {
    int doctorId = 0;
    QString doctorName;
    QString specialization;
    std::optional<QString> qualification;
    std::optional<QString> mobileNumber;
    std::optional<double> consultationFee;
    /// True only for true, 1 or "1".
    bool isActive = false;
    /// Bookings of today, tomorrow and this week as the backend counts them; views show none as 0.
    std::optional<int> todayBookings;
    std::optional<int> tomorrowBookings;
    std::optional<int> weekBookings;
    /// Year-month-day.
    std::optional<QString> nearestSlotDate;
    /// A list (each element's text, empty ones dropped, not trimmed) or a
    /// comma-separated text (pieces trimmed, empty ones dropped).
    QStringList upcomingSlotDates;

    static DoctorModel fromJson(const QJsonObject &o);

    /// Two records are the same doctor when their ids are equal.
    bool operator==(const DoctorModel &other) const { return doctorId == other.doctorId; }
};
