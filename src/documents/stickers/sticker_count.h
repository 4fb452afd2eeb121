#pragma once

#include <QString>

/// The most stickers one row or label prints.
inline constexpr int kMaxStickerCount = 999;

/// The count typed in a sticker count field, held to 1..999. The text is read
/// without surrounding blanks; a run of digits too long for a number counts
/// as 999, and a text that does not read as a number counts as `unread`.
///   " 12 " -> 12, "1500" -> 999, "99999999999" -> 999, "0" -> 1, "" -> unread (held to 1..999)
int stickerCount(const QString &text, int unread);
