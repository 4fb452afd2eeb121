#pragma once

#include "data/sales_report_data.h"

#include "export_table.h"

#include <QColor>
#include <QDateTime>

/// The "Sales Summary" report's figures, labels and export.
namespace SalesSummaryReport
{

/// Revenue / bills; 0 without bills.
double averageBill(const SalesSummary &s);
/// "cash" -> "Cash", "upi" -> "UPI", "card" -> "Card", "credit" -> "Credit" (any
/// case); other texts unchanged, the empty text "—".
QString methodLabel(const QString &method);
/// Cash green, UPI blue, card teal, credit amber, anything else grey.
QColor methodColor(const QString &method);
/// The first 50 invoice rows, in the answer's order.
inline constexpr int kInvoiceRows = 50;

/// Title "Sales Summary", headers "Metric", "Value", the eight figures.
ExportTable table(const SalesReportData &data, const QString &rangeLabel, const QDateTime &generatedAt);

} // namespace SalesSummaryReport
