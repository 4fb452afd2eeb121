/*
 * Builds a suggestion from JSON by position, so the values must follow the struct's member order.
 */
#include "medicine_suggestion.h"

#include "json_read.h"

MedicineSuggestion MedicineSuggestion::fromJson(const QJsonObject &json)
{
    return { Json::textForm(json.value(QStringLiteral("name"))),
        Json::textForm(json.value(QStringLiteral("generic_name"))),
        Json::textForm(json.value(QStringLiteral("category"))) };
}
