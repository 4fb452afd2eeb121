#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One bookable time window of one doctor on one date. The backend alone
/// decides whether it is booked, whether a booking of it was cancelled and
/// its number; the slot is read, never changed.
///   {"slot_id": "17", "is_booked": "TRUE"} -> id 17, booked
///   {"slot_id": "17.0", "is_booked": "True"} -> id 0, free
struct SlotModel {
    int slotId = 0;
    QString startTime;
    QString endTime;
    /// Year-month-day; none when missing or null.
    std::optional<QString> slotDate;
    bool isBooked = false;
    /// Free again after a cancelled booking ("Rebook").
    bool hasCancelledBooking = false;
    /// None when missing or null; an unreadable value is 0.
    std::optional<int> slotNumber;

    /// "09:00 - 09:15" from 09:00:00 and 09:15:00; shorter times are used whole.
    QString displayTime() const;

    /// None when "slot_date" is neither a text nor null.
    static std::optional<SlotModel> fromJson(const QJsonObject &o, QString *error = nullptr);

    bool operator==(const SlotModel &other) const = default;
};
