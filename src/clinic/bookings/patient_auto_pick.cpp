/*
 * Scans the patients once and answers with an index only when the number, or the number and the
 * name together, settle the choice.
 */
#include "patient_auto_pick.h"

#include "patient_service.h"

std::optional<qsizetype> autoPickPatient(
    const QList<PatientModel> &patients, const QString &searchText, const QString &presetName)
{
    const QString mobile = PatientService::normalizeMobile(searchText);
    const QString name = presetName.trimmed().toLower();
    std::optional<qsizetype> only;
    int sameNumber = 0;
    for (qsizetype i = 0; i < patients.size(); ++i) {
        const PatientModel &p = patients[i];
        if (PatientService::normalizeMobile(p.mobileNumber()) != mobile)
            continue;
        if (!name.isEmpty()) {
            if (p.patientName().trimmed().toLower() == name)
                return i;
            continue;
        }
        // `only` keeps the first match; a second one raises the count to 2, and the test after the
        // loop then gives none.
        if (++sameNumber == 1)
            only = i;
    }
    if (name.isEmpty() && sameNumber == 1)
        return only;
    return std::nullopt;
}
