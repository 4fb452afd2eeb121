#pragma once

#include "figures/top_medicines_report.h"
#include "views/period_report_panel.h"

/// The period's best sellers by revenue, in the backend's ranking.
class TopMedicinesPanel final : public PeriodReportPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopMedicinesPanel)

public:
    TopMedicinesPanel(const SalesReportData &data, const QString &rangeLabel, QWidget *parent = nullptr);
    ~TopMedicinesPanel() override;

    ExportTable table() const;

private:
    QList<TopMedicine> _medicines;
};
