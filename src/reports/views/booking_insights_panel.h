#pragma once

#include "figures/booking_insights_report.h"
#include "views/period_report_panel.h"

#include <QList>

class QFrame;
class MoreReportPage;

/// Where the period's bookings came from, when they fall, what was lost to
/// cancellations and how many patients came back, on one scrolling page.
class BookingInsightsPanel final : public PeriodReportPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookingInsightsPanel)

public:
    /// `hasSource`: the backend reports booking channels at all.
    BookingInsightsPanel(const QList<BookingModel> &bookings, const QString &rangeLabel, bool hasSource,
        const QString &cappedNote, QWidget *parent = nullptr);
    ~BookingInsightsPanel() override;

    ExportTable table() const;
    const InsightFigures &figures() const { return _figures; }

private:
    QFrame *_section(MoreReportPage *page, const QString &name, const QString &title, const QString &subtitle);
    void _channelCard(MoreReportPage *page);
    void _footfallCard(MoreReportPage *page);
    void _cancellationCard(MoreReportPage *page);
    void _retentionCard(MoreReportPage *page);
    void _peakHoursCard(MoreReportPage *page);

    InsightFigures _figures;
    bool _hasSource = false;
};
