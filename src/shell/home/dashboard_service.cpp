#include "dashboard_service.h"

#include "api_service.h"
#include "strict_json.h"

#include <QJsonArray>

namespace
{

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
            try {
                return Future<DashboardModel>::resolved(DashboardModel::fromJson(answer));
            } catch (const StrictJson::WrongKind &) {
                return Future<DashboardModel>::failed(ApiException(QStringLiteral("Failed to load dashboard")));
            }
        });
}

Future<QList<DoctorBookingsSummary>> DashboardService::getDoctorSummary(int pharmacyId) const
{
    using Result = Future<QList<DoctorBookingsSummary>>;
    return ApiService::instance()
        .get(QStringLiteral("/doctor_bookings_summary.php"), pharmacy(pharmacyId))
        .map([](const QJsonObject &answer) {
            const QJsonValue doctors = answer.value(QStringLiteral("doctors"));
            if (!doctors.isUndefined() && !doctors.isNull() && !doctors.isArray())
                return Result::failed(ApiException(QStringLiteral("Failed to load dashboard")));
            QList<DoctorBookingsSummary> list;
            try {
                for (const QJsonValue &entry : doctors.toArray())
                    if (entry.isObject())
                        list.append(DoctorBookingsSummary::fromJson(entry.toObject()));
            } catch (const StrictJson::WrongKind &) {
                return Result::failed(ApiException(QStringLiteral("Failed to load dashboard")));
            }
            return Result::resolved(list);
        });
}
