/*
 * Posts the sales and inventory requests to one endpoint, where "action" in the body tells them
 * apart. Both answers go through readAnswer, which looks for a refusal, then reads the figures
 * with T::fromJson, and turns a fault in either step into a failed future.
 */
#include "business_report_service.h"

#include "report_answer.h"
#include "report_period.h"

#include "api_service.h"

namespace
{

template <typename T> Future<T> readAnswer(const Future<QJsonObject> &answer, const QString &failure)
{
    return answer.map([failure](const QJsonObject &o) {
        // Must come before the reading: missing keys read as zeros and empty lists, so a refusal
        // without figures could pass for an empty report.
        if (auto refusal = ReportAnswer::refusal(o, failure))
            return Future<T>::failed(*refusal);
        auto data = T::fromJson(o);
        return data ? Future<T>::resolved(std::move(*data)) : Future<T>::failed(ApiException(failure));
    });
}

} // namespace

BusinessReportService::BusinessReportService()
    : _api(ApiService::instance())
{
}

QString BusinessReportService::salesFailureText()
{
    return QStringLiteral("Failed to load sales report");
}

QString BusinessReportService::inventoryFailureText()
{
    return QStringLiteral("Failed to load inventory report");
}

Future<SalesReportData> BusinessReportService::getSalesReport(
    const QDateTime &from, const QDateTime &to, int pharmacyId) const
{
    // The id goes as text and the dates without their time: 10 June 2025 at 14:30 is sent as
    // 2025-06-10.
    const OrderedJson body = OrderedJson::object(
        { { QStringLiteral("action"), "sales" }, { QStringLiteral("pharmacy_id"), QString::number(pharmacyId) },
            { QStringLiteral("date_from"), ReportPeriod::requestDate(from) },
            { QStringLiteral("date_to"), ReportPeriod::requestDate(to) } });
    return readAnswer<SalesReportData>(_api.post(QStringLiteral("/sales_reports.php"), body), salesFailureText());
}

Future<InventoryReportData> BusinessReportService::getInventoryReport(int pharmacyId) const
{
    const OrderedJson body = OrderedJson::object(
        { { QStringLiteral("action"), "inventory" }, { QStringLiteral("pharmacy_id"), QString::number(pharmacyId) } });
    return readAnswer<InventoryReportData>(
        _api.post(QStringLiteral("/sales_reports.php"), body), inventoryFailureText());
}
