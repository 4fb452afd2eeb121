/*
 * Turns patient and booking values into the texts and colours of the views; the functions keep no
 * state and read only their arguments and the current theme.
 */
#include "patient_display.h"
#include "app_theme.h"

#include <QStringList>

#include <cmath>

namespace PatientDisplay
{

QString initial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("P");
    return name.left(1).toUpper();
}

QString bookingCount(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" booking") : QStringLiteral(" bookings"));
}

QString rowSubtitle(const PatientModel &patient)
{
    if (patient.totalBookings() > 0)
        return patient.mobileNumber() + QStringLiteral(" • ") + bookingCount(patient.totalBookings());
    return patient.mobileNumber();
}

QString sectionTitle(int totalCount, bool loading, bool anyLoaded)
{
    // Once some patients are loaded, a reload keeps showing the last total instead of dots.
    if (loading && !anyLoaded)
        return QStringLiteral("Patients (…)");
    return QStringLiteral("Patients (%1)").arg(totalCount);
}

QString registeredDate(const std::optional<QString> &createdAt)
{
    if (!createdAt || createdAt->size() < 10)
        return QString();
    const QString head = createdAt->left(10);
    const QStringList parts = head.split(QLatin1Char('-'));
    // A head without exactly two dashes can't be reordered, so it is returned as it is. This check
    // also keeps the indexes 0 to 2 below within the list.
    if (parts.size() != 3)
        return head;
    return parts[2] + QLatin1Char('-') + parts[1] + QLatin1Char('-') + parts[0];
}

// The comparison is case-sensitive: "pending" gets the warning colour, "Pending" falls through to
// grey.
QColor historyStatusColor(const QString &status)
{
    if (status == QLatin1String("pending"))
        return AppTheme::current().warning;
    if (status == QLatin1String("confirmed"))
        return AppTheme::current().primary;
    if (status == QLatin1String("completed"))
        return AppTheme::current().success;
    if (status == QLatin1String("cancelled"))
        return AppTheme::current().error;
    return AppTheme::current().mutedText;
}

QString historyTime(const QString &time)
{
    return time.left(5);
}

} // namespace PatientDisplay
