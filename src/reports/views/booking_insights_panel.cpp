/*
 * Builds the booking insights page from figures worked out once, when the panel is constructed.
 * Each card method adds one card to the page and fills it from those stored figures, and the
 * export table is made from the same figures, so page and export agree. Cards with nothing to show
 * put a short message in place of their chart. Many widgets get object names, some of which the
 * style sheets use as selectors.
 */
#include "booking_insights_panel.h"
#include "app_theme.h"

#include "figures/figure_tile.h"
#include "figures/insight_donut.h"
#include "insight_donut_widget.h"
#include "material_icons.h"
#include "more_report_page.h"

#include "formats.h"
#include "material_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

/// The value large and bold in the colour of the theme's `role` over a small
/// grey caption, on a light tint of it.
QWidget *smallTile(
    const QString &value, const QString &caption, const QString &role, const QString &name, QWidget *parent)
{
    const QColor color = AppTheme::role(AppTheme::current(), role);
    auto *tile = new QFrame(parent);
    // The name must equal the one in the style sheet's selector below, or the tile gets no
    // background. It also has to be usable as a style sheet identifier.
    tile->setObjectName(name);
    // The selector limits the sheet to this frame, so the labels inside do not take on its
    // background. `@role:0.10` stands for the theme colour at 10 % opacity.
    AppTheme::setSheet(
        tile, QStringLiteral("QFrame#%1 { background: @%2:0.10; border-radius: 10px; }").arg(name, role));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    QLabel *v = MoreReportPage::label(value, tile, color, true, 20);
    v->setObjectName(name + QStringLiteral("Value"));
    column->addWidget(v);
    column->addWidget(MoreReportPage::label(caption, tile, MoreReportPage::grey(), false, 11));
    return tile;
}

} // namespace

// The figures are computed before the body runs, because the card methods read them. `bookings`
// itself is not stored by this class; new data calls for a new panel.
BookingInsightsPanel::BookingInsightsPanel(const QList<BookingModel> &bookings, const QString &rangeLabel,
    bool hasSource, const QString &cappedNote, QWidget *parent)
    : PeriodReportPanel(rangeLabel, cappedNote, parent)
    , _figures(InsightFigures::of(bookings))
    , _hasSource(hasSource)
{
    setObjectName(QStringLiteral("bookingInsightsPanel"));
    // The callback builds the table when it is called, not now. It captures `this`, so it must not
    // be called after the panel is gone.
    MoreReportPage *page = MoreReportPage::fill(
        this, QStringLiteral("Booking Insights"),
        QStringLiteral("Channel \u2022 footfall \u2022 cancellation \u2022 retention "
                       "\u2022 peak hours"),
        [this] { return table(); }, cappedNote);
    // The order of these calls is the order in which the cards are added to the page.
    _channelCard(page);
    _footfallCard(page);
    _cancellationCard(page);
    _retentionCard(page);
    _peakHoursCard(page);
}

BookingInsightsPanel::~BookingInsightsPanel() = default;

ExportTable BookingInsightsPanel::table() const
{
    return BookingInsightsReport::table(_figures, _hasSource, exportSubtitle());
}

// Adds a titled card with a grey subtitle and returns it for the caller to fill. `name` goes only
// into the subtitle's object name, such as "channelCardSubtitle"; the card itself is not named
// here.
QFrame *BookingInsightsPanel::_section(
    MoreReportPage *page, const QString &name, const QString &title, const QString &subtitle)
{
    QFrame *card = page->addCard(title);
    QLabel *sub = MoreReportPage::label(subtitle, card, MoreReportPage::grey(), false, 12);
    sub->setObjectName(name + QStringLiteral("Subtitle"));
    card->layout()->addWidget(sub);
    return card;
}

