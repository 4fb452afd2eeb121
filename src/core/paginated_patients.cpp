#include "paginated_patients.h"

#include "read_answer.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

std::optional<PaginatedPatients> PaginatedPatients::fromJson(const QJsonObject &answer, QString *error)
{
    PaginatedPatients page;
    const QJsonValue list = answer.value(QStringLiteral("patients"));
    if (list.isArray()) {
        const QJsonArray items = list.toArray();
        page.patients.reserve(items.size());
        for (const QJsonValue &item : items) {
            if (!item.isObject()) {
                if (error)
                    *error = QStringLiteral("a patient entry is not an object");
                return std::nullopt;
            }
            auto patient = PatientModel::fromJson(item.toObject(), error);
            if (!patient)
                return std::nullopt;
            page.patients.append(*patient);
        }
    } else if (!list.isUndefined() && !list.isNull()) {
        if (error)
            *error = QStringLiteral("\"patients\" is not a list");
        return std::nullopt;
    }

    const QJsonValue total = answer.value(QStringLiteral("total_count"));
    if (total.isDouble()) {
        const double d = total.toDouble();
        if (d != std::trunc(d) || d < 0 || d > std::numeric_limits<int>::max()) {
            if (error)
                *error = QStringLiteral("\"total_count\" is not an integer");
            return std::nullopt;
        }
        page.totalCount = static_cast<int>(d);
    } else if (!total.isUndefined() && !total.isNull()) {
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
