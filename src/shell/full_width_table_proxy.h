#pragma once

#include "narrowing_search.h"

#include <QSet>
#include <QSortFilterProxyModel>

#include <vector>

/// The search filter of a FullWidthTable: keeps the rows in which any
/// column's text contains the search text, ignoring case; an empty text
/// keeps every row. Headings align by the table's right-aligned columns
/// whatever model lies under it.
///
/// The rows' texts are read, lower-cased, only when a search is asked for
/// after the rows arrived or changed: a table whose search stays empty (a
/// caller's model with its own search) never reads them. Typing on then
/// searches only the rows the shorter text kept, and Backspace returns to a
/// remembered result (NarrowingSearch).
class FullWidthTableProxy final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTableProxy)

public:
    explicit FullWidthTableProxy(QObject *parent = nullptr);
    ~FullWidthTableProxy() override;

    void setSearchText(const QString &text);
    QString searchText() const { return _search; }
    void setRightAligned(const QSet<int> &columns);
    /// Whether the rows' texts are held (false until a search needs them).
    bool holdsTexts() const { return _textsReady; }

    void setSourceModel(QAbstractItemModel *model) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString _rowText(int row) const;
    void _forgetTexts();
    void _matchSearch();

    QString _search;
    NarrowingSearch _index;
    bool _textsReady = false;
    std::vector<bool> _accepted; // per source row, while a search is set
    QList<int> _acceptedRows;
    QList<QMetaObject::Connection> _sourceLinks;
    QSet<int> _rightAligned;
};
