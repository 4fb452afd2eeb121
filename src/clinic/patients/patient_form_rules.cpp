/*
 * Checks what the clerk typed into the patient form and turns it into the values to send. Each
 * field check trims first and answers with a message or none, and validatePatientForm gathers the
 * three answers. patientFormDetails then reads the optional values, without name and mobile, and
 * reports no errors itself, so validation has to run before it.
 */
#include "patient_form_rules.h"

namespace
{

// QChar::isDigit would also accept digits of other scripts; this keeps to 0 to 9.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QStringList patientGenderValues()
{
    return { QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other") };
}

QStringList patientBloodGroupValues()
{
    return { QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+"), QStringLiteral("B-"),
        QStringLiteral("AB+"), QStringLiteral("AB-"), QStringLiteral("O+"), QStringLiteral("O-") };
}

std::optional<QString> patientNameError(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Name is required");
    return std::nullopt;
}

std::optional<QString> patientMobileError(const QString &mobile)
{
    const QString trimmed = mobile.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Mobile number is required");
    int digits = 0;
    for (const QChar c : trimmed) {
        if (isAsciiDigit(c))
            ++digits;
    }
    // "+91 98765 43210" counts 12 digits and passes; "9876-543" counts 7 and fails. Letters are
    // skipped, not refused.
    if (digits < 10 || digits > 15)
        return QStringLiteral("Enter a valid mobile number");
    return std::nullopt;
}

std::optional<QString> patientAgeError(const QString &age)
{
    const QString trimmed = age.trimmed();
    for (const QChar c : trimmed) {
        if (!isAsciiDigit(c))
            return QStringLiteral("Enter a valid age");
    }
    bool ok = true;
    // Digits alone can still overflow an int: "99999999999" gets through the loop and fails here.
    // A blank age skips the conversion, which would fail on empty text, and so passes.
    if (!trimmed.isEmpty())
        trimmed.toInt(&ok, 10);
    if (!ok)
        return QStringLiteral("Enter a valid age");
    return std::nullopt;
}

std::optional<int> patientAgeValue(const QString &age)
{
    const QString trimmed = age.trimmed();
    if (trimmed.isEmpty() || patientAgeError(trimmed))
        return std::nullopt;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

PatientFormErrors validatePatientForm(const PatientFormInput &input)
{
    return PatientFormErrors { patientNameError(input.name), patientMobileError(input.mobile),
        patientAgeError(input.age) };
}

PatientDetails patientFormDetails(const PatientFormInput &input)
{
    PatientDetails details;
    const QString address = input.address.trimmed();
    if (!address.isEmpty())
        details.address = address;
    // A failing age becomes none here, just like a blank one.
    details.age = patientAgeValue(input.age);
    details.gender = input.gender;
    details.bloodGroup = input.bloodGroup;
    return details;
}
