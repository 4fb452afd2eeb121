#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

/// A model that hands a FullWidthTable its columns' texts itself, so the
/// table sizes its columns without asking every cell for its text and font:
/// a model of thousands of rows that keeps a text once for all the rows
/// sharing it (an amount, a date) and makes the others when a cell is drawn.
/// The texts cover every row the model may show, hidden ones too.
class ColumnTextSource
{
public:
    virtual ~ColumnTextSource() = default;

    /// The font every text of `column` is drawn in.
    virtual QFont columnFont(int column) const = 0;
    /// Hands `take` every text `column` shows in any row, each distinct
    /// text at least once.
    virtual void forEachColumnText(int column, const std::function<void(const QString &)> &take) const = 0;
    /// The advance of the widest of those texts in `columnFont`, when the
    /// model has measured it already (a list of thousands of rows measures
    /// while it is prepared, away from the window); none to be handed the
    /// texts.
    virtual std::optional<int> widestColumnText(int column) const { return std::nullopt; }

protected:
    ColumnTextSource() = default;
    ColumnTextSource(const ColumnTextSource &) = default;
    ColumnTextSource &operator=(const ColumnTextSource &) = default;
};
