/*
 * Turns the period's bookings into one figure per day, keeps those days in the panel and lays out
 * the whole page in the constructor. The headline, the on-screen table and the exported table are
 * all worked out from the same kept days.
 */
#include "daily_register_panel.h"
#include "app_theme.h"

#include "more_report_page.h"

#include "formats.h"

DailyRegisterPanel::DailyRegisterPanel(
    const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote, QWidget *parent)
    : PeriodReportPanel(rangeLabel, cappedNote, parent)
    , _days(dailyStats(bookings))
{
    setObjectName(QStringLiteral("dailyRegisterPanel"));
    // The callback captures this and reads _days when it runs, not now, so it depends on the panel
    // and its list being alive.
    MoreReportPage *page = MoreReportPage::fill(
        this, QStringLiteral("Daily Register"), DailyRegisterReport::headline(_days), [this] { return table(); },
        cappedNote);

    if (_days.isEmpty()) {
        page->addMessageCard(
            QStringLiteral("No bookings in this period"), MoreReportPage::grey(), QStringLiteral("dailyEmpty"));
    } else {
        const QColor green = AppTheme::current().success;
        QList<QList<FlexCell>> rows;
        for (const DayStat &d : _days)
            rows.append({ MoreReportPage::dateCell(d.date), FlexCell(QString::number(d.bookings)),
                FlexCell(fmtMoneyPaise(d.collected), cellStyle(green, true)) });
        // The total is already in paise and goes through fmtPaise, while the rows hand their
        // amounts to fmtMoneyPaise.
        const DailyRegisterReport::Totals sum = DailyRegisterReport::totals(_days);
        QList<FlexCell> footer { FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(sum.bookings)),
            FlexCell(fmtPaise(sum.collected), cellStyle(green)) };
        // Column indexes count from 0: bookings and money are right-aligned, the date is not.
        page->addTable(
            DailyRegisterReport::headers(), { 2, 1, 2 }, { 1, 2 }, rows, footer, QStringLiteral("dailyTable"));
    }
    page->addGreyNote(QStringLiteral("Collection is attributed to the booking date."), QStringLiteral("dailyNote"));
}

DailyRegisterPanel::~DailyRegisterPanel() = default;

ExportTable DailyRegisterPanel::table() const
{
    return DailyRegisterReport::table(_days, exportSubtitle());
}
