#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One patient's appointment in one doctor's slot on one date, as the
/// backend sends it. Nothing changes a record once read: a change makes a
/// copy (`withStatus`).
///
/// Integers are lenient (an integer, a whole real or the text of an integer,
/// else 0); amounts are finite numbers or numeric texts below the client's
/// bound, else none. Text keys must hold a text or be missing or null:
///   {"booking_id": "9"} -> id 9, status "pending", source "manual", no fee
///   {"patient_mobile": 98765} -> unreadable
struct BookingModel {
    int bookingId = 0;
    std::optional<QString> bookingCode;
    /// Year-month-day with dashes.
    QString bookingDate;
    /// "10:30" or "10:30:00".
    std::optional<QString> bookingTime;
    /// A booking status text (booking_status.h).
    QString status = QStringLiteral("pending");
    /// "pending", "partial", "paid" or none.
    std::optional<QString> paymentStatus;
    std::optional<double> consultationFee;
    std::optional<double> paidAmount;
    std::optional<QString> bookingNotes;
    QString patientName;
    std::optional<QString> patientCode;
    QString patientMobile;
    QString doctorName;
    std::optional<QString> doctorCode;
    int doctorId = 0;
    std::optional<QString> doctorSpecialization;
    std::optional<QString> doctorQualification;
    /// None only when the key is missing or null; an unreadable value is 0.
    std::optional<int> slotId;
    std::optional<int> slotNumber;
    /// "manual", "qr", "app", "online" or "self"; missing or null is "manual".
    QString bookingSource = QStringLiteral("manual");

    /// None when a text key holds another JSON kind; `error` then names the key.
    static std::optional<BookingModel> fromJson(const QJsonObject &o, QString *error = nullptr);

    BookingModel withStatus(const QString &newStatus) const;
    /// Only the lower-case "qr" marks a booking made through the QR code.
    bool isQrBooking() const { return bookingSource == QLatin1String("qr"); }
    /// What the patient still owes, in paise: the fee's paise less the paid
    /// amount's (none is 0), so every figure of a booking agrees with the
    /// reports: fee 500.60 and paid 500 owe 60.
    qint64 duePaise() const;

    bool operator==(const BookingModel &other) const = default;
};
