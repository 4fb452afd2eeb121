/*
 * Picks the bookings with money outstanding out of the period's list, keeps them and builds the
 * page from them in the constructor. The headline, the rows, the footer and the export all read
 * that one filtered list, so they cover the same bookings in the same order.
 */
#include "due_list_panel.h"
#include "app_theme.h"

#include "figures/due_list_report.h"
#include "figures/report_stats.h"
#include "more_report_page.h"

#include "formats.h"

#include <QLabel>

DueListPanel::DueListPanel(
    const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote, QWidget *parent)
    : PeriodReportPanel(rangeLabel, cappedNote, parent)
    , _dues(ReportStats::dueBookings(bookings))
{
    setObjectName(QStringLiteral("dueListPanel"));
    _page = MoreReportPage::fill(
        this, QStringLiteral("Due List"), DueListReport::headline(_dues), [this] { return table(); }, cappedNote);

    if (_dues.isEmpty()) {
        _page->addMessageCard(QStringLiteral("All clear \u2014 no dues in this period!"), AppTheme::current().success,
            QStringLiteral("dueEmpty"));
    } else {
        const QColor red = AppTheme::current().error;
        QList<QList<FlexCell>> rows;
        // A booking without a fee or a paid amount shows 0 in that column. The due itself comes
        // from DueListReport, as the footer's total does, and is not worked out here.
        for (const BookingModel &b : _dues)
            rows.append({ FlexCell(b.patientName, cellStyle(std::nullopt, true)), FlexCell(b.patientMobile),
                FlexCell(QStringLiteral("Dr. ") + b.doctorName), FlexCell(fmtDate(b.bookingDate)),
                FlexCell(fmtMoneyPaise(b.consultationFee.value_or(0))),
                FlexCell(fmtMoneyPaise(b.paidAmount.value_or(0))),
                FlexCell(fmtPaise(DueListReport::duePaise(b)), cellStyle(red, true)) });
        // The five empty cells keep the total under the seventh column, so a new column needs
        // another cell here, and also a new flex.
        QList<FlexCell> footer { FlexCell(QStringLiteral("TOTAL")), {}, {}, {}, {}, {},
            FlexCell(fmtPaise(DueListReport::totalDue(_dues)), cellStyle(red)) };
        _page->addTable(
            DueListReport::headers(), { 3, 2, 3, 2, 1, 1, 2 }, { 4, 5, 6 }, rows, footer, QStringLiteral("dueTable"));
    }
}

DueListPanel::~DueListPanel() = default;

ExportTable DueListPanel::table() const
{
    return DueListReport::table(_dues, exportSubtitle());
}
