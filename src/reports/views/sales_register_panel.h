#pragma once

#include "figures/sales_register_report.h"
#include "views/period_report_panel.h"

/// The counter's sales day by day, last day first, with what is still due.
class SalesRegisterPanel final : public PeriodReportPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SalesRegisterPanel)

public:
    SalesRegisterPanel(const SalesReportData &data, const QString &rangeLabel, QWidget *parent = nullptr);
    ~SalesRegisterPanel() override;

    ExportTable table() const;

private:
    QList<RegisterDay> _days;
};
