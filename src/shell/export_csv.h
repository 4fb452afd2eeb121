#pragma once

#include "export_table.h"

class QWidget;

/// Asks where to save `table` as CSV ("Save <title> CSV", proposing
/// "<fileSlug>.csv") and writes it there; a chosen name without an
/// extension gets ".csv". Shows "CSV saved: <file name>" or "Failed to export CSV" while
/// `context` is still shown; a cancelled dialog is silent. Never fails
/// towards its caller.
void exportCsv(QWidget *context, const ExportTable &table);

/// The chosen save path with ".csv" added when its file name has no extension.
///   "/tmp/report" -> "/tmp/report.csv", "/tmp/report.txt" stays
QString csvSavePath(const QString &chosen);
