#pragma once

#include "data/sales_report_data.h"
#include "report_panel_frame.h"
#include "report_panels.h"

class DailyTrendChart;
class FullWidthTable;

/// The "Sales Summary" report: the counter's figures of the period as the
/// backend totals them, the split by payment method, the daily trend and
/// the latest invoices. The export holds the eight figures only.
class SalesSummaryPanel final : public ReportPanelFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SalesSummaryPanel)

public:
    /// Needs a held sales report (`inputs.business.sales()`).
    SalesSummaryPanel(const ReportPanelInputs &inputs, QWidget *parent = nullptr);
    ~SalesSummaryPanel() override;

    ExportTable exportTable() const;
    FullWidthTable *dailyTable() const { return _daily; }
    FullWidthTable *invoiceTable() const { return _invoices; }
    DailyTrendChart *trendChart() const { return _chart; }

private:
    SalesReportData _data;
    QString _rangeLabel;
    DailyTrendChart *_chart = nullptr;
    FullWidthTable *_daily = nullptr;
    FullWidthTable *_invoices = nullptr;
};
