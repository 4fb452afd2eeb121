/*
 * Filters control characters and direction marks out of text in one pass over its UTF-16 units,
 * which line, lines and shown share. needsCleaning repeats that pass's tests without building a
 * string. A change to the characters one of them treats specially must be made in the other too.
 */
#include "clean_text.h"

namespace
{

bool isDirectionMark(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString cleaned(const QString &text, bool keepBreaks)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (keepBreaks && (u == u'\n' || u == u'\r')) {
            // Skipping the second half makes a pair one break: "a\r\nb" gives "a\nb" instead of
            // two line feeds.
            if (u == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += u'\n';
        } else if (u == u'\n' || u == u'\r' || u == u'\t') {
            // Without keepBreaks, each half of a pair is replaced separately, so "A\r\nB" gets two
            // spaces.
            out += u' ';
        } else if (c.category() != QChar::Other_Control && !isDirectionMark(u)) {
            out += c;
        }
    }
    return out;
}

} // namespace

namespace CleanText
{

QString line(const QString &text)
{
    return cleaned(text, false);
}

QString lines(const QString &text)
{
    return cleaned(text, true);
}

bool needsCleaning(const QString &text, bool keepBreaks)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A carriage return is not exempt, because lines would rewrite it.
        if (keepBreaks && u == u'\n')
            continue;
        if (c.category() == QChar::Other_Control || isDirectionMark(u))
            return true;
    }
    return false;
}

QString marksRemoved(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r' || (c.category() != QChar::Other_Control && !isDirectionMark(u)))
            out += c;
    }
    return out;
}

QString shown(const QString &text)
{
    return needsCleaning(text, true) ? lines(text) : text;
}

} // namespace CleanText
