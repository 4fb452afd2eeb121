#pragma once

#include "api_exception.h"

#include <QJsonObject>
#include <QString>

#include <optional>

/// How a write to the backend ended, as far as anyone can tell. Done and
/// refused are certain; unknown means the write may have been stored even
/// though no readable answer said so, so it must never be sent again without
/// the user choosing to.
///   {"success": true} the backend wrote      -> done
///   {"success": false, "message": "…"}      -> refused
///   {"success": "true"}, {}, no "success", an empty body or a bare array -> unknown
///   HTTP 400/404/422 with any answer        -> refused
///   HTTP 500 with {"success": false, …}     -> refused
///   any other 5xx answer, 502/503/504 always, 200 with a PHP warning before
///   the JSON, a time-out, a dropped connection -> unknown
enum class WriteOutcome { Done, Refused, Unknown };

namespace WriteOutcomes
{

/// The outcome of an answer object that the client handed back.
WriteOutcome of(const QJsonObject &answer);
/// The outcome of a failed write.
WriteOutcome of(const ApiException &failure);

/// The failure that an answer object stands for, none when it says done:
/// a refusal carries the server's "message" when that is a text and else
/// `refusedFallback`; an answer whose "success" is not a boolean is unknown.
std::optional<ApiException> failureOf(const QJsonObject &answer, const QString &refusedFallback);

} // namespace WriteOutcomes
