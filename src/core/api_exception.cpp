/*
 * Cleans and shortens failure texts before a view shows them.
 */
#include "api_exception.h"

#include "clean_text.h"

QString ApiException::shownText(const QString &text)
{
    QString out = CleanText::line(text).trimmed();
    if (out.size() > kMaxMessageLength) {
        // One place is kept for the ellipsis: 301 characters become 299 and the ellipsis, 300 in
        // all.
        qsizetype cut = kMaxMessageLength - 1;
        // Never split a surrogate pair.
        if (out.at(cut - 1).isHighSurrogate())
            --cut;
        out = out.left(cut).trimmed() + u'\u2026';
    }
    return out;
}

ApiException ApiException::withFallback(const QString &message, const QString &fallback, std::optional<int> statusCode)
{
    // The constructor cleans the message, so the test below sees what would show.
    ApiException e(message, statusCode);
    if (e.message.isEmpty())
        e.message = shownText(fallback);
    return e;
}
