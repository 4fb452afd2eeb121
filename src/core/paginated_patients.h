#pragma once

#include "patient_model.h"

#include <QJsonObject>
#include <QList>

#include <optional>

/// One page of the patient directory.
struct PaginatedPatients {
    /// In the order the backend sent them.
    QList<PatientModel> patients;
    /// How many patients match the search over all pages.
    int totalCount = 0;

    /// "patients" missing or null and "total_count" missing or null read as
    /// an empty page and 0. A "patients" that is not a list, a "total_count"
    /// that is not a whole number, an unreadable patient or a patient listed
    /// twice gives none and an `error` text.
    static std::optional<PaginatedPatients> fromJson(const QJsonObject &answer, QString *error = nullptr);
};
