#include "patient_service.h"

#include "api_service.h"
#include "json_read.h"
#include "read_answer.h"
#include "write_outcome.h"

namespace
{

const QString kAddFailed = QStringLiteral("Failed to add patient");
const QString kUnreadablePage = QStringLiteral("Invalid patient data from server");
const QString kUpdateFailed = QStringLiteral("Failed to update patient");
const QString kDetailsError = QStringLiteral("details_error");
const QString kDetailsUnknown = QStringLiteral("details_unknown");

/// The failure in an answer that otherwise passed the client: a refusal for
/// "success" false, one of unknown outcome when "success" is no boolean (the
/// change may have been made, as after an empty body or a bare array).
std::optional<ApiException> refusal(const QJsonObject &answer, const QString &fallback)
{
    std::optional<ApiException> failure = WriteOutcomes::failureOf(answer, fallback);
    if (failure && failure->isUnknownOutcome())
        return ApiException::unknown(fallback);
    // A message of nothing left to show gives the fallback.
    if (failure)
        return ApiException::withFallback(failure->message, fallback);
    return failure;
}

/// A failed look-up before anything was written: sending again is safe.
Future<PaginatedPatients> nothingWrittenOnFailure(const Future<PaginatedPatients> &lookup)
{
    Future<PaginatedPatients> out;
    lookup.then(
        nullptr, [out](const PaginatedPatients &page) mutable { out.resolve(page); },
        [out](const ApiException &e) mutable {
            out.reject(ApiException(e.message, e.statusCode, ApiException::Outcome::Refused));
        });
    return out;
}

} // namespace

PatientService::PatientService()
    : _api(ApiService::instance())
{
}

QString PatientService::normalizeMobile(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // Only ASCII digits: other scripts' digits are no part of a dialled number.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.size() == 13 && digits.startsWith(QLatin1String("880")))
        digits = QLatin1Char('0') + digits.right(10);
    if (digits.size() == 12 && digits.startsWith(QLatin1String("91")))
        return digits.right(10);
    return digits;
}

Future<PaginatedPatients> PatientService::getPatients(
    int pharmacyId, const std::optional<QString> &search, int limit, int offset) const
{
    return _getPage(pharmacyId, search, limit, offset, true);
}

Future<PaginatedPatients> PatientService::_getPage(
    int pharmacyId, const std::optional<QString> &search, int limit, int offset, bool strict) const
{
    OrderedJson body = OrderedJson::object({ { QStringLiteral("pharmacy_id"), pharmacyId } });
    if (search && !search->isEmpty())
        body.insert(QStringLiteral("search"), *search);
    body.insert(QStringLiteral("limit"), limit);
    body.insert(QStringLiteral("offset"), offset);
    return _api.post(QStringLiteral("/patients_list.php"), body).map([offset, strict](const QJsonObject &answer) {
        const std::optional<ApiException> fault
            = strict ? ReadAnswer::listFault(answer, QStringLiteral("patients"), kUnreadablePage) : std::nullopt;
        if (fault)
            return Future<PaginatedPatients>::failed(*fault);
        QString error;
        auto page = PaginatedPatients::fromJson(answer, &error);
        if (strict && page && ReadAnswer::pageContradicts(answer, page->patients.size(), page->totalCount, offset)) {
            error = QStringLiteral("the page contradicts its \"total_count\"");
            page.reset();
        }
        if (!page) {
            qDebug().noquote() << "PatientService.getPatients: unreadable answer:" << error;
            return Future<PaginatedPatients>::failed(ApiException(kUnreadablePage));
        }
        return Future<PaginatedPatients>::resolved(*page);
    });
}

Future<QJsonObject> PatientService::searchOrCreate(const QString &mobile, const QString &name, int pharmacyId) const
{
    OrderedJson body = OrderedJson::object({
        { QStringLiteral("action"), "search_or_create" },
        { QStringLiteral("pharmacy_id"), pharmacyId },
        { QStringLiteral("mobile"), normalizeMobile(mobile) },
    });
    if (!name.isEmpty())
        body.insert(QStringLiteral("name"), name);
    return _api.post(QStringLiteral("/patients.php"), body);
}

