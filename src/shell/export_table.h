#pragma once

#include <QList>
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

    /// The title lower-cased with every run of characters other than a-z and
    /// 0-9 turned into one "_"; runs at either end are replaced, not dropped.
    ///   "Sales History" -> "sales_history", "Stock (All)" -> "stock_all_"
    QString fileSlug() const;
};
