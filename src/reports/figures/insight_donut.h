#pragma once

#include <QList>

/// The ring chart of booking channels: one arc per channel, clockwise from
/// the top, each sweeping its share of the full circle.
namespace InsightDonut
{

struct Arc {
    /// Degrees, 0 at three o'clock, growing clockwise (the top is -90).
    double startDegrees = 0;
    double sweepDegrees = 0;
    /// The index of its share, which picks its colour in the ring and in the legend alike.
    int channel = 0;

    bool operator==(const Arc &other) const = default;
};

/// The arcs that are drawn: a share of 0 or less draws nothing but still
/// keeps its channel, so the legend and the ring agree.
///   {0.6, 0.3, 0.1} -> -90+216 channel 0, 126+108 channel 1, 234+36 channel 2
QList<Arc> arcs(const QList<double> &fractions);

inline constexpr double strokeWidth = 22;
/// Clear room between the ring's outer edge and the box.
inline constexpr double edgeRoom = 2;
/// Side of the square the ring's centre line runs on in a box `boxWidth`
/// wide: the stroke's outer half stays inside the box.
inline double ringSide(double boxWidth)
{
    return boxWidth - strokeWidth - 2 * edgeRoom;
}

} // namespace InsightDonut
