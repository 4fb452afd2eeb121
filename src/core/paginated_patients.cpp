/*
 * Turns a backend answer into a page of patients, reading the rows first, then the total, then
 * looking for repeated ids; the first failure ends the reading without a page.
 */
#include "paginated_patients.h"

#include "read_answer.h"

#include <cmath>
#include <limits>

std::optional<PaginatedPatients> PaginatedPatients::fromJson(const QJsonObject &answer, QString *error)
{
    PaginatedPatients page;
    if (!ReadAnswer::readRows(answer, QStringLiteral("patients"), QStringLiteral("patient"), page.patients, error))
        return std::nullopt;

    const QJsonValue total = answer.value(QStringLiteral("total_count"));
    if (total.isDouble()) {
        const double d = total.toDouble();
        // The range is checked before the cast, as converting an out-of-range double to int is
        // undefined. 2.5, -1 and 2147483648 all fail.
        if (d != std::trunc(d) || d < 0 || d > std::numeric_limits<int>::max()) {
            if (error)
                *error = QStringLiteral("\"total_count\" is not an integer");
            return std::nullopt;
        }
        page.totalCount = static_cast<int>(d);
    } else if (!total.isUndefined() && !total.isNull()) {
        // A number sent as text, such as "12", is refused too.
        if (error)
            *error = QStringLiteral("\"total_count\" is not an integer");
        return std::nullopt;
    }
    if (ReadAnswer::repeatsId(page.patients, [](const PatientModel &p) { return p.patientId(); })) {
        if (error)
            *error = QStringLiteral("a patient is listed twice");
        return std::nullopt;
    }
    return page;
}
