/*
 * Paints a percentage bar for a table cell and a stacked bar chart of daily amounts. Both widgets
 * take their figures once, at construction, and work out all geometry from the current size at
 * each paint. In the chart the largest day sets the scale, `barRect` places a day's whole bar by
 * it, and `paintEvent` then splits that bar into due and collected.
 */
#include "report_charts.h"

#include "app_theme.h"
#include "formats.h"
#include "percent_shares.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kShareTextWidth = 52;
// Pixels kept free around the plot: the scale's amounts on the left, the dates below and the
// legend above. `_plot` subtracts these bands and `paintEvent` writes into them, so both follow a
// change here.
constexpr int kAxisWidth = 84;
constexpr int kDateRow = 20;
constexpr int kLegendRow = 22;

} // namespace

ShareBarCell::ShareBarCell(int tenths, QWidget *parent)
    : QWidget(parent)
    , _tenths(tenths)
{
    setObjectName(QStringLiteral("shareBar"));
    setAccessibleName(QStringLiteral("Share ") + PercentShares::text(_tenths));
    // It fills its cell, whatever the cell's alignment.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ShareBarCell::sizeHint() const
{
    return { 140, 20 };
}

// The text and three gaps of 8 px: before the track, between track and text, and after the text.
// The track gets what the cell has beyond these 76 px.
QSize ShareBarCell::minimumSizeHint() const
{
    return { kShareTextWidth + 24, 20 };
}

ShareBarCell::~ShareBarCell() = default;

// 334 tenths give 0.334. The clamp keeps a share below 0 or above 100 % inside the track, while
// the text is still made from the unclamped value.
double ShareBarCell::fill() const
{
    return std::clamp(_tenths / 1000.0, 0.0, 1.0);
}

void ShareBarCell::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &colors = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF text(width() - kShareTextWidth - 8, 0, kShareTextWidth, height());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignVCenter | Qt::AlignRight, PercentShares::text(_tenths));
    const QRectF track(8, height() / 2.0 - 4, std::max(0.0, text.left() - 16), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.chartTrack);
    p.drawRoundedRect(track, 4, 4);
    // A share above zero is drawn at least 8 px wide, twice the corner radius, so that it stays
    // visible. At the hinted 140 px the track is 64 px, where 1 % would be 0.64 px.
    if (fill() > 0) {
        p.setBrush(colors.primary);
        p.drawRoundedRect(
            QRectF(track.left(), track.top(), std::max(8.0, track.width() * fill()), track.height()), 4, 4);
    }
}

DailyTrendChart::DailyTrendChart(QList<TrendDay> days, QWidget *parent)
    : QWidget(parent)
    , _days(std::move(days))
{
    setObjectName(QStringLiteral("dailyTrendChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Daily trend: collected and due per day"));
    QStringList spoken;
    // Reads the member, as the parameter has been moved from by now.
    for (const TrendDay &d : _days)
        spoken.append(
            QStringLiteral("%1: collected %2, due %3").arg(fmtDate(d.date), fmtPaise(d.collected), fmtPaise(d.due)));
    setAccessibleDescription(spoken.join(QStringLiteral("; ")));
}

DailyTrendChart::~DailyTrendChart() = default;

QSize DailyTrendChart::sizeHint() const
{
    return { 600, 220 };
}

QSize DailyTrendChart::minimumSizeHint() const
{
    return { 200, 220 };
}

// Negative amounts count as zero here, in `barRect` and in `paintEvent` alike; if one differed,
// bars would no longer fit the scale. The result is 0 without days or without a positive amount.
qint64 DailyTrendChart::_largest() const
{
    qint64 largest = 0;
    for (const TrendDay &d : _days)
        largest = std::max(largest, std::max<qint64>(d.collected, 0) + std::max<qint64>(d.due, 0));
    return largest;
}

// At the hinted 600 by 220 the plot starts at (84, 28) and is 512 by 172. In a widget smaller than
// its bands the size stops at 0 rather than turning negative.
QRectF DailyTrendChart::_plot() const
{
    return QRectF(kAxisWidth, kLegendRow + 6, std::max(0, width() - kAxisWidth - 4),
        std::max(0, height() - kLegendRow - 6 - kDateRow));
}

