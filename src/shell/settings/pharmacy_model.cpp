/*
 * Copies a JSON pharmacy object into a PharmacyModel; a field of the wrong kind throws before any
 * model is returned.
 */
#include "pharmacy_model.h"

#include "strict_json.h"

PharmacyModel PharmacyModel::fromJson(const QJsonObject &json)
{
    using namespace StrictJson;
    PharmacyModel m;
    m.pharmacyId = integer(json, QStringLiteral("pharmacy_id"));
    // A missing name becomes empty, while the optional fields keep missing and empty apart.
    m.name = text(json, QStringLiteral("name")).value_or(QString());
    m.logo = text(json, QStringLiteral("logo"));
    m.address = text(json, QStringLiteral("address"));
    m.mobileNumber = text(json, QStringLiteral("mobile_number"));
    m.licenseNumber = text(json, QStringLiteral("license_number"));
    m.pharmacyCode = text(json, QStringLiteral("pharmacy_code"));
    m.createdAt = text(json, QStringLiteral("created_at"));
    return m;
}
