#include "daily_register_panel.h"
#include "app_theme.h"

#include "more_report_page.h"

#include "clock.h"
#include "formats.h"
#include "full_width_table.h"
#include "platform.h"

#include <QVBoxLayout>

DailyRegisterPanel::DailyRegisterPanel(
    const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote, QWidget *parent)
    : QWidget(parent)
    , _days(dailyStats(bookings))
    , _rangeLabel(rangeLabel)
    , _cappedNote(cappedNote)
{
    setObjectName(QStringLiteral("dailyRegisterPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new MoreReportPage(
        QStringLiteral("Daily Register"), DailyRegisterReport::headline(_days), [this] { return table(); }, this);
    layout->addWidget(page);
    if (!_cappedNote.isEmpty())
        page->addNote(_cappedNote, QStringLiteral("cappedNote"));

    if (_days.isEmpty()) {
        page->addMessageCard(
            QStringLiteral("No bookings in this period"), MoreReportPage::grey(), QStringLiteral("dailyEmpty"));
    } else {
        const QColor green = AppTheme::current().success;
        QList<QList<FlexCell>> rows;
        qint64 bookingsTotal = 0;
        for (const DayStat &d : _days) {
            rows.append({ MoreReportPage::dateCell(d.date), FlexCell(QString::number(d.bookings)),
                FlexCell(fmtMoneyPaise(d.collected), cellStyle(green, true)) });
            bookingsTotal += d.bookings;
        }
        QList<FlexCell> footer { FlexCell(QStringLiteral("TOTAL")), FlexCell(QString::number(bookingsTotal)),
            FlexCell(fmtPaise(DailyRegisterReport::totalCollectedPaise(_days)), cellStyle(green)) };
        auto *t
            = new FullWidthTable({ QStringLiteral("Date"), QStringLiteral("Bookings"), QStringLiteral("Collected") },
                { 2, 1, 2 }, { 1, 2 }, rows, footer, page->page());
        t->setObjectName(QStringLiteral("dailyTable"));
        page->add(t);
    }
    page->addGreyNote(QStringLiteral("Collection is attributed to the booking date."), QStringLiteral("dailyNote"));
}

DailyRegisterPanel::~DailyRegisterPanel() = default;

ExportTable DailyRegisterPanel::table() const
{
    return DailyRegisterReport::table(
        _days, MoreReportPage::periodSubtitle(_rangeLabel, Platform::clock().now(), _cappedNote));
}
