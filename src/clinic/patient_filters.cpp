/*
 * Copies the patients that pass the search and the set filters into a new list in one pass, then
 * sorts that copy if asked.
 */
#include "patient_filters.h"

#include <algorithm>

namespace
{

bool sameFolded(const std::optional<QString> &value, const QString &filter)
{
    return value && value->toLower() == filter.toLower();
}

} // namespace

QList<PatientModel> PatientFilters::apply(const QList<PatientModel> &patients) const
{
    const QString q = search.toLower();
    QList<PatientModel> out;
    for (const PatientModel &p : patients) {
        if (!q.isEmpty()) {
            // One matching field is enough; the patient code is optional, so its presence is
            // tested before it is read.
            const bool found = p.patientName().toLower().contains(q) || p.mobileNumber().contains(q)
                || (p.patientCode() && p.patientCode()->toLower().contains(q));
            if (!found)
                continue;
        }
        if (gender && !sameFolded(p.gender(), *gender))
            continue;
        if (bloodGroup && !sameFolded(p.bloodGroup(), *bloodGroup))
            continue;
        out.append(p);
    }
    if (sortByBookings) {
        // Only the copy is reordered, so the next call without the sort gives the caller's order
        // again.
        std::stable_sort(out.begin(), out.end(),
            [](const PatientModel &a, const PatientModel &b) { return a.totalBookings() > b.totalBookings(); });
    }
    return out;
}
