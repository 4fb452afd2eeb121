/*
 * Turns typed count text into a printable number, telling digit runs too long for an int apart
 * from text that is no number.
 */
#include "sticker_count.h"

#include <algorithm>

int stickerCount(const QString &text, int unread)
{
    const QString t = text.trimmed();
    bool ok = false;
    int n = t.toInt(&ok);
    if (!ok) {
        // A minus sign fails this test, so "-99999999999" gives `unread`, not the maximum.
        const bool allDigits = !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        n = allDigits ? kMaxStickerCount : unread;
    }
    return std::clamp(n, 1, kMaxStickerCount);
}
