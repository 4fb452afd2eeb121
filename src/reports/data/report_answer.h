#pragma once

#include "api_exception.h"

#include <QJsonObject>

#include <optional>

namespace ReportAnswer
{

/// A report answer whose "success" is given and not true is a refusal,
/// never an empty report: `ReadAnswer::refusal`, the rule of every read.
std::optional<ApiException> refusal(const QJsonObject &answer, const QString &fallback);

} // namespace ReportAnswer
