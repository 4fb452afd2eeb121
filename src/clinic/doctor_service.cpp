/*
 * Sends doctor requests to one endpoint path and checks each answer before it becomes a value. The
 * list is read with a GET, and one bad entry fails the whole list; the changes are POSTs told
 * apart by their "action" text. Add and edit share the draft fields, edit and delete share the
 * check of the answer, and failures travel inside the returned Future as an ApiException.
 */
#include "doctor_service.h"

#include "api_service.h"
#include "clinic_json.h"
#include "json_figures.h"
#include "json_read.h"
#include "read_answer.h"
#include "write_outcome.h"

#include <cmath>

namespace
{

const QString kPath = QStringLiteral("/doctors.php");

void addDraft(OrderedJson &body, const DoctorDraft &draft)
{
    body.insert(QStringLiteral("doctor_name"), draft.doctorName);
    body.insert(QStringLiteral("specialization"), draft.specialization);
    body.insert(QStringLiteral("qualification"), draft.qualification);
    body.insert(QStringLiteral("mobile_number"), draft.mobileNumber);
    body.insert(QStringLiteral("consultation_fee"), DoctorService::feeText(draft.consultationFee));
}

// A "success" that is not the JSON value true or false is no answer either
// way: the change may have been made, so it must not read as a refusal.
std::optional<ApiException> refusal(const QJsonObject &answer, const QString &fallback)
{
    return WriteOutcomes::failureOf(answer, fallback);
}

// The step given to map returns a Future of its own, so an answer that arrived but says no still
// ends as a failure. The fallback text is captured by value because the answer may come after this
// call has returned.
Future<Done> doneUnlessRefused(const Future<QJsonObject> &answer, const QString &fallback)
{
    return answer.map([fallback](const QJsonObject &o) {
        if (auto e = refusal(o, fallback))
            return Future<Done>::failed(*e);
        return Future<Done>::resolved(Done {});
    });
}

} // namespace

DoctorService::DoctorService()
    : _api(ApiService::instance())
{
}

QString DoctorService::unreadableAnswer()
{
    return QStringLiteral("Invalid doctor data from server");
}

QString DoctorService::feeText(double fee)
{
    // NaN and infinity have no JSON number text, so they are replaced before the fee is formatted.
    if (!std::isfinite(fee))
        fee = 0;
    return QString::fromLatin1(OrderedJson::formatReal(fee));
}

Future<QList<DoctorModel>> DoctorService::getDoctors(int pharmacyId) const
{
    using Result = Future<QList<DoctorModel>>;
    return _api.get(kPath, QueryParams { { QStringLiteral("pharmacy_id"), pharmacyId } })
        .map([](const QJsonObject &answer) {
            // This check comes before toArray(), which gives an empty array for a missing or
            // mistyped value: without it a refusal would read as a pharmacy that has no doctors.
            if (auto fault = ReadAnswer::listFault(answer, QStringLiteral("doctors"), unreadableAnswer()))
                return Result::failed(*fault);
            const QJsonArray items = answer.value(QStringLiteral("doctors")).toArray();
            QList<DoctorModel> doctors;
            doctors.reserve(items.size());
            for (const QJsonValue &item : items) {
                // toObject() turns an entry such as 5 or null into an empty object, which would
                // then be read as a doctor without data.
                if (!item.isObject())
                    return Result::failed(ApiException(unreadableAnswer()));
                // The three booking counts are optional: a missing one is taken as 0 and passes,
                // while a count of -1 fails the whole list.
                DoctorModel doctor = DoctorModel::fromJson(item.toObject());
                // No fee and no count of bookings is below 0.
                const bool negative = !Json::isNonNegative(doctor.consultationFee)
                    || doctor.todayBookings.value_or(0) < 0 || doctor.tomorrowBookings.value_or(0) < 0
                    || doctor.weekBookings.value_or(0) < 0;
                if (negative)
                    return Result::failed(ApiException(unreadableAnswer()));
                doctors.append(std::move(doctor));
            }
            // A doctor listed twice is a fault of the answer, not a second doctor.
            if (ReadAnswer::repeatsId(doctors, [](const DoctorModel &d) { return d.doctorId; }))
                return Result::failed(ApiException(unreadableAnswer()));
            return Result::resolved(doctors);
        });
}

Future<int> DoctorService::addDoctor(const DoctorDraft &draft) const
{
    OrderedJson body = OrderedJson::object({ { QStringLiteral("action"), "add" } });
    addDraft(body, draft);
    return _api.post(kPath, body).map([](const QJsonObject &answer) {
        if (auto e = refusal(answer, QStringLiteral("Failed to add doctor")))
            return Future<int>::failed(*e);
        // Read leniently: an id sent as text must not turn a done add into a
        // reported failure that the user then repeats into a duplicate.
        return Future<int>::resolved(Json::toInt(answer.value(QStringLiteral("doctor_id"))));
    });
}

Future<Done> DoctorService::updateDoctor(int doctorId, const DoctorDraft &draft) const
{
    // The id goes out as text, 7 as "7". The whole draft follows it, empty texts included, so the
    // caller must fill in the unchanged values too.
    OrderedJson body = OrderedJson::object(
        { { QStringLiteral("action"), "edit" }, { QStringLiteral("doctor_id"), QString::number(doctorId) } });
    addDraft(body, draft);
    return doneUnlessRefused(_api.post(kPath, body), QStringLiteral("Failed to update doctor"));
}

Future<Done> DoctorService::deleteDoctor(int doctorId) const
{
    const OrderedJson body = OrderedJson::object(
        { { QStringLiteral("action"), "delete" }, { QStringLiteral("doctor_id"), QString::number(doctorId) } });
    return doneUnlessRefused(_api.post(kPath, body), QStringLiteral("Failed to delete doctor"));
}
