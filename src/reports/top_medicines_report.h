#pragma once

#include "sales_report_data.h"

#include "export_table.h"

#include <QColor>
#include <QList>
#include <QString>

/// The best sellers in the backend's order, which is the ranking.
namespace TopMedicinesReport
{

double totalRevenue(const QList<TopMedicine> &medicines);
/// The medicine's share of the listed revenue: "33.3%"; "0.0%" when the
/// listed revenue is 0 or less.
QString shareText(double revenue, double total);
/// Amber for the first, amber at 70 % for the third, grey for the others.
QColor rankColor(int rank);
QStringList headers();
/// A footer of the quantity and revenue sums with "100%", also when empty.
ExportTable table(const QList<TopMedicine> &medicines, const QString &subtitle);

} // namespace TopMedicinesReport
