#pragma once

#include "api_exception.h"
#include "update_info.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

/// The version this build reports and compares offers with.
QString currentAppVersion();

/// Whether `offered` is newer than `current`. Each side is cut at "." into
/// exactly three whole-number parts (missing or non-numeric parts count as 0,
/// parts past the third are ignored): "1.0.10" > "1.0.2", "1.1" > "1.0.2",
/// "1.0.2.9" is not, "v1.2.0" reads as 0.2.0.
bool isNewerVersion(const QString &offered, const QString &current = currentAppVersion());

/// Why an offer cannot be downloaded safely, or none: the address must be
/// HTTPS with a host, the size known, the signature of the right length.
std::optional<QString> offerProblem(const UpdateInfo &info);

/// The feed's answer read into an offer: none when the feed offers nothing
/// newer (or "success" is not true), a failure for a bad status, an
/// undecodable or wrongly typed answer, or an offer that cannot be checked.
std::variant<std::optional<UpdateInfo>, ApiException> readUpdateFeed(
    int status, const QByteArray &body, const QString &current = currentAppVersion());
