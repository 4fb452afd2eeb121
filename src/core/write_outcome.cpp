#include "write_outcome.h"

namespace WriteOutcomes
{

WriteOutcome of(const QJsonObject &answer)
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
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
    const QJsonValue message = answer.value(QStringLiteral("message"));
    return ApiException::withFallback(message.isString() ? message.toString() : QString(), refusedFallback);
}

} // namespace WriteOutcomes
