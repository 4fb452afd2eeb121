#include "paged_text_layout.h"

#include "clean_text.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace Paged
{

namespace
{

constexpr double kTolerance = 0.01;
/// A word is printed whole at down to this share of its size; past that it
/// runs over its room rather than turn unreadable.
constexpr double kSmallestShare = 0.3;

/// Widths of pieces of one paragraph: read off the paragraph's unbroken
/// line when there is one (nothing is shaped again), else shaped piece by piece.
class PieceWidths
{
public:
    PieceWidths(const QString &paragraph, const QFontMetricsF &fm)
        : _paragraph(paragraph)
        , _fm(&fm)
    {
    }
    PieceWidths(const QString &paragraph, const QTextLine &line)
        : _paragraph(paragraph)
        , _line(line)
    {
    }
    /// The width of the paragraph's characters [from, to).
    double of(qsizetype from, qsizetype to) const
    {
        if (_fm)
            return _fm->horizontalAdvance(_paragraph.mid(from, to - from));
        const int start = _line.textStart();
        return std::abs(_line.cursorToX(start + int(to)) - _line.cursorToX(start + int(from)));
    }

private:
    QString _paragraph;
    const QFontMetricsF *_fm = nullptr;
    QTextLine _line;
};

/// The widest blank-separated word of `paragraph`.
double widestWord(const QString &paragraph, const PieceWidths &widths)
{
    double widest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= paragraph.size(); ++i) {
        if (i < paragraph.size() && paragraph.at(i) != QLatin1Char(' '))
            continue;
        if (i > start)
            widest = std::max(widest, widths.of(start, i));
        start = i + 1;
    }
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
QStringList wordLines(const QString &paragraph, const PieceWidths &widths, double room)
{
    if (widths.of(0, paragraph.size()) <= room + kTolerance)
        return { paragraph };
    QStringList lines;
    qsizetype lineStart = 0;
    qsizetype lineEnd = -1; // none yet
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i <= paragraph.size(); ++i) {
        if (i < paragraph.size() && paragraph.at(i) != QLatin1Char(' '))
            continue;
        // A word (perhaps empty, between two blanks) ends at i.
        if (lineEnd < 0) {
            lineEnd = i;
        } else if (widths.of(lineStart, i) <= room + kTolerance) {
            lineEnd = i;
        } else {
            lines.append(paragraph.mid(lineStart, lineEnd - lineStart));
            lineStart = wordStart;
            lineEnd = i;
        }
        wordStart = i + 1;
    }
    lines.append(paragraph.mid(lineStart, lineEnd - lineStart));
    return lines;
}

/// `shown` laid out line by line at its own breaks, each line placed in `room`.
LaidText laidOut(const QString &shown, const QFont &f, QPaintDevice *device, const TextStyle &style, double room)
{
    LaidText out;
    out.layout = std::make_unique<QTextLayout>(shown, f, device);
    // Kept shaped after the layout: a text is laid out to be drawn, and
    // drawing would otherwise shape it all over again.
    out.layout->setCacheEnabled(true);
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
    // Every text on paper passes here: a name keeps no mark that could
    // reverse how it reads, nor a control character drawn as a box.
    text = CleanText::shown(text);
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

LaidText layOutText(const QString &text, const QFont &font, QPaintDevice *device, const TextStyle &style,
    std::optional<double> width, const QTextLayout *unbroken)
{
    QString shown = plainLines(text);
    QFont f = font;
    const bool wraps = style.wrap && width;
    const double room = width ? std::max(1.0, *width) : 1e6;
    if (wraps) {
        // Lines break between words only: a number, a date, a code or a word
        // is never split. One that is wider than the room shrinks until it fits.
        const QStringList paragraphs = shown.split(QChar::LineSeparator);
        // Most texts fit their room whole, and then so does each of their
        // words: only a text that does not is broken into lines. Its words
        // and lines are measured off its unbroken layout, so the text is
        // shaped once more only for the lines it is drawn in. A line's
        // natural width leaves out blanks at its end, so a text with such a
        // blank is measured whole.
        const bool trailingBlank = std::any_of(paragraphs.cbegin(), paragraphs.cend(),
            [](const QString &paragraph) { return paragraph.endsWith(QLatin1Char(' ')); });
        LaidText first;
        if (!trailingBlank && (!unbroken || unbroken->lineCount() != paragraphs.size())) {
            first = laidOut(shown, f, device, style, room);
            if (first.width <= room + kTolerance)
                return first;
            unbroken = first.layout.get();
        }
        const QFontMetricsF given(f, device);
        QList<PieceWidths> widths;
        widths.reserve(paragraphs.size());
        for (qsizetype i = 0; i < paragraphs.size(); ++i)
            widths.append(trailingBlank || !unbroken ? PieceWidths(paragraphs[i], given)
                                                     : PieceWidths(paragraphs[i], unbroken->lineAt(int(i))));
        double whole = 0;
        double widest = 0;
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            whole = std::max(whole, widths[i].of(0, paragraphs[i].size()));
            if (!style.oneLine)
                widest = std::max(widest, widestWord(paragraphs[i], widths[i]));
        }
        if (whole <= room + kTolerance)
            return laidOut(shown, f, device, style, room);
        // A caption beside its figure ("Grand Total") is one word as a whole.
        if (style.oneLine)
            widest = whole;
        bool shrunk = false;
        for (int tries = 0; widest > room + kTolerance && tries < 4; ++tries) {
            const double share = room / widest * 0.995;
            const double current = f.pointSizeF() > 0 ? f.pointSizeF() / font.pointSizeF() : 1;
            shrunk = true;
            if (current * share < kSmallestShare) {
                f = scaled(font, kSmallestShare);
                break;
            }
            f = scaled(f, share);
            const QFontMetricsF fm(f, device);
            widest = 0;
            for (const QString &paragraph : paragraphs)
                widest = std::max(widest,
                    style.oneLine ? fm.horizontalAdvance(paragraph)
                                  : widestWord(paragraph, PieceWidths(paragraph, fm)));
        }
        const QFontMetricsF fm(f, device);
        QStringList lines;
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (style.oneLine)
                lines += paragraphs[i];
            else
                lines += wordLines(paragraphs[i], shrunk ? PieceWidths(paragraphs[i], fm) : widths[i], room);
        }
        shown = lines.join(QChar::LineSeparator);
    }
    return laidOut(shown, f, device, style, room);
}

} // namespace Paged