// Each day gets an equal slot with its bar centred in it: 8 days in 512 px make slots of 64, and
// the bar, 38.4 by the factor, is held to 36. A day with half the largest sum is 86 of 172 px
// high. An index out of range, or a largest sum of 0, gives an empty rectangle, which also avoids
// dividing by zero.
QRectF DailyTrendChart::barRect(int index) const
{
    const QRectF plot = _plot();
    const qint64 largest = _largest();
    if (index < 0 || index >= _days.size() || largest <= 0)
        return {};
    const double slot = plot.width() / double(_days.size());
    const double barWidth = std::clamp(slot * 0.6, 2.0, 36.0);
    const TrendDay &d = _days[index];
    const double value = double(std::max<qint64>(d.collected, 0) + std::max<qint64>(d.due, 0));
    const double h = plot.height() * value / double(largest);
    return QRectF(plot.left() + slot * index + (slot - barWidth) / 2, plot.bottom() - h, barWidth, h);
}

void DailyTrendChart::paintEvent(QPaintEvent *)
{
    const AppTheme::Colors &colors = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    const QRectF plot = _plot();
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);

    // Legend: what the two colours stand for.
    double x = kAxisWidth;
    for (const auto &[label, color] : { std::pair { QStringLiteral("Collected"), colors.chartCollected },
             std::pair { QStringLiteral("Due"), colors.chartDue } }) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(x, 6, 10, 10), 2, 2);
        p.setPen(text);
        const double w = p.fontMetrics().horizontalAdvance(label);
        p.drawText(QRectF(x + 14, 0, w + 4, kLegendRow), Qt::AlignVCenter | Qt::AlignLeft, label);
        x += 14 + w + 18;
    }

    // Scale: the largest day at the top, zero at the base.
    const qint64 largest = _largest();
    p.setPen(QPen(colors.chartAxis, 1));
    // The half pixel puts the 1 px line on a pixel row's centre, so antialiasing does not smear it
    // over two rows.
    p.drawLine(QPointF(plot.left(), plot.bottom() + 0.5), QPointF(plot.right(), plot.bottom() + 0.5));
    p.setPen(QPen(colors.chartTrack, 1, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), plot.top() + 0.5), QPointF(plot.right(), plot.top() + 0.5));
    p.setPen(text);
    p.drawText(
        QRectF(0, plot.top() - 8, kAxisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter, fmtMoney(largest / 100.0));
    p.drawText(
        QRectF(0, plot.bottom() - 8, kAxisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("\u20B90"));

    const int count = int(_days.size());
    // Dates under the bars, as many as fit without overlapping.
    const double slot = count > 0 ? plot.width() / count : 0;
    const double dateWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("00/00")) + 10;
    // Every n-th day is labelled: with dates 40 px wide and slots of 16 px, 2.5 rounds up to 3, so
    // days 0, 3, 6 and so on get one.
    const int every = slot > 0 ? std::max(1, int(std::ceil(dateWidth / slot))) : 1;
    for (int i = 0; i < count; ++i) {
        const TrendDay &d = _days[i];
        const QRectF bar = barRect(i);
        if (!bar.isEmpty()) {
            const double total = double(std::max<qint64>(d.collected, 0) + std::max<qint64>(d.due, 0));
            // The due part is cut from the top of the bar in proportion: 300 collected and 100 due
            // in a bar of 172 px give 43 px due above 129 px collected.
            const double dueHeight = total > 0 ? bar.height() * double(std::max<qint64>(d.due, 0)) / total : 0;
            p.setPen(Qt::NoPen);
            p.setBrush(colors.chartCollected);
            p.drawRect(QRectF(bar.left(), bar.top() + dueHeight, bar.width(), bar.height() - dueHeight));
            if (dueHeight > 0) {
                p.setBrush(colors.chartDue);
                p.drawRect(QRectF(bar.left(), bar.top(), bar.width(), dueHeight));
            }
        }
        if (i % every == 0) {
            p.setPen(text);
            // Five characters, as many as the sample that `dateWidth` is measured from.
            const QString label = fmtDate(d.date).left(5);
            const double centre = plot.left() + slot * i + slot / 2;
            p.drawText(
                QRectF(centre - dateWidth / 2, plot.bottom() + 2, dateWidth, kDateRow - 2), Qt::AlignCenter, label);
        }
    }
}
