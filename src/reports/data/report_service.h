#pragma once

#include "future.h"
#include "report_data.h"

#include <QDateTime>

#include <optional>

class ApiService;

/// The booking report on the shared client: GET "/reports.php".
class ReportService final
{
public:
    ReportService();

    /// The failure text of an unreadable answer, and of a refusal without a message.
    static QString failureText();

    /// Sends "pharmacy_id", "date_from", "date_to" (YYYY-MM-DD) and "doctor_id"
    /// only when a doctor above 0 is given. An answer with "success" false
    /// fails with its "message" (or `failureText`), as does one of the wrong shape.
    Future<ReportData> getReport(
        const QDateTime &from, const QDateTime &to, std::optional<int> doctorId, int pharmacyId) const;

private:
    ApiService &_api;
};
