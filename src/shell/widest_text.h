#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <vector>

/// The widest of many texts in one font, as QFontMetrics::horizontalAdvance
/// gives it, measuring only the texts that could be the widest. A text is
/// never wider than the sum of its characters' advances (shaping and kerning
/// only draw letters closer), and that sum costs a table look-up per
/// character: texts are taken by that bound, widest first, and measuring
/// stops at the first whose bound cannot beat the widest measured. Over
/// thousands of rows of batch numbers, amounts and dates it measures a
/// handful. A text the simple sum does not cover (joined scripts, marks,
/// pairs of surrogates, tabs) is always measured.
///   WidestText w(font);
///   for (const QString &t : texts) w.add(t);
///   const int width = w.width();
class WidestText final
{
public:
    explicit WidestText(const QFont &font);

    void add(const QString &text);
    /// The widest text's advance in whole pixels; 0 with no text.
    int width();
    /// How many texts were measured outright (for tests of what sizing costs).
    int measuredCount() const { return _measured; }

private:
    struct Candidate {
        double bound;
        QString text;
    };

    /// The sum of the characters' advances; a negative value when the text needs shaping to be known.
    double _bound(const QString &text);

    QFont _font;
    QFontMetricsF _metrics;
    double _latin[256];
    QHash<char16_t, double> _others;
    std::vector<Candidate> _candidates;
    int _widest = 0;
    int _measured = 0;
};
