#pragma once

#include <QString>

#include <optional>

/// The code printed on a medicine sticker: "P", the pharmacy id, "-", the
/// purchase id (pharmacy 12, purchase 345 -> "P12-345").
/// Refused (none, with the reason in `error`) without a pharmacy id or a
/// purchase line: a "P0-345" would be stored against no pharmacy and never
/// match a scan again.
std::optional<QString> stickerCode(std::optional<int> pharmacyId, int purchaseId, QString *error = nullptr);
