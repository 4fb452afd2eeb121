/*
 * Paints the two charts of booking channels: a ring with the total in its centre, and a bar row
 * for a single count. Both widgets keep the plain values passed to their constructors and draw
 * everything from them in paintEvent(). The ring's geometry comes from InsightDonut, while the
 * bar's comes from fill(), which turns a count into a share of the track.
 */
#include "insight_donut_widget.h"

#include "figures/insight_donut.h"
#include "more_report_page.h"

#include "app_theme.h"

#include <QPainter>
#include <QPainterPath>

InsightDonutWidget::InsightDonutWidget(
    const QList<double> &fractions, const QList<QColor> &colors, int total, QWidget *parent)
    : QWidget(parent)
    , _fractions(fractions)
    , _colors(colors)
    , _total(total)
{
    setFixedSize(150, 150);
    setAccessibleName(QStringLiteral("Booking channels: %1 bookings").arg(total));
}

InsightDonutWidget::~InsightDonutWidget() = default;

QColor InsightDonutWidget::channelColor(const QString &label)
{
    return AppTheme::chartColor(AppTheme::current(), ReportStats::channelColorIndex(label));
}

void InsightDonutWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = InsightDonut::ringSide(width());
    const QRectF ring(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    // The angles are negated for Qt: a sweep of 90 degrees becomes -1440 and is drawn clockwise.
    for (const InsightDonut::Arc &arc : InsightDonut::arcs(_fractions)) {
        // The arc carries the index of its channel, which selects the colour; an index past the
        // end of the list gets the muted text colour.
        QPen pen(_colors.value(arc.channel, AppTheme::current().mutedText), InsightDonut::strokeWidth);
        // Qt's default square cap would run half a stroke past each end and cover part of the
        // neighbouring arc.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt counts angles anticlockwise in sixteenths of a degree.
        p.drawArc(ring, qRound(-arc.startDegrees * 16), qRound(-arc.sweepDegrees * 16));
    }
    p.setPen(palette().color(QPalette::WindowText));
    QFont big = font();
    big.setBold(true);
    big.setPixelSize(26);
    p.setFont(big);
    const QRectF centre = rect();
    // Moving top and bottom by the same amount shifts the box without resizing it: the number sits
    // 14 px above the centre, the word below it 22 px under.
    p.drawText(centre.adjusted(0, -14, 0, -14), Qt::AlignCenter, QString::number(_total));
    QFont small = font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(MoreReportPage::grey());
    p.drawText(centre.adjusted(0, 22, 0, 22), Qt::AlignCenter, QStringLiteral("bookings"));
}

InsightBarRow::InsightBarRow(const QString &label, int count, int maximum, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , _label(label)
    , _count(count)
    , _maximum(maximum)
    , _color(color)
{
    setAccessibleName(QStringLiteral("%1: %2").arg(label).arg(count));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

InsightBarRow::~InsightBarRow() = default;

// A count of 3 with a maximum of 12 fills 0.25 of the track. A maximum of zero or less gives an
// empty bar instead of a division by zero, and a count above the maximum stops at a full bar.
double InsightBarRow::fill() const
{
    if (_maximum <= 0)
        return 0;
    return std::clamp(double(_count) / _maximum, 0.0, 1.0);
}

QSize InsightBarRow::sizeHint() const
{
    return { 200, 22 };
}

void InsightBarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    p.setPen(text);
    p.drawText(QRectF(0, 0, 44, height()), Qt::AlignVCenter | Qt::AlignLeft, _label);
    p.drawText(QRectF(width() - 34, 0, 34, height()), Qt::AlignVCenter | Qt::AlignRight, QString::number(_count));
    // The track lies between the label and the count: in a row 200 px wide it starts at 48 and is
    // 112 px long, which leaves 6 px before the count's column. A very narrow row gives it zero
    // width, not a negative one.
    const QRectF track(48, height() / 2.0 - 5, std::max(0, width() - 48 - 40), 10);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::current().chartTrack);
    p.drawRoundedRect(track, 5, 5);
    if (fill() > 0) {
        p.setBrush(_color);
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * fill(), track.height()), 5, 5);
    }
}
