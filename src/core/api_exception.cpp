#include "api_exception.h"

namespace
{

bool isBidiControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString ApiException::shownText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t')
            out += u' ';
        else if (c.category() != QChar::Other_Control && !isBidiControl(u))
            out += c;
    }
    out = out.trimmed();
    if (out.size() > kMaxMessageLength) {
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
    ApiException e(message, statusCode);
    if (e.message.isEmpty())
        e.message = shownText(fallback);
    return e;
}
