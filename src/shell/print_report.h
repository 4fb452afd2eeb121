#pragma once

#include "export_table.h"

#include <QString>

#include <optional>

class QPagedPaintDevice;
class QWidget;

/// Lays `table` out as an A4 portrait report on `device` (a printer or a
/// PDF writer): every page headed by the title and subtitle, one bordered
/// table flowing over the pages with its heading row repeated, and the
/// footer once, as a bold one-row table after the last row. Gives an error
/// text when the device cannot be drawn on.
std::optional<QString> renderReport(QPagedPaintDevice &device, const ExportTable &table);

/// Sends the report to the platform's print dialog with the title as the
/// job name. Never fails towards its caller: a failure shows the error toast
/// "Failed to print report" while `context` is still shown.
void printReport(QWidget *context, const ExportTable &table);
