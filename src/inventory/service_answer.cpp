/*
 * Decides whether a backend answer counts as success, failure or a malformed reply, and pulls
 * lists out of it. `failureOf` makes that judgement, `checked` turns it into a future, and both
 * post helpers pass their answers through it. The list readers rest on `listAt`, which keeps an
 * absent list apart from a wrong one.
 */
#include "service_answer.h"

#include "api_service.h"
#include "json_read.h"
#include "made_up_answer.h"
#include "write_outcome.h"

#include <QJsonArray>

namespace ServiceAnswer
{

ApiException malformed()
{
    return ApiException::invalidResponse();
}

// The wording and the outcome are settled separately: "success" false with the number 5 as message
// gives the malformed text, yet still counts as refused.
std::optional<ApiException> failureOf(const QJsonObject &answer, const QString &fallback)
{
    if (Json::isSuccess(answer))
        return std::nullopt;
    // An empty body or a bare array: nothing the backend said, done or not.
    if (MadeUpAnswer::isMadeUp(answer))
        return malformed();
    // Only "success" false says it was not done; any other answer may follow a stored write.
    const auto outcome = WriteOutcomes::of(answer) == WriteOutcome::Refused ? ApiException::Outcome::Refused
                                                                            : ApiException::Outcome::Unknown;
    const QJsonValue message = answer.value(QStringLiteral("message"));
    if (message.isString()) {
        ApiException e = ApiException::withFallback(message.toString(), fallback);
        // `withFallback` is given only the texts, so the outcome is added afterwards.
        e.outcome = outcome;
        return e;
    }
    if (message.isUndefined() || message.isNull())
        return ApiException(fallback, std::nullopt, outcome);
    return ApiException(malformed().message, std::nullopt, outcome);
}

Future<QJsonObject> checked(const QJsonObject &answer)
{
    if (auto failure = failureOf(answer, QStringLiteral("Request failed")))
        return Future<QJsonObject>::failed(*failure);
    return Future<QJsonObject>::resolved(answer);
}

Future<QJsonObject> checkedPost(const QString &path, const OrderedJson &body)
{
    return ApiService::instance().post(path, body).map(checked);
}

// A failure passes through `map` untouched, so `Done` stands for a checked success.
Future<Done> checkedPostDone(const QString &path, const OrderedJson &body)
{
    return checkedPost(path, body).map([](const QJsonObject &) { return Done {}; });
}

// Callers must tell the two results apart: an empty list means no entries, none means the answer
// cannot be used.
std::optional<QJsonArray> listAt(const QJsonObject &answer, const QString &key)
{
    // No list was written at all, so none can be read as empty.
    if (MadeUpAnswer::isMadeUp(answer))
        return std::nullopt;
    const QJsonValue v = answer.value(key);
    if (v.isUndefined() || v.isNull())
        return QJsonArray();
    if (!v.isArray())
        return std::nullopt;
    return v.toArray();
}

std::optional<QList<QJsonObject>> objectList(const QJsonObject &answer, const QString &key)
{
    const auto list = listAt(answer, key);
    if (!list)
        return std::nullopt;
    QList<QJsonObject> out;
    // The full count is an upper limit: `[1, {}]` reserves two places and yields one object.
    out.reserve(list->size());
    for (const QJsonValueConstRef item : *list)
        if (item.isObject())
            out.append(item.toObject());
    return out;
}

OrderedJson intArray(const QList<int> &ids)
{
    OrderedJson a = OrderedJson::array();
    for (int id : ids)
        a.append(id);
    return a;
}

} // namespace ServiceAnswer
