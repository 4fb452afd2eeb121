#pragma once

#include "patient_model.h"

#include <QList>
#include <QString>

#include <optional>

/// The local view of the loaded patients: the search again (it also went to
/// the backend), gender and blood group, and the sort by bookings.
struct PatientFilters {
    /// As typed, not trimmed.
    QString search;
    /// "Male", "Female", "Other"; none is every gender.
    std::optional<QString> gender;
    /// "A+" … "O-"; none is every blood group.
    std::optional<QString> bloodGroup;
    bool sortByBookings = false;

    /// The search lower-cased inside the lower-cased name or patient code,
    /// or inside the mobile as stored; gender and blood group equal in any
    /// case (a patient without one is dropped); then by bookings, most
    /// first, equal totals in list order.
    QList<PatientModel> apply(const QList<PatientModel> &patients) const;
};
