/*
 * Sorts a backend answer or a failed write into done, refused or unknown, and turns an answer that
 * is not done into an exception.
 */
#include "write_outcome.h"

#include "made_up_answer.h"

namespace WriteOutcomes
{

WriteOutcome of(const QJsonObject &answer)
{
    // An empty body or a bare array: the backend never said it was done.
    if (MadeUpAnswer::isMadeUp(answer))
        return WriteOutcome::Unknown;
    const QJsonValue success = answer.value(QStringLiteral("success"));
    // A missing key gives an undefined value, which is no boolean either.
    if (!success.isBool())
        return WriteOutcome::Unknown;
    return success.toBool() ? WriteOutcome::Done : WriteOutcome::Refused;
}

WriteOutcome of(const ApiException &failure)
{
    return failure.isUnknownOutcome() ? WriteOutcome::Unknown : WriteOutcome::Refused;
}

std::optional<ApiException> failureOf(const QJsonObject &answer, const QString &refusedFallback)
{
    switch (of(answer)) {
    case WriteOutcome::Done:
        return std::nullopt;
    case WriteOutcome::Unknown:
        return ApiException::invalidResponse();
    case WriteOutcome::Refused:
        break;
    }
    // Only a refusal gets here. A message that is not text becomes an empty one, with
    // `refusedFallback` passed along to stand in.
    const QJsonValue message = answer.value(QStringLiteral("message"));
    return ApiException::withFallback(message.isString() ? message.toString() : QString(), refusedFallback);
}

} // namespace WriteOutcomes
