#pragma once

#include "api_exception.h"

#include <QJsonObject>

#include <optional>

namespace ReportAnswer
{

/// A report answer that says "success": false is a refusal, never an empty
/// report: the failure carries its "message" text, else `fallback`.
std::optional<ApiException> refusal(const QJsonObject &answer, const QString &fallback);

} // namespace ReportAnswer