void BookingInsightsPanel::_channelCard(MoreReportPage *page)
{
    QFrame *card = _section(page, QStringLiteral("channelCard"), QStringLiteral("Booking Channel"),
        QStringLiteral("Where bookings come from"));
    // The cast is unchecked: it relies on `addCard` giving its cards a vertical box layout. The
    // other card methods that cast depend on this too.
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    // Tested before `_hasSource`, so an empty period says that there are no bookings even when the
    // backend reports no channels.
    if (_figures.total == 0) {
        QLabel *none
            = MoreReportPage::label(QStringLiteral("No bookings in this period"), card, MoreReportPage::grey());
        none->setObjectName(QStringLiteral("channelEmpty"));
        column->addWidget(none);
        return;
    }
    // Without channel information a chart would split the bookings by something the backend never
    // told, so a notice takes its place.
    if (!_hasSource) {
        auto *box = new QFrame(card);
        box->setObjectName(QStringLiteral("channelNoSource"));
        AppTheme::setSheet(box,
            QStringLiteral("QFrame#channelNoSource { background: @warning:0.12; "
                           "border: 1px solid @warning:0.45; border-radius: 8px; }"));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        auto *icon = new QLabel(box);
        icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::cloudUpload, AppTheme::current().warning, 20));
        // Aligned to the top so that the icon stays beside the first line when the text wraps.
        row->addWidget(icon, 0, Qt::AlignTop);
        QLabel *text
            = MoreReportPage::label(BookingInsightsReport::noSourceNote(), box, AppTheme::current().warningText);
        text->setObjectName(QStringLiteral("channelNoSourceText"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addWidget(box);
        return;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    // Holds one colour per channel in the same order as `_figures.channels`. The donut and the
    // legend both use it by index, which keeps a slice and its dot in the same colour.
    QList<QColor> colors;
    for (const ReportStats::ChannelStat &c : _figures.channels)
        colors.append(InsightDonutWidget::channelColor(c.label));
    auto *donut = new InsightDonutWidget(_figures.channelFractions(), colors, _figures.total, card);
    donut->setObjectName(QStringLiteral("channelDonut"));
    // The donut is a drawing, so a screen reader needs its content as text: "label: count (share)"
    // for each channel, joined by semicolons.
    QStringList spoken;
    for (const ReportStats::ChannelStat &c : _figures.channels)
        spoken.append(QStringLiteral("%1: %2 (%3)").arg(c.label).arg(c.count).arg(_figures.shareText(c.count)));
    donut->setAccessibleDescription(spoken.join(QStringLiteral("; ")));
    row->addWidget(donut);
    auto *legend = new QVBoxLayout;
    legend->setSpacing(6);
    for (int i = 0; i < _figures.channels.size(); ++i) {
        const ReportStats::ChannelStat &c = _figures.channels.at(i);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *dot = new QLabel(card);
        // A 12 by 12 label with a corner radius of 6 shows as a circle.
        dot->setFixedSize(12, 12);
        dot->setObjectName(QStringLiteral("legendDot%1").arg(i));
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(colors.at(i).name()));
        line->addWidget(dot);
        // The stretch of 1 gives the label the spare width and pushes the count to the right edge.
        line->addWidget(MoreReportPage::label(c.label, card), 1);
        QLabel *count = MoreReportPage::label(
            QStringLiteral("%1 (%2)").arg(c.count).arg(_figures.shareText(c.count)), card, std::nullopt, true);
        count->setObjectName(QStringLiteral("legendCount%1").arg(i));
        line->addWidget(count);
        legend->addLayout(line);
    }
    // Takes up the spare height, so the lines stay together at the top when the donut is taller
    // than the legend.
    legend->addStretch(1);
    row->addLayout(legend, 1);
    column->addLayout(row);
}

void BookingInsightsPanel::_footfallCard(MoreReportPage *page)
{
    QFrame *card
        = _section(page, QStringLiteral("footfallCard"), QStringLiteral("Footfall"), _figures.footfallSubtitle());
    for (const ReportStats::WeekdayStat &w : _figures.weekdays) {
        // Each bar gets the same maximum, so the lengths can be compared between weekdays. With a
        // maximum of 8, a day with 4 bookings is half the busiest one.
        auto *bar = new InsightBarRow(w.label, w.count, _figures.maxWeekday, AppTheme::current().primary, card);
        bar->setObjectName(QStringLiteral("weekday") + w.label);
        card->layout()->addWidget(bar);
    }
}

