/*
 * Sorts an answer into failure or usable data: an ApiException for a failure, nullopt otherwise.
 * listFault builds on refusal, which hands answers made up by the client to madeUp;
 * pageContradicts separately holds row counts against the stated total.
 */
#include "read_answer.h"

#include "json_read.h"
#include "made_up_answer.h"

namespace ReadAnswer
{

ApiException madeUp(const QString &failureText)
{
    if (failureText.isEmpty())
        return ApiException::invalidResponse();
    return ApiException::unknown(failureText);
}

std::optional<ApiException> refusal(const QJsonObject &answer, const QString &failureText)
{
    if (MadeUpAnswer::isMadeUp(answer))
        return madeUp(failureText);
    if (!Json::isPresent(answer, QStringLiteral("success")) || Json::isSuccess(answer))
        return std::nullopt;
    return ApiException::withFallback(Json::toText(answer.value(QStringLiteral("message"))), failureText);
}

std::optional<ApiException> listFault(const QJsonObject &answer, const QString &key, const QString &failureText)
{
    // The one made-up answer that carries a list: a bare array, read as "data".
    if (MadeUpAnswer::kindOf(answer) == MadeUpAnswer::Kind::BareArray && key == QLatin1String("data"))
        return std::nullopt;
    if (auto refused = refusal(answer, failureText))
        return refused;
    const QJsonValue list = answer.value(key);
    if (list.isArray())
        return std::nullopt;
    // refusal also lets an answer without "success" through, so the flag is asked for again before
    // a missing list may pass as empty.
    if ((list.isUndefined() || list.isNull()) && Json::isSuccess(answer))
        return std::nullopt;
    return ApiException(failureText);
}

bool pageContradicts(const QJsonObject &answer, qsizetype rows, int totalCount, int offset)
{
    if (!Json::isPresent(answer, QStringLiteral("total_count")))
        return false;
    if (totalCount < 0)
        return true;
    // A total of 0 is how the backend says it keeps no count.
    if (totalCount == 0)
        return false;
    // With a total of 30, 0 rows at offset 29 contradict it, but 0 rows at offset 30 are just a
    // page past the end.
    return rows > totalCount || (rows == 0 && totalCount > offset);
}

} // namespace ReadAnswer
