#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

/// A titled table of ready-formatted texts that a view saves as CSV or prints.
struct ExportTable {
    /// The report's name: first CSV comment line, printed heading, print job
    /// name and the base of the proposed file name.
    QString title;
    /// One line of context (period, counts, time of generation).
    QString subtitle;
    QStringList headers;
    QList<QStringList> rows;
    /// An optional totals row.
    std::optional<QStringList> footer;
    /// Columns whose cells (rows and footer) hold amounts as plain numbers
    /// with two decimals ("1500.00", `plainPaise`), so a spreadsheet sums
    /// them; another text there ("Cancelled", "") stays as it is.
    QSet<int> moneyColumns;
    /// Rows whose cells after the first hold such amounts: the money lines
    /// of a two-column "Metric", "Value" summary.
    QSet<int> moneyRows;

    /// Row -1 is the footer.
    bool isMoney(int row, int column) const;
    /// The headings as a spreadsheet gets them: a money column names its
    /// unit, "Revenue" -> "Revenue (₹)".
    QStringList csvHeaders() const;
    /// A row as a spreadsheet gets it: the first cell of a money row names
    /// the unit, "Expected" -> "Expected (₹)". Row -1 is the footer.
    QStringList csvRow(int row) const;
    /// A row as printed: an amount "1572.50" reads "₹1,572.50". Row -1 is the footer.
    QStringList printedRow(int row) const;

    /// The title lower-cased with every run of characters other than a-z and
    /// 0-9 turned into one "_"; runs at either end are replaced, not dropped.
    ///   "Sales History" -> "sales_history", "Stock (All)" -> "stock_all_"
    QString fileSlug() const;
};
