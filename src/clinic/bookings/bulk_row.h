#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One appointment of the day the bulk date move lists. Every key is read
/// by its text form, so the reader never fails.
///   {"booking_id": "12", "patient_phone": 98765} -> id 12, phone "98765"
struct BulkRow {
    int bookingId = 0;
    QString patientName;
    std::optional<QString> patientPhone;
    std::optional<QString> bookingTime;
    QString status;

    static BulkRow fromJson(const QJsonObject &o);

    /// "Asha  •  #12".
    QString title() const;
    /// The phone when not empty, the time cut to five characters when not
    /// empty, and the status (always, even empty), joined by "  •  ".
    QString subtitle() const;
};
