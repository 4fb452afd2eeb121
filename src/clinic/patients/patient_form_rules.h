#pragma once

#include "patient_service.h"

#include <QString>
#include <QStringList>

#include <optional>

/// "Male", "Female", "Other": what the form and the filter offer.
QStringList patientGenderValues();
/// "A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-".
QStringList patientBloodGroupValues();

/// What the patient form holds when the clerk saves, as typed.
struct PatientFormInput {
    QString name;
    QString mobile;
    QString age;
    QString address;
    std::optional<QString> gender;
    std::optional<QString> bloodGroup;
};

/// The message under each field that fails; none where the field is fine.
struct PatientFormErrors {
    std::optional<QString> name;
    std::optional<QString> mobile;
    std::optional<QString> age;

    bool any() const { return name || mobile || age; }
};

/// "Name is required" for an empty or blank name.
std::optional<QString> patientNameError(const QString &name);
/// "Mobile number is required" when blank; "Enter a valid mobile number"
/// unless it holds 10 to 15 digits, other characters not counted:
///   "98765 43210" and "+91 98765 43210" pass, "9876-543" fails.
std::optional<QString> patientMobileError(const QString &mobile);
/// An age is left out or a whole number of 0 or more: "", "0", "045" pass;
/// "4a", "-3", "4.5" fail with "Enter a valid age".
std::optional<QString> patientAgeError(const QString &age);
/// The age to send: none when left out; "045" -> 45. Only for an age that passed.
std::optional<int> patientAgeValue(const QString &age);

PatientFormErrors validatePatientForm(const PatientFormInput &input);

/// The optional values to send: the address trimmed (none when empty), the
/// age read, gender and blood group as chosen.
PatientDetails patientFormDetails(const PatientFormInput &input);
