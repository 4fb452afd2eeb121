#include "read_answer.h"

#include "json_read.h"

namespace ReadAnswer
{

std::optional<ApiException> refusal(const QJsonObject &answer, const QString &failureText)
{
    if (!Json::isPresent(answer, QStringLiteral("success")) || Json::isSuccess(answer))
        return std::nullopt;
    return ApiException::withFallback(Json::toText(answer.value(QStringLiteral("message"))), failureText);
}

std::optional<ApiException> listFault(const QJsonObject &answer, const QString &key, const QString &failureText)
{
    if (auto refused = refusal(answer, failureText))
        return refused;
    const QJsonValue list = answer.value(key);
    if (list.isArray())
        return std::nullopt;
    if ((list.isUndefined() || list.isNull()) && Json::isSuccess(answer))
        return std::nullopt;
    return ApiException(failureText);
}

bool pageContradicts(const QJsonObject &answer, qsizetype rows, int totalCount, int offset)
{
    // A total of 0 is how the backend says it keeps no count.
    if (!Json::isPresent(answer, QStringLiteral("total_count")) || totalCount <= 0)
        return false;
    return rows > totalCount || (rows == 0 && totalCount > offset);
}

} // namespace ReadAnswer
