#pragma once

#include "data/inventory_report_data.h"

#include "export_table.h"
#include "report_tone.h"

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
/// The quantity column: the low-stock colour for low stock, the out-of-stock one otherwise.
ReportTone qtyTone(int segment);
const QList<StockAlertRow> &rows(int segment, const InventoryReportData &data);
/// An expiry before `today`: the batch may no longer be sold.
bool isExpired(const StockAlertRow &row, const QDate &today);
/// "—" without an expiry, else day/month/year, marked "(expired)" when it is past:
///   "2026-03-31" -> "31/03/2026", on 1 April 2026 "31/03/2026 (expired)"
QString expiryText(const StockAlertRow &row, const QDate &today);

QStringList headers();
/// The chosen list "As of" the moment of the export; the MRP as a plain amount.
ExportTable table(int segment, const InventoryReportData &data, const QDateTime &asOf);

} // namespace StockAlertsFigures
