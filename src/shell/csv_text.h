#pragma once

#include "export_table.h"

#include <QByteArray>
#include <QString>

namespace Csv
{

/// A cell as a spreadsheet should read it, without direction marks and
/// control characters other than breaks and tabs: text that a spreadsheet would run
/// as a formula gets a leading apostrophe, then a cell holding a comma, a
/// double quote, a line feed or a carriage return is quoted with inner
/// quotes doubled.
///   "1,234" -> "\"1,234\"", "=SUM(A1)" -> "'=SUM(A1)", "-₹100" -> "-₹100",
///   "+91 98765 43210" -> "+91 98765 43210", "-x" -> "'-x", "-" -> "-",
///   "\u202E=1+1" -> "'=1+1"
QString escapeCell(const QString &cell);

/// True for text that would start a formula: a leading "=", "@", tab or
/// carriage return, or a "+" or "-" followed by something other than a
/// number (an amount with "₹", digit groups and blanks counts as a number).
bool needsFormulaGuard(const QString &cell);

/// A UTF-8 byte-order mark, "# " title, "# " subtitle, the headers, the rows
/// and the footer, one per line, each ended by a line feed. Money columns and
/// rows name their unit ("Revenue (₹)") over plain amounts ("1500.00").
QByteArray tableText(const ExportTable &table);

} // namespace Csv
