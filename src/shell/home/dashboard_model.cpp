/*
 * Checks the kinds of an answer's fields before building the model; null or absent bookings are
 * read as an empty object.
 */
#include "dashboard_model.h"

#include "strict_json.h"

DashboardModel DashboardModel::fromJson(const QJsonObject &json)
{
    const QJsonValue bookings = json.value(QStringLiteral("bookings"));
    if (!bookings.isUndefined() && !bookings.isNull() && !bookings.isObject())
        throw StrictJson::WrongKind { QStringLiteral("bookings") };
    DashboardModel model;
    model.bookings = BookingsData::fromJson(bookings.toObject());
    // The name is not kept: the call is there only for its check.
    StrictJson::requireText(json, QStringLiteral("pharmacy_name"));
    return model;
}
