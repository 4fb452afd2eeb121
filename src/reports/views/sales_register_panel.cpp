/*
 * Builds a report page with one row per day for bills, revenue, collected and due, closed by a
 * TOTAL row and a note. The constructor draws it once. The day list it derives from the data stays
 * in _days and feeds the headline, the rows, the totals and the later export, so screen and export
 * start from the same days. With no days a message card takes the table's place.
 */
#include "sales_register_panel.h"

#include "more_report_page.h"

#include "app_theme.h"
#include "formats.h"

SalesRegisterPanel::SalesRegisterPanel(const SalesReportData &data, const QString &rangeLabel, QWidget *parent)
    : PeriodReportPanel(rangeLabel, QString(), parent)
    , _days(SalesRegisterReport::days(data))
{
    setObjectName(QStringLiteral("salesRegisterPanel"));
    MoreReportPage *page = MoreReportPage::fill(
        this, QStringLiteral("Sales Register"), SalesRegisterReport::headline(_days), [this] { return table(); });
    if (_days.isEmpty()) {
        page->addMessageCard(
            QStringLiteral("No sales in this period"), MoreReportPage::grey(), QStringLiteral("registerEmpty"));
    } else {
        const QColor green = AppTheme::current().success, red = AppTheme::current().error;
        QList<QList<FlexCell>> rows;
        for (const RegisterDay &d : _days) {
            FlexCell due(fmtPaise(d.duePaise()));
            // A day with nothing due keeps the plain style; one with 5000 paise due turns red and
            // bold.
            if (d.duePaise() > 0)
                due.style = cellStyle(red, true);
            rows.append({ MoreReportPage::dateCell(d.date), FlexCell(QString::number(d.bills)),
                FlexCell(fmtPaise(d.revenuePaise()), cellStyle(green, true)), FlexCell(fmtPaise(d.collectedPaise())),
                due });
        }
        const SalesRegisterReport::Totals sum = SalesRegisterReport::totals(_days);
        QList<FlexCell> footer { FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(sum.bills)),
            FlexCell(fmtPaise(sum.revenue), cellStyle(green)), FlexCell(fmtPaise(sum.collected())),
            FlexCell(fmtPaise(sum.due), cellStyle(red)) };
        // Headers, rows and footer share one column order. The list 1 to 4 names the columns after
        // the date by index, so it must change along with them.
        page->addTable(SalesRegisterReport::headers(), { 5, 2, 4, 4, 4 }, { 1, 2, 3, 4 }, rows, footer,
            QStringLiteral("registerTable"));
    }
    page->addGreyNote(SalesRegisterReport::note(data), QStringLiteral("registerNote"));
}

SalesRegisterPanel::~SalesRegisterPanel() = default;

ExportTable SalesRegisterPanel::table() const
{
    return SalesRegisterReport::table(_days, exportSubtitle());
}
