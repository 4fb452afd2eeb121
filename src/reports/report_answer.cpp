/*
 * Returns a refusal as an exception value for the caller to handle rather than throwing it; a
 * missing or non-boolean "success" counts as no refusal.
 */
#include "report_answer.h"

namespace ReportAnswer
{

std::optional<ApiException> refusal(const QJsonObject &answer, const QString &fallback)
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
    if (!success.isBool() || success.toBool())
        return std::nullopt;
    const QJsonValue message = answer.value(QStringLiteral("message"));
    const QString text = message.isString() ? message.toString().trimmed() : QString();
    return ApiException(text.isEmpty() ? fallback : text);
}

} // namespace ReportAnswer
