#pragma once

#include "figures/doctor_stat.h"
#include "views/period_report_panel.h"

#include <QList>

class MoreReportPage;

/// Each doctor's bookings, outcomes and fees in the period, most collected first.
class DoctorPerformancePanel final : public PeriodReportPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoctorPerformancePanel)

public:
    DoctorPerformancePanel(const QList<BookingModel> &bookings, const QString &rangeLabel, const QString &cappedNote,
        QWidget *parent = nullptr);
    ~DoctorPerformancePanel() override;

    ExportTable table() const;

private:
    QList<DoctorStat> _stats;
};
