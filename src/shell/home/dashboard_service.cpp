/*
 * Fetches the home's two summaries through ApiService and turns each JSON answer into typed
 * values. Both requests send the pharmacy's id as their one parameter and test the answer in
 * steps: a refusal or a missing part first, then the strict parse, then, for the doctors, repeated
 * ids. A step that fails ends in a failed Future, so a caller gets a fully read result or an
 * error, not a part of one.
 */
#include "dashboard_service.h"

#include "api_service.h"
#include "json_read.h"
#include "read_answer.h"
#include "strict_json.h"

#include <QJsonArray>

namespace
{

const QString kFailed = QStringLiteral("Failed to load dashboard");

QueryParams pharmacy(int pharmacyId)
{
    return QueryParams { { QStringLiteral("pharmacy_id"), pharmacyId } };
}

} // namespace

Future<DashboardModel> DashboardService::getOverview(int pharmacyId) const
{
    return ApiService::instance()
        .get(QStringLiteral("/dashboard_overview.php"), pharmacy(pharmacyId))
        .map([](const QJsonObject &answer) {
            if (auto refused = ReadAnswer::refusal(answer, kFailed))
                return Future<DashboardModel>::failed(*refused);
            // Without its figures an answer is no day of zero bookings, unless it says it succeeded.
            const QJsonValue bookings = answer.value(QStringLiteral("bookings"));
            // An answer with neither bookings nor success fails here; a successful one without
            // bookings goes on to fromJson as an empty object.
            const bool none = bookings.isUndefined() || bookings.isNull();
            if (none && !Json::isSuccess(answer))
                return Future<DashboardModel>::failed(ApiException(kFailed));
            try {
                return Future<DashboardModel>::resolved(DashboardModel::fromJson(answer));
            } catch (const StrictJson::WrongKind &) {
                // Caught inside the callback, so a field of the wrong kind reaches the caller as a
                // failed Future like the other errors.
                return Future<DashboardModel>::failed(ApiException(kFailed));
            }
        });
}

Future<QList<DoctorBookingsSummary>> DashboardService::getDoctorSummary(int pharmacyId) const
{
    using Result = Future<QList<DoctorBookingsSummary>>;
    return ApiService::instance()
        .get(QStringLiteral("/doctor_bookings_summary.php"), pharmacy(pharmacyId))
        .map([](const QJsonObject &answer) {
            if (auto fault = ReadAnswer::listFault(answer, QStringLiteral("doctors"), kFailed))
                return Result::failed(*fault);
            const QJsonValue doctors = answer.value(QStringLiteral("doctors"));
            QList<DoctorBookingsSummary> list;
            try {
                // toArray() gives an empty array when a successful answer has no list, so the
                // result is then an empty list.
                for (const QJsonValue &entry : doctors.toArray())
                    if (entry.isObject())
                        list.append(DoctorBookingsSummary::fromJson(entry.toObject()));
            } catch (const StrictJson::WrongKind &) {
                return Result::failed(ApiException(kFailed));
            }
            // Needs the finished list: the ids 4, 7, 4 fail the whole answer instead of showing
            // one doctor twice.
            if (ReadAnswer::repeatsId(list, [](const DoctorBookingsSummary &d) { return d.doctorId; }))
                return Result::failed(ApiException(kFailed));
            return Result::resolved(list);
        });
}
