#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

/// The pharmacy as "/profile.php" holds it. The reading is strict: an id
/// that is not a JSON integer, or a text field of another kind, throws
/// StrictJson::WrongKind (missing and null are fine).
struct PharmacyModel {
    int pharmacyId = 0;
    QString name;
    std::optional<QString> logo;
    std::optional<QString> address;
    std::optional<QString> mobileNumber;
    std::optional<QString> licenseNumber;
    std::optional<QString> pharmacyCode;
    std::optional<QString> createdAt;

    static PharmacyModel fromJson(const QJsonObject &json);
};
