#include "paged_text_layout.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace Paged {

namespace {

constexpr double kTolerance = 0.01;
/// A word is printed whole at down to this share of its size; past that it
/// runs over its room rather than turn unreadable.
constexpr double kSmallestShare = 0.3;

double widestWord(const QStringList &paragraphs, const QFontMetricsF &fm)
{
    double widest = 0;
    for (const QString &paragraph : paragraphs)
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

QFont scaled(const QFont &font, double factor)
{
    QFont f = font;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(f.pixelSize() * factor)));
    if (f.letterSpacingType() == QFont::AbsoluteSpacing && f.letterSpacing() != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, f.letterSpacing() * factor);
    return f;
}

/// `paragraph` broken into lines of at most `room` at its blanks only, as
/// many words on each line as fit; a word wider than the room keeps a line
/// of its own.
QStringList wordLines(const QString &paragraph, const QFontMetricsF &fm, double room)
{
    if (fm.horizontalAdvance(paragraph) <= room + kTolerance)
        return { paragraph };
    QStringList lines;
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '))) {
        if (line.isEmpty()) {
            line = word;
            continue;
        }
        const QString longer = line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(longer) <= room + kTolerance) {
            line = longer;
        } else {
            lines.append(line);
            line = word;
        }
    }
    lines.append(line);
    return lines;
}

/// `shown` laid out line by line at its own breaks, each line placed in `room`.
LaidText laidOut(const QString &shown, const QFont &f, QPaintDevice *device, const TextStyle &style, double room)
{
    LaidText out;
    out.layout = std::make_unique<QTextLayout>(shown, f, device);
    QTextOption option(style.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::NoWrap);
    out.layout->setTextOption(option);
    out.lineFactor = style.lineSpacing > 0 ? style.lineSpacing : 1.0;
    out.layout->beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        // A line is only laid out once it has a width; the width places it by the alignment.
        line.setLineWidth(room);
        line.setPosition(QPointF(0, y));
        out.width = std::max(out.width, line.naturalTextWidth());
        y += line.height() * out.lineFactor;
    }
    out.layout->endLayout();
    out.height = y;
    return out;
}

} // namespace

QString plainLines(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

LaidText layOutText(const QString &text, const QFont &font, QPaintDevice *device, const TextStyle &style,
    std::optional<double> width)
{
    QString shown = plainLines(text);
    QFont f = font;
    const bool wraps = style.wrap && width;
    const double room = width ? std::max(1.0, *width) : 1e6;
    if (wraps) {
        // Lines break between words only: a number, a date, a code or a word
        // is never split. One that is wider than the room shrinks until it fits.
        const QStringList paragraphs = shown.split(QChar::LineSeparator);
        auto wholeOf = [&](const QFontMetricsF &fm) {
            double widest = 0;
            for (const QString &paragraph : paragraphs)
                widest = std::max(widest, fm.horizontalAdvance(paragraph));
            return widest;
        };
        // A caption beside its figure ("Grand Total") is one word as a whole.
        auto widestOf = [&](const QFontMetricsF &fm) {
            return style.oneLine ? wholeOf(fm) : widestWord(paragraphs, fm);
        };
        // Most texts fit their room whole, and then so does each of their
        // words: only a text that does not is measured word by word. Laid
        // out first, a text is shaped once; its lines' natural widths are
        // its paragraphs' advances, except for blanks at a line's end, which
        // the natural width leaves out, so such a text is measured whole.
        const bool trailingBlank = std::any_of(paragraphs.cbegin(), paragraphs.cend(),
            [](const QString &paragraph) { return paragraph.endsWith(QLatin1Char(' ')); });
        if (!trailingBlank) {
            LaidText laid = laidOut(shown, f, device, style, room);
            if (laid.width <= room + kTolerance)
                return laid;
        }
        const QFontMetricsF given(f, device);
        const double whole = wholeOf(given);
        if (whole <= room + kTolerance)
            return laidOut(shown, f, device, style, room);
        double widest = style.oneLine ? whole : widestWord(paragraphs, given);
        for (int tries = 0; widest > room + kTolerance && tries < 4; ++tries) {
            const double share = room / widest * 0.995;
            const double current = f.pointSizeF() > 0 ? f.pointSizeF() / font.pointSizeF() : 1;
            if (current * share < kSmallestShare) {
                f = scaled(font, kSmallestShare);
                break;
            }
            f = scaled(f, share);
            widest = widestOf(QFontMetricsF(f, device));
        }
        const QFontMetricsF fm(f, device);
        QStringList lines;
        for (const QString &paragraph : paragraphs)
            lines += style.oneLine ? QStringList { paragraph } : wordLines(paragraph, fm, room);
        shown = lines.join(QChar::LineSeparator);
    }
    return laidOut(shown, f, device, style, room);
}

} // namespace Paged
