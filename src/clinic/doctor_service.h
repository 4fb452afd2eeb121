#pragma once

#include "doctor_model.h"
#include "future.h"

#include <QList>
#include <QString>

class ApiService;

/// What the doctor form sends; texts as typed, possibly empty.
struct DoctorDraft {
    QString doctorName;
    QString specialization;
    QString qualification;
    QString mobileNumber;
    double consultationFee = 0;
};

/// The client of "/doctors.php": the list of a pharmacy's doctors and the
/// three changes. The changes send no "pharmacy_id" (the bearer token names
/// the pharmacy) and fail unless "success" is the JSON value true: a refusal
/// for false, a failure of unknown outcome for any other value.
class DoctorService final
{
public:
    DoctorService();

    /// The text of a failure to read the list.
    static QString unreadableAnswer();

    /// GET with "pharmacy_id". A refusal, an answer without "doctors" (unless
    /// it says "success": true) or one that lists a doctor twice fails.
    Future<QList<DoctorModel>> getDoctors(int pharmacyId) const;

    /// The new doctor's id: a JSON integer or its text ("12" -> 12), missing 0.
    /// Fails with the answer's "message", else "Failed to add doctor".
    Future<int> addDoctor(const DoctorDraft &draft) const;
    /// Fails with the answer's "message", else "Failed to update doctor".
    Future<Done> updateDoctor(int doctorId, const DoctorDraft &draft) const;
    /// Deactivates the doctor. Fails with the answer's "message", else "Failed to delete doctor".
    Future<Done> deleteDoctor(int doctorId) const;

    /// The fee as the backend takes it: a real number's text with a fraction,
    /// 500 -> "500.0", 250.5 -> "250.5", 0 -> "0.0"; a fee that is no finite number sends "0.0".
    static QString feeText(double fee);

private:
    ApiService &_api;
};
