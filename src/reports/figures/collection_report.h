#pragma once

#include "data/report_data.h"

#include "export_table.h"

#include <QDateTime>

/// The figures of the "Collection" report: the backend's counts of the whole
/// period, and the money figures computed from the held bookings.
namespace CollectionReport
{

struct Figures {
    ReportSummary summary;
    /// In paise, so the tiles and the export agree to the paisa.
    qint64 expected = 0;
    qint64 collected = 0;
    /// expected − collected, not clamped: an overpayment gives a negative due.
    qint64 due = 0;
    double rate = 0;
};

Figures figures(const ReportSummary &summary, const QList<BookingModel> &bookings);

/// "<range label>[ • <capped note>] • Generated <stamp>": every period
/// report's export names the period its figures were loaded for.
QString subtitle(const QString &rangeLabel, const QString &cappedNote, const QDateTime &generatedAt);

/// Title "Collection Summary", headers "Metric", "Value", nine rows, no
/// footer; the three money rows hold plain amounts ("800.00").
ExportTable table(const Figures &f, const QString &rangeLabel, const QString &cappedNote, const QDateTime &generatedAt);

} // namespace CollectionReport
