/*
 * Finds the rows whose text contains a key, using one joined buffer and a stack of earlier
 * results. Loading rows fills `_text` and `_starts`, then resets the stack to a base step with the
 * empty key and the offered rows. `search` drops steps until the top key lies inside the new one,
 * then filters that step's rows or scans the whole buffer, and pushes the result.
 */
#include "narrowing_search.h"

#include <QStringView>

#include <algorithm>
#include <numeric>

void NarrowingSearch::setTexts(const QList<QString> &texts)
{
    qsizetype size = 0;
    for (const QString &t : texts)
        size += t.size() + 1;
    _text.clear();
    _text.reserve(size);
    _starts.clear();
    _starts.reserve(texts.size() + 1);
    _starts.append(0);
    for (const QString &t : texts) {
        _text += t;
        _text += QLatin1Char('\n');
        _starts.append(_text.size());
    }
    offerAll();
}

void NarrowingSearch::setRows(int count, const std::function<void(int, QString &)> &append)
{
    _text.clear();
    _starts.clear();
    _starts.reserve(count + 1);
    _starts.append(0);
    QString folded;
    for (int row = 0; row < count; ++row) {
        const qsizetype from = _text.size();
        append(row, _text);
        // The pointers are taken after `append`, which may have moved the buffer.
        char16_t *at = reinterpret_cast<char16_t *>(_text.data()) + from;
        char16_t *const end = reinterpret_cast<char16_t *>(_text.data()) + _text.size();
        bool plain = true;
        for (char16_t *c = at; c != end && plain; ++c)
            plain = *c < 0x80;
        if (plain) {
            for (; at != end; ++at)
                if (*at >= u'A' && *at <= u'Z')
                    *at += u'a' - u'A';
        } else {
            // Beyond ASCII a letter may fold to more than one.
            folded = QStringView(_text).sliced(from).toString().toLower();
            // The row's start is already recorded and its end is added after folding, so a change
            // of length does no harm.
            _text.truncate(from);
            _text += folded;
        }
        _text += QLatin1Char('\n');
        _starts.append(_text.size());
    }
    offerAll();
}

// Rows must lie below `rowCount()`, since they index `_offered` unchecked, and must be ascending,
// since results keep their order.
void NarrowingSearch::setOffered(QList<int> rows)
{
    _offered.assign(size_t(rowCount()), false);
    for (const int r : std::as_const(rows))
        _offered[size_t(r)] = true;
    _steps.clear();
    _steps.push_back(Step { QString(), std::move(rows) });
}

void NarrowingSearch::offerAll()
{
    _offered.clear();
    QList<int> all(rowCount());
    std::iota(all.begin(), all.end(), 0);
    _steps.clear();
    _steps.push_back(Step { QString(), std::move(all) });
}

const QList<int> &NarrowingSearch::search(const QString &key)
{
    // Back to the longest remembered key that the new one still contains:
    // a row without that key cannot hold the new one.
    while (_steps.size() > 1 && !key.contains(_steps.back().key))
        _steps.pop_back();
    // The base step always remains, as every key contains the empty one; an empty key therefore
    // lands there and returns all offered rows. This reference dies once `_steps` changes below.
    const Step &from = _steps.back();
    if (from.key == key)
        return from.rows;
    QList<int> rows;
    if (key.contains(QLatin1Char('\n'))) {
        // no row's field holds a line break
    } else if (_steps.size() == 1 && from.rows.size() * 4 >= rowCount()) {
        // One scan replaces testing rows singly when at least a quarter are offered: of 1000 rows,
        // 250 scan and 249 do not. The scan ignores the filter, hence the removal after it.
        rows = _scanAll(key);
        if (!_offered.empty())
            rows.removeIf([this](int r) { return !_offered[size_t(r)]; });
    } else {
        rows.reserve(from.rows.size());
        for (const int r : from.rows)
            if (_rowContains(r, key))
                rows.append(r);
    }
    if (int(_steps.size()) >= maxRemembered)
        _steps.erase(_steps.begin() + 1); // the chain still holds: each key contains every earlier one
    // The returned reference holds only until the next call that changes `_steps`.
    _steps.push_back(Step { key, std::move(rows) });
    return _steps.back().rows;
}

QList<int> NarrowingSearch::_scanAll(const QString &key) const
{
    QList<int> out;
    qsizetype from = 0;
    auto first = _starts.cbegin();
    while (true) {
        const qsizetype at = _text.indexOf(key, from);
        if (at < 0)
            break;
        // The key holds no '\n', so the match lies inside one row.
        first = std::upper_bound(first, _starts.cend(), at) - 1;
        // With starts 0, 4, 8 a match at 5 belongs to row 1.
        const int row = int(first - _starts.cbegin());
        out.append(row);
        // Jumps to the next row, so a row with several matches is listed once.
        from = _starts.at(row + 1);
        ++first;
    }
    return out;
}

bool NarrowingSearch::_rowContains(int row, const QString &key) const
{
    const qsizetype start = _starts.at(row);
    // The final -1 leaves out the row's closing '\n'.
    return QStringView(_text).sliced(start, _starts.at(row + 1) - start - 1).contains(key);
}
