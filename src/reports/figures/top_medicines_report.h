#pragma once

#include "data/sales_report_data.h"

#include "export_table.h"
#include "report_tone.h"

#include <QList>
#include <QString>

/// The best sellers in the backend's order, which is the ranking.
namespace TopMedicinesReport
{

/// The rows' revenues added as shown, in paise.
qint64 totalRevenue(const QList<TopMedicine> &medicines);
/// Each medicine's share of the listed revenue in tenths of a percent,
/// adding up to the footer's 100% (largest remainder): 1, 1, 1 -> 334, 333,
/// 333; all 0 when the listed revenue is 0 or less.
QList<int> shares(const QList<TopMedicine> &medicines);
/// Amber for the first, amber at 70 % for the third, grey for the others.
ReportTone rankTone(int rank);
QStringList headers();
/// Plain amounts in the revenue column; a footer of the quantity and revenue
/// sums with "100%", also when empty.
ExportTable table(const QList<TopMedicine> &medicines, const QString &subtitle);

} // namespace TopMedicinesReport
