#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// One patient of the pharmacy's directory as the backend sends it.
///
/// Integer keys are read leniently (an integer or the text of one, else 0);
/// "patient_name" and "mobile_number" take the text form of any scalar (a
/// numeric mobile becomes its digits). The optional text keys must hold a
/// text or null: any other kind makes the whole record unreadable.
///   {"patient_id": "17", "mobile_number": 9876543210, "age": "42"}
///     -> id 17, mobile "9876543210", age 42, total bookings 0
class PatientModel final
{
public:
    /// None when an optional text key holds another JSON kind; `error` then
    /// names the key.
    static std::optional<PatientModel> fromJson(const QJsonObject &o, QString *error = nullptr);

    int patientId() const { return _patientId; }
    const QString &patientName() const { return _patientName; }
    const std::optional<QString> &patientCode() const { return _patientCode; }
    const QString &mobileNumber() const { return _mobileNumber; }
    const std::optional<QString> &address() const { return _address; }
    std::optional<int> age() const { return _age; }
    const std::optional<QString> &gender() const { return _gender; }
    const std::optional<QString> &bloodGroup() const { return _bloodGroup; }
    const std::optional<QString> &createdAt() const { return _createdAt; }
    int totalBookings() const { return _totalBookings; }

private:
    PatientModel() = default;

    int _patientId = 0;
    QString _patientName;
    std::optional<QString> _patientCode;
    QString _mobileNumber;
    std::optional<QString> _address;
    std::optional<int> _age;
    std::optional<QString> _gender;
    std::optional<QString> _bloodGroup;
    std::optional<QString> _createdAt;
    int _totalBookings = 0;
};
