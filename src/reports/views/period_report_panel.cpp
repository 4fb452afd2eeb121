/*
 * Holds a period's label and capped note unchanged from construction and joins them to the
 * platform clock's moment whenever the export subtitle is asked for.
 */
#include "period_report_panel.h"

#include "more_report_page.h"

#include "clock.h"
#include "platform.h"

PeriodReportPanel::PeriodReportPanel(const QString &rangeLabel, const QString &cappedNote, QWidget *parent)
    : QWidget(parent)
    , _rangeLabel(rangeLabel)
    , _cappedNote(cappedNote)
{
}

PeriodReportPanel::~PeriodReportPanel() = default;

QString PeriodReportPanel::exportSubtitle() const
{
    return MoreReportPage::periodSubtitle(_rangeLabel, Platform::clock().now(), _cappedNote);
}
