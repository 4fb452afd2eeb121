#pragma once

#include "patient_model.h"

#include <QList>
#include <QString>

#include <optional>

/// Which patient the booking form picks by itself when it opens with a
/// mobile number (a rebook, a quick booking). Relatives often share one
/// number, so the number alone never decides between two people:
///   - among the patients whose normalised mobile equals the normalised
///     search, the first whose name (trimmed, any case) equals the preset name;
///   - none when no such patient has that name;
///   - without a preset name, the only patient of that number, none when several share it.
/// The index is into `patients`.
std::optional<qsizetype> autoPickPatient(
    const QList<PatientModel> &patients, const QString &searchText, const QString &presetName);
