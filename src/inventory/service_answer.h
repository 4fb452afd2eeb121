#pragma once

#include "api_exception.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// How the inventory services read the common parts of an answer.
namespace ServiceAnswer
{

/// The failure of an answer whose shape is not the one agreed (a list key
/// holding a text, a text key holding a number); the same words the client
/// uses for an unreadable answer.
ApiException malformed();

/// None when "success" is exactly true. Otherwise the failure to raise: the
/// answer's "message" when it is a text, `fallback` when it is missing or
/// null, and a malformed answer when it is of another kind.
std::optional<ApiException> failureOf(const QJsonObject &answer, const QString &fallback);

/// The JSON objects of a list, in order, other entries skipped; a missing
/// or null key gives an empty list, any other kind none (malformed).
std::optional<QList<QJsonObject>> objectList(const QJsonObject &answer, const QString &key);

} // namespace ServiceAnswer
