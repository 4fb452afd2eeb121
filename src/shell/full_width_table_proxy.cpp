/*
 * Filters a source model by one search text, matching against a lower-cased copy of each row held
 * in _index. A new text goes through _matchSearch, which fills _acceptedRows and _accepted, and
 * filterAcceptsRow then only looks up a flag. When the source changes, _forgetTexts drops the copy
 * and matches again, so the flags have to be rebuilt before the base class filters.
 */
#include "full_width_table_proxy.h"

FullWidthTableProxy::FullWidthTableProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(false);
}

FullWidthTableProxy::~FullWidthTableProxy() = default;

void FullWidthTableProxy::setSearchText(const QString &text)
{
    if (text == _search)
        return;
    // Copied before _matchSearch overwrites it, to tell whether the result really changed: going
    // from "an" to "ann" with rows 2 and 5 kept both times ends without a layout change.
    const QList<int> before = _acceptedRows;
    const bool wasFiltering = !_search.isEmpty();
    _search = text;
    _matchSearch();
    // Same rows kept: nothing to lay out or repaint.
    if (wasFiltering == !_search.isEmpty() && (!wasFiltering || before == _acceptedRows))
        return;
    // One layout change instead of a removal signal per run of rows that
    // left: a scattered match over thousands of rows sent thousands.
    invalidate();
}

void FullWidthTableProxy::_matchSearch()
{
    // Without a search the flags are not needed; the texts stay, so the next search does not read
    // the model again.
    if (_search.isEmpty() || !sourceModel()) {
        _accepted.clear();
        _acceptedRows.clear();
        return;
    }
    if (!_textsReady) {
        const int rows = sourceModel()->rowCount();
        QList<QString> texts;
        texts.reserve(rows);
        for (int r = 0; r < rows; ++r)
            texts.append(_rowText(r));
        _index.setTexts(texts);
        _textsReady = true;
    }
    _acceptedRows = _index.search(_search.toLower());
    // Flags by source row make each filter call a plain lookup: 4 rows with hits 1 and 3 give
    // false, true, false, true.
    _accepted.assign(size_t(_index.rowCount()), false);
    for (const int r : std::as_const(_acceptedRows))
        _accepted[size_t(r)] = true;
}

// The empty list replaces the old texts. With a search set, _matchSearch reads the model again at
// once; with none, reading waits for the next search.
void FullWidthTableProxy::_forgetTexts()
{
    _textsReady = false;
    _index.setTexts({});
    _matchSearch();
}

void FullWidthTableProxy::setSourceModel(QAbstractItemModel *model)
{
    for (const auto &link : std::as_const(_sourceLinks))
        disconnect(link);
    _sourceLinks.clear();
    // Connected before the base class connects its own handlers, so the
    // search has read the changed rows when it filters them.
    if (model) {
        _sourceLinks << connect(model, &QAbstractItemModel::modelReset, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::layoutChanged, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::rowsMoved, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::rowsInserted, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::rowsRemoved, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::columnsInserted, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::columnsRemoved, this, &FullWidthTableProxy::_forgetTexts)
                     << connect(model, &QAbstractItemModel::dataChanged, this,
                            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                                // An empty role list means that anything may have changed. A
                                // change of font or colour alone leaves the texts as they are.
                                if (roles.isEmpty() || roles.contains(Qt::DisplayRole)
                                    || roles.contains(Qt::AccessibleTextRole))
                                    _forgetTexts();
                            });
    }
    QSortFilterProxyModel::setSourceModel(model);
    // Only now does sourceModel() return the new model, so the texts and flags of the former one
    // are replaced here and the filter is then run again.
    _forgetTexts();
    invalidate();
}

QString FullWidthTableProxy::_rowText(int row) const
{
    const QAbstractItemModel *source = sourceModel();
    QString text;
    const int columns = source->columnCount();
    for (int c = 0; c < columns; ++c) {
        const QModelIndex i = source->index(row, c);
        QVariant v = source->data(i, Qt::DisplayRole);
        // A cell that shows a control gives no display text; its accessible text keeps it
        // searchable.
        if (!v.isValid())
            v = source->data(i, Qt::AccessibleTextRole);
        if (c > 0)
            text += QLatin1Char('\n'); // a search never matches across two cells
        text += v.toString().toLower();
    }
    return text;
}

void FullWidthTableProxy::setRightAligned(const QSet<int> &columns)
{
    _rightAligned = columns;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant FullWidthTableProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (_rightAligned.contains(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool FullWidthTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (_search.isEmpty())
        return true;
    if (sourceParent.isValid() || sourceRow < 0 || size_t(sourceRow) >= _accepted.size())
        return false;
    return _accepted[size_t(sourceRow)];
}
