/*
 * Reduces the bookings to one set of figures per doctor, keeps them in the panel and builds the
 * page from them in the constructor. Each doctor becomes one table row whose first cell is a small
 * widget made by a factory, while the other cells are plain text. The export is built on demand
 * from the same kept figures.
 */
#include "doctor_performance_panel.h"

#include "more_report_page.h"

#include "app_theme.h"
#include "elided_label.h"
#include "formats.h"
#include "full_width_table.h"

#include <QHBoxLayout>
#include <QLabel>

namespace
{

/// A small round badge with the doctor's initial beside "Dr. <name>".
QWidget *doctorCell(const QString &name, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    // The cell fills its column, so the name has the room left by the badge.
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(8);
    // An empty name falls back to "D"; otherwise the first character is used in upper case, so
    // "asha" shows "A".
    const QString initial = name.isEmpty() ? QStringLiteral("D") : name.left(1).toUpper();
    QLabel *badge = MoreReportPage::label(initial, cell, AppTheme::brandPrimary(), true);
    badge->setAlignment(Qt::AlignCenter);
    // The 12 px radius in the style below is half of this size, which makes the badge a circle;
    // change both together.
    badge->setFixedSize(24, 24);
    AppTheme::setSheet(badge, QStringLiteral("background: @primary:0.15; border-radius: 12px;"));
    row->addWidget(badge);
    // A long name gives way to the money columns on a narrow screen, whole
    // in its tooltip.
    auto *text = new ElidedLabel(cell);
    text->setFullText(QStringLiteral("Dr. ") + name);
    AppTheme::setSheet(text, QStringLiteral("font-weight: 700;"));
    row->addWidget(text, 1);
    return cell;
}

} // namespace

DoctorPerformancePanel::DoctorPerformancePanel(
    const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote, QWidget *parent)
    : PeriodReportPanel(rangeLabel, cappedNote, parent)
    , _stats(doctorStats(bookings))
{
    setObjectName(QStringLiteral("doctorPerformancePanel"));
    MoreReportPage *page = MoreReportPage::fill(
        this, QStringLiteral("Doctor Performance"), QStringLiteral("Who brings the bookings and the money"),
        [this] { return table(); }, cappedNote);

    if (_stats.isEmpty()) {
        page->addMessageCard(
            QStringLiteral("No bookings in this period"), MoreReportPage::grey(), QStringLiteral("doctorEmpty"));
    } else {
        const QColor green = AppTheme::current().success, red = AppTheme::current().error,
                     grey = MoreReportPage::grey();
        QList<QList<FlexCell>> rows;
        for (const DoctorStat &s : _stats) {
            // The cell factory captures this copy by value, so it stays valid whenever the factory
            // runs, even after the loop has ended.
            const QString name = s.name;
            // In paise, as the export writes them: the screen and the CSV agree.
            const qint64 expected = toPaise(s.expected), collected = toPaise(s.collected);
            // The last column is what is still open: 50000 paise expected and 30000 collected
            // leave 20000, in red. When collected equals or exceeds expected, the difference is
            // zero or negative and turns grey. The cancel rate keeps one decimal, so 33.33 reads
            // "33.3%".
            rows.append({ FlexCell::withChild(
                              [name](QWidget *p) { return doctorCell(name, p); }, QStringLiteral("Dr. ") + name),
                FlexCell(QString::number(s.total)), FlexCell(QString::number(s.completed), cellStyle(green)),
                FlexCell(QString::number(s.cancelled), cellStyle(s.cancelled > 0 ? red : grey)),
                FlexCell(QString::number(s.cancelRate(), 'f', 1) + u'%'), FlexCell(fmtPaise(expected)),
                FlexCell(fmtPaise(collected), cellStyle(green, true)),
                FlexCell(fmtPaise(expected - collected), cellStyle(expected > collected ? red : grey, true)) });
        }
        FullWidthTable *table = page->addTable(DoctorPerformanceReport::headers(), { 3, 1, 1, 1, 1, 2, 2, 2 },
            { 1, 2, 3, 4, 5, 6, 7 }, rows, std::nullopt, QStringLiteral("doctorTable"));
        // Only the doctor column may shorten its text; the counts and the money are not in the
        // set.
        table->setElidedColumns({ 0 });
    }
}

DoctorPerformancePanel::~DoctorPerformancePanel() = default;

ExportTable DoctorPerformancePanel::table() const
{
    return DoctorPerformanceReport::table(_stats, exportSubtitle());
}
