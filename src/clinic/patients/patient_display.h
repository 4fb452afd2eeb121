#pragma once

#include "patient_model.h"

#include <QColor>
#include <QString>

#include <optional>

/// The texts and colours the patient views show, kept free of widgets.
namespace PatientDisplay
{

/// The avatar letter: the name's first character in capitals, "P" without a name.
QString initial(const QString &name);
/// "1 booking", "0 bookings", "12 bookings".
QString bookingCount(int count);
/// The mobile, and " • 2 bookings" when the patient has any.
QString rowSubtitle(const PatientModel &patient);
/// "Patients (37)", or "Patients (…)" while the very first page loads.
QString sectionTitle(int totalCount, bool loading, bool anyLoaded);

/// The registered date with dashes, day first: "2024-05-17 10:20:00" ->
/// "17-05-2024"; "2024/05/17" stays; fewer than 10 characters or none -> "".
QString registeredDate(const std::optional<QString> &createdAt);

/// The history's own status colours: pending amber, confirmed teal,
/// completed green, cancelled red, anything else ("no_show") grey.
QColor historyStatusColor(const QString &status);
/// The first five characters of a booking time: "09:30:00" -> "09:30", "9:30" stays.
QString historyTime(const QString &time);

} // namespace PatientDisplay
