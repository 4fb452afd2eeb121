/*
 * A query of blanks returns the whole list; otherwise a doctor without a mobile number can match
 * only by name or specialization, since empty text contains no query.
 */
#include "doctor_filter.h"

QList<DoctorModel> filterDoctors(const QList<DoctorModel> &doctors, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return doctors;
    QList<DoctorModel> out;
    for (const DoctorModel &d : doctors) {
        if (d.doctorName.toLower().contains(q) || d.specialization.toLower().contains(q)
            || d.mobileNumber.value_or(QString()).contains(q))
            out.append(d);
    }
    return out;
}
