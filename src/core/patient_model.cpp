/*
 * Builds a patient record from a JSON object in two stages: numbers and lenient texts first, then
 * the optional texts, which must be strings or null. A failure in either stage discards the partly
 * filled record, so callers get a complete patient or none.
 */
#include "patient_model.h"
#include "clean_text.h"

#include "json_read.h"

namespace
{

/// A text or null; false when the key holds any other kind.
bool readTextOrNull(const QJsonObject &o, const QString &key, std::optional<QString> &out, QString *error)
{
    const QJsonValue v = o.value(key);
    // A missing key reads as Undefined, and is treated like an explicit null.
    if (v.isUndefined() || v.isNull()) {
        out.reset();
        return true;
    }
    if (v.isString()) {
        out = v.toString();
        return true;
    }
    if (error)
        *error = QStringLiteral("\"%1\" is not a text").arg(key);
    return false;
}

} // namespace

std::optional<PatientModel> PatientModel::fromJson(const QJsonObject &o, QString *error)
{
    PatientModel p;
    Json::Checked c;
    p._patientId = c.count(o.value(QStringLiteral("patient_id")));
    p._patientName = CleanText::line(Json::textForm(o.value(QStringLiteral("patient_name"))));
    p._mobileNumber = Json::textForm(o.value(QStringLiteral("mobile_number")));
    p._age = c.optCount(o.value(QStringLiteral("age")));
    p._totalBookings = c.count(o.value(QStringLiteral("total_bookings")));
    // One check covers the number reads above, so a new one must go before it.
    if (!c.ok()) {
        if (error)
            *error = QStringLiteral("a number is out of range");
        return std::nullopt;
    }
    // The chain stops at the first bad key, so the error names that one.
    if (!readTextOrNull(o, QStringLiteral("patient_code"), p._patientCode, error)
        || !readTextOrNull(o, QStringLiteral("address"), p._address, error)
        || !readTextOrNull(o, QStringLiteral("gender"), p._gender, error)
        || !readTextOrNull(o, QStringLiteral("blood_group"), p._bloodGroup, error)
        || !readTextOrNull(o, QStringLiteral("created_at"), p._createdAt, error))
        return std::nullopt;
    // An absent address stays absent instead of becoming an empty text.
    if (p._address)
        p._address = CleanText::lines(*p._address);
    return p;
}
