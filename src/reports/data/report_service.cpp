/*
 * Fetches one booking report and turns the JSON answer into a ReportData or a failed future. Both
 * kinds of bad answer, a refusal and an unreadable one, end as a failure of the returned future.
 */
#include "report_service.h"

#include "report_answer.h"
#include "report_period.h"

#include "api_service.h"

ReportService::ReportService()
    : _api(ApiService::instance())
{
}

QString ReportService::failureText()
{
    return QStringLiteral("Failed to load report");
}

Future<ReportData> ReportService::getReport(
    const QDateTime &from, const QDateTime &to, std::optional<int> doctorId, int pharmacyId) const
{
    QueryParams params;
    params.add(QStringLiteral("pharmacy_id"), QString::number(pharmacyId));
    params.add(QStringLiteral("date_from"), ReportPeriod::requestDate(from));
    params.add(QStringLiteral("date_to"), ReportPeriod::requestDate(to));
    if (doctorId && *doctorId > 0)
        params.add(QStringLiteral("doctor_id"), QString::number(*doctorId));
    return _api.get(QStringLiteral("/reports.php"), params).map([](const QJsonObject &answer) {
        // The refusal is looked for before parsing, so the backend's own message is not replaced
        // by the general text used when fromJson gives nothing.
        if (auto refusal = ReportAnswer::refusal(answer, failureText()))
            return Future<ReportData>::failed(*refusal);
        auto data = ReportData::fromJson(answer);
        return data ? Future<ReportData>::resolved(std::move(*data))
                    : Future<ReportData>::failed(ApiException(failureText()));
    });
}
