#pragma once

#include "data/sales_report_data.h"

#include "export_table.h"

#include <QDateTime>

/// The "Sales Summary" report's figures, labels and export.
namespace SalesSummaryReport
{

/// Revenue / bills; 0 without bills.
double averageBill(const SalesSummary &s);
/// The first 50 invoice rows, in the answer's order.
inline constexpr int kInvoiceRows = 50;

/// Title "Sales Summary", headers "Metric", "Value", the eight figures.
ExportTable table(const SalesReportData &data, const QString &rangeLabel, const QDateTime &generatedAt);

} // namespace SalesSummaryReport