Future<QJsonObject> PatientService::addPatient(
    const QString &name, const QString &mobile, int pharmacyId, const PatientDetails &details) const
{
    const QString m = normalizeMobile(mobile);
    const QString wanted = name.trimmed().toLower();
    const PatientService self;
    // Only a hint before the backend's own search by mobile: an answer without a list finds no one.
    return nothingWrittenOnFailure(_getPage(pharmacyId, m, 10, 0, false))
        .map([self, m, wanted, name, pharmacyId, details](const PaginatedPatients &page) {
            for (const PatientModel &p : page.patients) {
                if (normalizeMobile(p.mobileNumber()) == m && p.patientName().trimmed().toLower() == wanted)
                    return Future<QJsonObject>::resolved(QJsonObject {
                        { QStringLiteral("success"), true }, { QStringLiteral("patient_id"), p.patientId() } });
            }
            return self.searchOrCreate(m, name, pharmacyId)
                .map([self, m, name, pharmacyId, details](const QJsonObject &answer) {
                    if (auto failure = refusal(answer, kAddFailed))
                        return Future<QJsonObject>::failed(*failure);
                    // A done answer without a usable patient may still have created one.
                    const QJsonValue patient = answer.value(QStringLiteral("patient"));
                    if (!patient.isObject())
                        return Future<QJsonObject>::failed(ApiException::unknown(kAddFailed));
                    // A "created" patient without a usable id cannot be billed or booked.
                    const int id = Json::toInt(patient.toObject().value(QStringLiteral("patient_id")));
                    if (id <= 0)
                        return Future<QJsonObject>::failed(ApiException::unknown(kAddFailed));
                    const QJsonObject result { { QStringLiteral("success"), true },
                        { QStringLiteral("patient_id"), id } };
                    if (!details.any())
                        return Future<QJsonObject>::resolved(result);
                    // The record is stored with the canonical mobile, so the details go with it too.
                    // The patient exists by now whatever the update answers: a refused or
                    // failed update must not make the caller create them a second time, but
                    // the caller must learn that the details were lost.
                    return self.updatePatient(id, name, m, pharmacyId, details)
                        .map([result](const QJsonObject &) { return result; })
                        .recover([result](const ApiException &e) {
                            QJsonObject added = result;
                            added.insert(kDetailsError, e.message.isEmpty() ? kUpdateFailed : e.message);
                            // A gateway's answer or one without a verdict: the details may be stored.
                            if (e.isUnknownOutcome())
                                added.insert(kDetailsUnknown, true);
                            return added;
                        });
                });
        });
}

Future<QJsonObject> PatientService::updatePatient(
    int patientId, const QString &name, const QString &mobile, int pharmacyId, const PatientDetails &details) const
{
    OrderedJson body = OrderedJson::object({
        { QStringLiteral("pharmacy_id"), pharmacyId },
        { QStringLiteral("patient_id"), patientId },
        { QStringLiteral("patient_name"), name },
        { QStringLiteral("mobile_number"), mobile },
    });
    if (details.address)
        body.insert(QStringLiteral("address"), *details.address);
    if (details.age)
        body.insert(QStringLiteral("age"), *details.age);
    if (details.gender)
        body.insert(QStringLiteral("gender"), *details.gender);
    if (details.bloodGroup)
        body.insert(QStringLiteral("blood_group"), *details.bloodGroup);
    return _api.post(QStringLiteral("/update_patient.php"), body).map([](const QJsonObject &answer) {
        if (auto failure = refusal(answer, kUpdateFailed))
            return Future<QJsonObject>::failed(*failure);
        return Future<QJsonObject>::resolved(answer);
    });
}

Future<Done> PatientService::deletePatient(int patientId, int pharmacyId) const
{
    const OrderedJson body = OrderedJson::object({
        { QStringLiteral("pharmacy_id"), pharmacyId },
        { QStringLiteral("patient_id"), patientId },
    });
    return _api.post(QStringLiteral("/delete_patient.php"), body).map([](const QJsonObject &answer) {
        if (auto failure = refusal(answer, QStringLiteral("Failed to delete patient")))
            return Future<Done>::failed(*failure);
        return Future<Done>::resolved(Done {});
    });
}
