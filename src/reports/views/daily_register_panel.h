#pragma once

#include "figures/day_stat.h"
#include "views/period_report_panel.h"

#include <QList>

/// The period's bookings and the money paid on them, per booking date, newest first.
class DailyRegisterPanel final : public PeriodReportPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyRegisterPanel)

public:
    DailyRegisterPanel(const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote,
        QWidget *parent = nullptr);
    ~DailyRegisterPanel() override;

    ExportTable table() const;

private:
    QList<DayStat> _days;
};
