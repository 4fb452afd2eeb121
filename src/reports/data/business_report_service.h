#pragma once

#include "future.h"
#include "inventory_report_data.h"
#include "sales_report_data.h"

#include <QDateTime>

class ApiService;

/// The sales and inventory reports on the shared client: POST "/sales_reports.php".
class BusinessReportService final
{
public:
    BusinessReportService();

    static QString salesFailureText();
    static QString inventoryFailureText();

    /// Body {"action": "sales", "pharmacy_id": "<id as text>", "date_from", "date_to"}.
    /// "success" false fails with its "message" (or the fixed text), as
    /// does an answer of the wrong shape.
    Future<SalesReportData> getSalesReport(const QDateTime &from, const QDateTime &to, int pharmacyId) const;
    /// Body {"action": "inventory", "pharmacy_id": "<id as text>"}; failures as above.
    Future<InventoryReportData> getInventoryReport(int pharmacyId) const;

private:
    ApiService &_api;
};
