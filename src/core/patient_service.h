#pragma once

#include "future.h"
#include "paginated_patients.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class ApiService;

/// The optional details of a patient; a field that holds a value is sent,
/// even an empty text or an age of 0.
struct PatientDetails {
    std::optional<QString> address;
    std::optional<int> age;
    std::optional<QString> gender;
    std::optional<QString> bloodGroup;

    bool any() const { return address || age || gender || bloodGroup; }
};

/// The one client of the patient endpoints. It keeps no state between
/// calls; every user makes its own on the shared backend client.
class PatientService final
{
public:
    PatientService();

    /// The canonical digits of a mobile number:
    ///   "+91 98765 43210" -> "9876543210"   (91 and ten digits)
    ///   "8801712345678"   -> "01712345678"  (880 and ten digits)
    ///   "9198765432"      -> "9198765432"   (ten digits that begin with 91)
    ///   "0919876543210"   -> "0919876543210" (any other length stays)
    static QString normalizeMobile(const QString &text);

    /// A page of the directory; an empty or missing search sends no "search".
    /// A refusal fails with its message; an answer without "patients" (unless
    /// it says "success": true), of the wrong shape, or that cannot be true
    /// (see `ReadAnswer::pageContradicts`) fails with "Invalid patient data
    /// from server".
    Future<PaginatedPatients> getPatients(
        int pharmacyId, const std::optional<QString> &search = std::nullopt, int limit = 100, int offset = 0) const;

    /// The backend's answer, unchecked: callers require "success" and "patient".
    Future<QJsonObject> searchOrCreate(const QString &mobile, const QString &name, int pharmacyId) const;

    /// {"success": true, "patient_id": <id>} of the existing patient with the
    /// same mobile and name (trimmed, any case), else of the one the backend
    /// found or created; the details are then saved on it. A refusal fails
    /// with the backend's "message" or "Failed to add patient"; an answer that
    /// says neither, or a done one without a usable id, fails as of unknown
    /// outcome (the patient may exist). A failed look-up wrote nothing.
    /// When the details update after a create fails, the patient is added all
    /// the same and the answer also carries "details_error", the update's
    /// failure text, and "details_unknown": true when that failure leaves
    /// the details perhaps stored (no clear answer): the caller saves the
    /// details again with `updatePatient`.
    Future<QJsonObject> addPatient(
        const QString &name, const QString &mobile, int pharmacyId, const PatientDetails &details = {}) const;

    /// Sends the name and the mobile as given. Fails with the backend's
    /// "message" (else "Failed to update patient") when "success" is false,
    /// as of unknown outcome when it is no boolean; else gives the answer.
    Future<QJsonObject> updatePatient(int patientId, const QString &name, const QString &mobile, int pharmacyId,
        const PatientDetails &details = {}) const;

    /// Fails as `updatePatient` does, else "Failed to delete patient".
    Future<Done> deletePatient(int patientId, int pharmacyId) const;

private:
    /// `getPatients`; not `strict`, a refusal or an answer without a list
    /// reads as an empty page and the total is not held against the rows.
    Future<PaginatedPatients> _getPage(
        int pharmacyId, const std::optional<QString> &search, int limit, int offset, bool strict) const;

    ApiService &_api;
};
