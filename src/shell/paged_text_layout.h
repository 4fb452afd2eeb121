#pragma once

#include "paged_document.h"

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPaintDevice;

namespace Paged
{

/// `text` as drawn on paper (`CleanText::shown`), its line breaks ("\n",
/// "\r\n") as the line separators a text layout keeps.
QString plainLines(QString text);

/// A text laid out in lines: their layout, their height (each line's height
/// times the line factor) and the longest line's natural width.
struct LaidText {
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
    double width = 0;
    double lineFactor = 1;
};

/// `text` in `font` for `device`, aligned by `style`, its lines `style.lineSpacing`
/// apart and wrapped to `width` when the style wraps. Lines break at blanks
/// only, so no number, date, code or word is split; a word wider than `width`
/// gets a smaller font (down to 30 % of its size) until it fits. Without a
/// width the text is not wrapped and each line runs as long as it is.
/// `unbroken`, when given, is the same text already laid out in the same
/// font without a width (one line a paragraph): its words are measured off
/// it rather than shaped again.
LaidText layOutText(const QString &text, const QFont &font, QPaintDevice *device, const TextStyle &style,
    std::optional<double> width, const QTextLayout *unbroken = nullptr);

} // namespace Paged
