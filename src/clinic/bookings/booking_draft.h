#pragma once

#include "doctor_model.h"
#include "ordered_json.h"
#include "patient_model.h"
#include "slot_model.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

/// What the booking form holds when "Create Booking" is pressed, and the
/// rules that turn it into a question, a request and a body: pure, so the
/// form only gathers and shows.
struct BookingDraft {
    std::optional<DoctorModel> doctor;
    QDate date;
    std::optional<SlotModel> slot;
    /// A patient picked from the results; else `mobile` and `name` make a new one.
    std::optional<PatientModel> patient;
    /// As typed, trimmed.
    QString mobile;
    QString name;
    QString status;
    QString notes;
    /// The paid amount as typed.
    QString paidText;
    /// The paid amount as read from `paidText` when the clerk asked to book
    /// (none: left empty); the form refuses an unreadable one before this.
    std::optional<double> paid;
    double fee = 0;

    /// The first thing missing, in the form's order: doctor, slot, then for
    /// a new patient the name, the number and a number of 10 to 15 digits.
    ///   no doctor -> "Please select a doctor"; "98765" -> "Enter a valid mobile number"
    std::optional<QString> problem() const;
    /// What the clerk asked for: the same key again after an unknown outcome asks first.
    QByteArray requestKey() const;
    /// The confirmation's text: everything that will be sent, so a slip shows before it is booked.
    QString confirmText(const QString &patientName, const QString &patientMobile) const;
    /// The body of the booking request: what the confirmation showed.
    OrderedJson body(int patientId) const;

    /// The line of a doctor in the form's list: name, speciality, the next
    /// two dates with slots ("+2" for more, "No slots" for none) and today's
    /// or the week's bookings.
    static QString doctorItemText(const DoctorModel &doctor);
    /// The doctor as the slot read shows it: the days with free slots that
    /// the form read (the calendar's marks and the chosen day when its grid
    /// shows a free slot) stand for the doctor's dates, so a doctor whose
    /// free slots show never reads "No slots". Without a read the doctor is unchanged.
    static DoctorModel withSlotRead(const DoctorModel &doctor, const QSet<QString> &freeDays);
};
