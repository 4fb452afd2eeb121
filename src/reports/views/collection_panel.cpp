/*
 * Shows how much of the expected money came in: figure tiles, a progress bar and a row of status
 * chips. The constructor computes the figures once from the summary and the bookings and builds
 * all widgets from them; nothing here updates them afterwards. The export uses the same figures
 * and notes, together with the time at which it is asked for. The bar is painted by hand and reads
 * its colours from the current theme on each paint.
 */
#include "collection_panel.h"

#include "figure_tile_grid.h"

#include "data/report_provider.h"
#include "figures/report_stats.h"

#include "app_theme.h"
#include "clock.h"
#include "formats.h"
#include "material_glyphs.h"
#include "platform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

/// A green bar on a light grey track, filled to a fraction 0..1.
class ProgressTrack final : public QWidget
{
public:
    // The fraction is clamped before it is stored, so painting can rely on 0 to 1 and the bar
    // cannot run past the track. The property makes the stored value readable through QObject, as
    // the class itself is local to this file.
    ProgressTrack(double fraction, QWidget *parent)
        : QWidget(parent)
        , _fraction(std::clamp(fraction, 0.0, 1.0))
    {
        setObjectName(QStringLiteral("collectionBar"));
        setProperty("fraction", _fraction);
        setFixedHeight(10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath track;
        track.addRoundedRect(r, 5, 5);
        p.fillPath(track, AppTheme::current().chartTrack);
        // At 0 the bar is skipped and only the track shows. Otherwise its width is a part of the
        // track's: a fraction of 0.25 on a width of 200 fills 50.
        if (_fraction > 0) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(r.left(), r.top(), r.width() * _fraction, r.height()), 5, 5);
            p.fillPath(bar, AppTheme::current().chartCollected);
        }
    }

private:
    double _fraction;
};

// Shows a label and its count in `color` on a faint tint of the same colour. The caller chooses
// the object name, so each chip can be found by it.
QLabel *statusChip(const QString &label, int count, const QColor &color, const QString &name, QWidget *parent)
{
    QColor tint = color;
    tint.setAlphaF(0.12);
    // The tint is written as HexArgb because the default form of `name()` drops the alpha value,
    // which would leave the text on a background of its own colour.
    QLabel *chip = reportLabel(QStringLiteral("%1  %2").arg(label).arg(count),
        QStringLiteral("color: %1; background: %2; border-radius: 12px; padding: 4px 12px; font-weight: 600;")
            .arg(color.name(), tint.name(QColor::HexArgb)),
        parent);
    chip->setObjectName(name);
    return chip;
}

} // namespace

// The base class is constructed before the members, and the export callback handed to it reads
// `_figures`. The callback may therefore run only once construction is finished.
CollectionPanel::CollectionPanel(const ReportPanelInputs &inputs, QWidget *parent)
    : ReportPanelFrame(
        QStringLiteral("Collection Summary"), QStringLiteral("Money in vs money pending"),
        [this] { return exportTable(); }, parent)
    , _figures(CollectionReport::figures(inputs.reports.summary(), inputs.reports.bookings()))
    , _rangeLabel(inputs.rangeLabel)
    , _cappedNote(inputs.reports.cappedNote())
{
    setObjectName(QStringLiteral("collectionPanel"));
    const CollectionReport::Figures &f = _figures;
    // The extra words are joined on after a semicolon, so the capped note has to come without a
    // full stop. With an empty note nothing is added.
    if (!_cappedNote.isEmpty())
        addNote(
            _cappedNote + QStringLiteral("; the counts cover the whole period."), QStringLiteral("cappedMoneyNote"));

    // The money figures are divided by 100 for display, so 123450 shows as 1234.50 in value; the
    // divisor is floating point to keep the fraction. A due above 0 turns its tile to the danger
    // tone, and 0 or less shows as success.
    auto *tiles = new FigureTileGrid(
        {
            { QStringLiteral("Total Bookings"), QString::number(f.summary.total), MaterialIcons::Glyph::event,
                ReportTone::primary },
            { QStringLiteral("Expected"), tileMoney(f.expected / 100.0), MaterialIcons::Glyph::receipt, ReportTone::info },
            { QStringLiteral("Collected"), tileMoney(f.collected / 100.0), MaterialIcons::Glyph::accountBalanceWallet,
                ReportTone::success },
            { QStringLiteral("Due"), tileMoney(f.due / 100.0), MaterialIcons::Glyph::pendingActions,
                f.due > 0 ? ReportTone::danger : ReportTone::success },
            { QStringLiteral("Collection Rate"), ReportStats::percentText(f.rate), MaterialIcons::Glyph::percent,
                ReportTone::warning },
            { QStringLiteral("Cancelled"), QString::number(f.summary.cancelled), MaterialIcons::Glyph::block,
                ReportTone::muted },
        },
        { { 800, 3 }, { 500, 2 } }, page());
    // Inserted before the last item of the body rather than appended, so that item stays at the
    // end. The layout must already hold at least one item here.
    body()->insertWidget(body()->count() - 1, tiles);

    QFrame *progress = addCard();
    auto *head = new QHBoxLayout();
    head->addWidget(reportLabel(QStringLiteral("Collection progress"), QStringLiteral("font-weight: 700;"), progress));
    head->addStretch(1);
    QLabel *rate
        = reportLabel(ReportStats::percentText(f.rate), QStringLiteral("font-weight: 700; color: @success;"), progress);
    rate->setObjectName(QStringLiteral("collectionRate"));
    head->addWidget(rate);
    // The cast relies on `addCard` giving the card a vertical box layout; nothing checks it at run
    // time. The status card below depends on the same.
    auto *progressLayout = static_cast<QVBoxLayout *>(progress->layout());
    progressLayout->addLayout(head);
    // The rate is a percentage and the track wants a fraction, so 75 becomes 0.75.
    progressLayout->addWidget(new ProgressTrack(f.rate / 100.0, progress));

    QFrame *status = addCard(QStringLiteral("Booking status"));
    auto *chips = new QHBoxLayout();
    chips->setSpacing(10);
    chips->addWidget(statusChip(QStringLiteral("Pending"), f.summary.pending, AppTheme::current().warning,
        QStringLiteral("statusPending"), status));
    chips->addWidget(statusChip(QStringLiteral("Confirmed"), f.summary.confirmed, AppTheme::current().info,
        QStringLiteral("statusConfirmed"), status));
    chips->addWidget(statusChip(QStringLiteral("Completed"), f.summary.completed, AppTheme::current().success,
        QStringLiteral("statusCompleted"), status));
    // The count is the same summary field as in the "Cancelled" tile, so the two agree.
    chips->addWidget(statusChip(QStringLiteral("Cancelled"), f.summary.cancelled, AppTheme::current().error,
        QStringLiteral("statusCancelled"), status));
    // Keeps the chips at their natural width on the left instead of spreading them over the card.
    chips->addStretch(1);
    static_cast<QVBoxLayout *>(status->layout())->addLayout(chips);
}

CollectionPanel::~CollectionPanel() = default;

// The clock is read on each call, so the table carries the moment of the export, while its figures
// date from the panel's construction.
ExportTable CollectionPanel::exportTable() const
{
    return CollectionReport::table(_figures, _rangeLabel, _cappedNote, Platform::clock().now());
}
