#pragma once

#include "inventory_report_data.h"

#include "export_table.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

namespace StockAlertsFigures
{

/// Strips and loose tablets of a batch with a pack size, plain tablets
/// otherwise; a quantity below 0 (stock sold ahead of a purchase entry) is
/// the plain number, as no split of it reads sensibly.
///   (25, 10) -> "2 st + 5 tab", (20, 10) -> "2 st + 0 tab", (7, 1) -> "7", (-5, 10) -> "-5"
QString qtyLabel(int qty, int unitsPerPack);

/// The three lists the switch chooses between.
enum Segment { low = 0, out = 1, expiring = 2 };

QString title(int segment);
QString subtitle(int segment);
/// "Low (4)": the summary's count, not the length of the list.
QString switchLabel(int segment, const InventorySummary &summary);
QColor qtyColor(int segment);
const QList<StockAlertRow> &rows(int segment, const InventoryReportData &data);
/// "—" without an expiry, else day/month/year.
QString expiryText(const StockAlertRow &row);

QStringList headers();
/// The chosen list "As of" the moment of the export.
ExportTable table(int segment, const InventoryReportData &data, const QDateTime &asOf);

} // namespace StockAlertsFigures
