#pragma once

#include "sale_invoice.h"

#include "export_table.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// The table that the bill history saves as CSV or prints: every bill that
/// matches the filters, cancelled ones included as rows but left out of the
/// totals row.
namespace BillHistoryExport {

/// More bills than this are cut, with a note saying so.
inline constexpr int kCap = 2000;

/// "All dates" when neither date is set, else "<from> → <to>" with "…" for
/// the side that is not set: ("", "2025-01-31") -> "… → 2025-01-31".
QString rangeLabel(const QString &dateFrom, const QString &dateTo);

struct Capped
{
    QList<SaleInvoice> bills;
    /// Empty when nothing was cut.
    QString note;
};
/// The first kCap bills and, when more arrived, the note
/// "Showing first 2000 of 2001 — narrow the date range for the rest".
/// Exactly kCap bills are kept whole, without a note.
Capped cap(const QList<SaleInvoice> &bills);

/// The time of generation as the subtitle writes it: "2025-01-31 14:05:09.123".
QString generatedStamp(const QDateTime &at);

/// Title "Sales History"; the subtitle carries the range, the bill count, the
/// cancelled count left out of the totals, the cap note and the time of
/// generation; 13 columns; one row per bill in the order given; the footer
/// "TOTAL (excl. cancelled)" sums items and amounts over the bills that are
/// not cancelled.
ExportTable table(const QList<SaleInvoice> &bills, const QString &rangeLabel, const QString &capNote,
                  const QDateTime &generatedAt);

} // namespace BillHistoryExport
