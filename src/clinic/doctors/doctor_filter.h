#pragma once

#include "doctor_model.h"

#include <QList>
#include <QString>

/// The doctors the search keeps, in list order: the query trimmed and in
/// lower case found in the name or the specialization (case aside), or in
/// the mobile number as it stands. The qualification is never searched.
///   "  CARD " keeps a "Cardiologist"; "98765" keeps "+91 98765 43210"
QList<DoctorModel> filterDoctors(const QList<DoctorModel> &doctors, const QString &query);