void BookingInsightsPanel::_cancellationCard(MoreReportPage *page)
{
    QFrame *card = _section(page, QStringLiteral("cancellationCard"), QStringLiteral("Cancellation"),
        QStringLiteral("Cancelled + no-show with revenue impact"));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    const ReportStats::CancelStat &c = _figures.cancel;
    row->addWidget(smallTile(_figures.cancelRateText(), QStringLiteral("Cancel rate"), QStringLiteral("error"),
        QStringLiteral("tileCancelRate"), card));
    row->addWidget(smallTile(QString::number(c.cancelled), QStringLiteral("Cancelled"), QStringLiteral("warning"),
        QStringLiteral("tileCancelled"), card));
    row->addWidget(smallTile(QString::number(c.noShow), QStringLiteral("No-show"), QStringLiteral("mutedText"),
        QStringLiteral("tileNoShow"), card));
    // As `ReportStats::cancelStats` counts it, this is the fees of cancelled bookings; no-shows
    // appear in their own tile without adding to it.
    row->addWidget(smallTile(tileMoney(c.lostRevenue), QStringLiteral("Lost revenue"), QStringLiteral("error"),
        QStringLiteral("tileLostRevenue"), card));
    static_cast<QVBoxLayout *>(card->layout())->addLayout(row);
}

void BookingInsightsPanel::_retentionCard(MoreReportPage *page)
{
    QFrame *card
        = _section(page, QStringLiteral("retentionCard"), QStringLiteral("Retention"), _figures.retentionSubtitle());
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    const ReportStats::RetentionStat &r = _figures.retention;
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(smallTile(QString::number(r.unique), QStringLiteral("Unique"), QStringLiteral("primary"),
        QStringLiteral("tileUnique"), card));
    row->addWidget(smallTile(QString::number(r.repeat), QStringLiteral("Repeat"), QStringLiteral("success"),
        QStringLiteral("tileRepeat"), card));
    // Counts bookings, where the tile before it counts patients: two patients with 3 and 2 visits
    // show as 2 repeat and 5 repeat bookings.
    row->addWidget(smallTile(QString::number(r.repeatBookings), QStringLiteral("Repeat bookings"),
        QStringLiteral("info"), QStringLiteral("tileRepeatBookings"), card));
    column->addLayout(row);
    // When nobody came back, the card ends after the tiles, without a heading over an empty list.
    if (r.top.isEmpty())
        return;
    column->addWidget(MoreReportPage::label(QStringLiteral("Top repeat visitors"), card, MoreReportPage::grey()));
    int i = 0;
    for (const ReportStats::Repeater &p : r.top) {
        auto *line = new QHBoxLayout;
        auto *icon = new QLabel(card);
        icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::person, MoreReportPage::grey(), 18));
        line->addWidget(icon);
        QLabel *who = MoreReportPage::label(p.name + QStringLiteral(" \u2022 ") + p.mobile, card);
        who->setObjectName(QStringLiteral("repeater%1").arg(i));
        // An explicit minimum replaces the one the label derives from its text. Without it a long
        // name could force the whole page wider.
        who->setMinimumWidth(10);
        line->addWidget(who, 1);
        // The visits of one person with a multiplication sign, so 4 visits read "4×".
        QLabel *pill
            = MoreReportPage::label(QString::number(p.visits) + u'\u00D7', card, AppTheme::current().success, true);
        pill->setObjectName(QStringLiteral("repeaterVisits%1").arg(i));
        AppTheme::setSheet(pill, QStringLiteral("background: @success:0.14; border-radius: 9px; padding: 1px 8px;"));
        line->addWidget(pill);
        column->addLayout(line);
        ++i;
    }
}

void BookingInsightsPanel::_peakHoursCard(MoreReportPage *page)
{
    QFrame *card = _section(page, QStringLiteral("peakHoursCard"), QStringLiteral("Peak Hours"),
        QStringLiteral("When the chamber is busiest"));
    // Needs its own check, since a period can have bookings of which none carries a usable time.
    if (_figures.hours.isEmpty()) {
        QLabel *none
            = MoreReportPage::label(QStringLiteral("No timed bookings in this period"), card, MoreReportPage::grey());
        none->setObjectName(QStringLiteral("hoursEmpty"));
        card->layout()->addWidget(none);
        return;
    }
    for (const ReportStats::HourStat &h : _figures.hours) {
        // The bars share `maxHour` as their scale, separate from the weekday scale, so lengths
        // compare within this card only.
        auto *bar = new InsightBarRow(h.label, h.count, _figures.maxHour, AppTheme::current().info, card);
        // Named after the hour and not the position, so 2 PM is "hour14" whichever other hours are
        // listed.
        bar->setObjectName(QStringLiteral("hour%1").arg(h.hour));
        card->layout()->addWidget(bar);
    }
}
