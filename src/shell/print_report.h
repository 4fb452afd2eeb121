#pragma once

#include "export_table.h"

#include <QString>

#include <optional>

class QPagedPaintDevice;
class QWidget;

/// Who the printed report is from: the pharmacy's name and, when known, its address.
struct ReportLetterhead {
    QString name;
    QString address;

    /// The logged-in pharmacy's, empty without a session.
    static ReportLetterhead ofSession();
};

/// Lays `table` out as an A4 report on `device` (a printer or a PDF writer),
/// portrait unless the widest words of its columns do not fit side by side
/// there, then landscape; no figure, date or word breaks inside: every page headed by the pharmacy's name and address (when
/// given), the title and the subtitle (its period), one bordered
/// table flowing over the pages with its heading row repeated, and the
/// footer once, as a bold one-row table after the last row. Gives an error
/// text when the device cannot be drawn on.
std::optional<QString> renderReport(
    QPagedPaintDevice &device, const ExportTable &table, const ReportLetterhead &letterhead = {});

/// Sends the report, headed by the session's pharmacy, to the platform's
/// print dialog with the title as the job name. Never fails towards its caller: a failure shows the error toast
/// "Failed to print report" while `context` is still shown.
void printReport(QWidget *context, const ExportTable &table);
