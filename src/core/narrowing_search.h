#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <vector>

/// Search-as-you-type over a fixed list of rows: which rows' text contains
/// the typed key. Results are remembered along the chain of keys typed, so a
/// longer key searches only the rows the shorter one kept and Backspace
/// returns to a remembered result without searching at all:
///   "p" -> every row is searched; "pa" -> only the rows "p" kept;
///   Backspace to "p" -> "p"'s rows as they were, nothing searched.
///
/// Each row's text is given already folded (lower case); a row's fields are
/// joined by '\n', which no key holds, so a key never matches across two
/// fields. The texts live in one buffer, so the first key is one scan of it.
class NarrowingSearch final
{
public:
    NarrowingSearch() = default;

    /// New rows: every remembered result goes; every row is offered.
    void setTexts(const QList<QString> &texts);
    /// The same for `count` rows whose texts `append(row, into)` adds to the
    /// end of `into` as they are (fields joined by '\n'): they are folded to
    /// lower case here, with no text made per row.
    void setRows(int count, const std::function<void(int row, QString &into)> &append);
    /// The rows a search may return (ascending), for filters applied before
    /// the search; forgets remembered results.
    void setOffered(QList<int> rows);
    /// Every row offered again.
    void offerAll();

    /// The offered rows (ascending) whose text contains `key`; an empty key
    /// keeps every offered row.
    const QList<int> &search(const QString &key);
    /// The last result.
    const QList<int> &current() const { return _steps.back().rows; }
    int rowCount() const { return int(_starts.size()) - 1; }
    /// How many results are remembered (for tests of the memory bound).
    int rememberedCount() const { return int(_steps.size()); }

    static constexpr int maxRemembered = 32;

private:
    struct Step {
        QString key;
        QList<int> rows;
    };

    QList<int> _scanAll(const QString &key) const;
    bool _rowContains(int row, const QString &key) const;

    QString _text; // every row's text, each followed by '\n'
    QList<qsizetype> _starts { 0 }; // row r is _text[_starts[r], _starts[r + 1] - 1)
    std::vector<bool> _offered; // empty when every row is offered
    std::vector<Step> _steps { Step {} }; // _steps[0] has the empty key; each key contains the one before
};
