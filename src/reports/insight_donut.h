#pragma once

#include <QColor>
#include <QList>

/// The ring chart of booking channels: one arc per channel, clockwise from
/// the top, each sweeping its share of the full circle.
namespace InsightDonut
{

/// Teal, blue, amber, green, red, grey, then again from teal: the colour of
/// the channel at `index`, in the ring and in its legend alike.
QColor channelColor(int index);

struct Arc {
    /// Degrees, 0 at three o'clock, growing clockwise (the top is -90).
    double startDegrees = 0;
    double sweepDegrees = 0;
    QColor color;

    bool operator==(const Arc &other) const = default;
};

/// The arcs that are drawn: a share of 0 or less draws nothing but still
/// keeps its colour slot, so the legend and the ring agree.
///   {0.6, 0.3, 0.1} -> -90+216 teal, 126+108 blue, 234+36 amber
QList<Arc> arcs(const QList<double> &fractions);

/// Side of the ring's bounding square in a box `boxWidth` wide.
inline double ringSide(double boxWidth)
{
    return (boxWidth / 2 - 8) * 2;
}
inline constexpr double strokeWidth = 22;

} // namespace InsightDonut
