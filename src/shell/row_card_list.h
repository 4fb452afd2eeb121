#pragma once

#include <QList>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

/// The lines of an entry form (a sale, a purchase bill) and the card that
/// edits each, in screen order. Lines are known by identity, never by
/// position: an answer that arrives after lines were removed finds its own
/// line, or none. The cards show their place, counted from 1.
///
/// `RowRef` is how the form holds a line (a pointer or a shared pointer);
/// `Card` has `setIndex(int)`.
template <typename RowRef, typename Card> class RowCardList final
{
public:
    using Row = std::remove_pointer_t<decltype(std::to_address(std::declval<RowRef>()))>;

    int size() const { return static_cast<int>(_rows.size()); }
    bool empty() const { return _rows.empty(); }
    const std::vector<RowRef> &rows() const { return _rows; }
    const std::vector<Card *> &cards() const { return _cards; }
    const RowRef &rowAt(int i) const { return _rows.at(static_cast<size_t>(i)); }
    Card *cardAt(int i) const { return _cards.at(static_cast<size_t>(i)); }

    /// -1 when the form holds no such line (a null one included).
    int indexOf(const Row *row) const
    {
        if (!row)
            return -1;
        const auto it
            = std::find_if(_rows.begin(), _rows.end(), [row](const RowRef &r) { return std::to_address(r) == row; });
        return it == _rows.end() ? -1 : static_cast<int>(it - _rows.begin());
    }
    bool holds(const Row *row) const { return indexOf(row) >= 0; }
    Card *cardOf(const Row *row) const
    {
        const int i = indexOf(row);
        return i < 0 ? nullptr : cardAt(i);
    }
    QList<const Row *> rowPointers() const
    {
        QList<const Row *> out;
        out.reserve(static_cast<qsizetype>(_rows.size()));
        for (const RowRef &r : _rows)
            out.append(std::to_address(r));
        return out;
    }

    void append(RowRef row, Card *card)
    {
        _rows.push_back(std::move(row));
        _cards.push_back(card);
        _renumber();
    }
    /// Takes the line out; its card is the caller's to put away.
    Card *take(const Row *row)
    {
        const int i = indexOf(row);
        if (i < 0)
            return nullptr;
        Card *card = cardAt(i);
        _rows.erase(_rows.begin() + i);
        _cards.erase(_cards.begin() + i);
        _renumber();
        return card;
    }
    /// Drops every line; the cards are hidden at once and deleted later.
    void clear()
    {
        for (Card *c : _cards) {
            c->hide();
            c->deleteLater();
        }
        _cards.clear();
        _rows.clear();
    }

private:
    void _renumber()
    {
        for (size_t i = 0; i < _cards.size(); ++i)
            _cards[i]->setIndex(static_cast<int>(i));
    }

    std::vector<RowRef> _rows;
    std::vector<Card *> _cards;
};
