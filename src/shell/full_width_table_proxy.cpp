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
    _search = text;
    _needle = text.toLower();
    // One layout change instead of a removal signal per run of rows that
    // left: a scattered match over thousands of rows sent thousands.
    invalidate();
}

void FullWidthTableProxy::setSourceModel(QAbstractItemModel *model)
{
    for (const auto &link : std::as_const(_sourceLinks))
        disconnect(link);
    _sourceLinks.clear();
    // Connected before the base class connects its own handlers, so the
    // texts are ready when it filters the new rows.
    if (model) {
        _sourceLinks << connect(model, &QAbstractItemModel::modelReset, this, &FullWidthTableProxy::_prepareAll)
                     << connect(model, &QAbstractItemModel::layoutChanged, this, &FullWidthTableProxy::_prepareAll)
                     << connect(model, &QAbstractItemModel::rowsMoved, this, &FullWidthTableProxy::_prepareAll)
                     << connect(model, &QAbstractItemModel::columnsInserted, this, &FullWidthTableProxy::_prepareAll)
                     << connect(model, &QAbstractItemModel::columnsRemoved, this, &FullWidthTableProxy::_prepareAll)
                     << connect(model, &QAbstractItemModel::rowsInserted, this,
                            [this](const QModelIndex &parent, int first, int last) {
                                if (parent.isValid())
                                    return;
                                QStringList added;
                                added.reserve(last - first + 1);
                                for (int r = first; r <= last; ++r)
                                    added << _rowText(r);
                                _texts = _texts.mid(0, first) + added + _texts.mid(first);
                            })
                     << connect(model, &QAbstractItemModel::rowsRemoved, this,
                            [this](const QModelIndex &parent, int first, int last) {
                                if (!parent.isValid())
                                    _texts.remove(first, std::min<qsizetype>(last - first + 1, _texts.size() - first));
                            })
                     << connect(model, &QAbstractItemModel::dataChanged, this,
                            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                if (topLeft.parent().isValid())
                                    return;
                                for (int r = topLeft.row(); r <= bottomRight.row() && r < _texts.size(); ++r)
                                    _texts[r] = _rowText(r);
                            });
    }
    _texts.clear();
    QSortFilterProxyModel::setSourceModel(model);
    _prepareAll();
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
        if (!v.isValid())
            v = source->data(i, Qt::AccessibleTextRole);
        if (c > 0)
            text += QLatin1Char('\n'); // a search never matches across two cells
        text += v.toString().toLower();
    }
    return text;
}

void FullWidthTableProxy::_prepareAll()
{
    _texts.clear();
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return;
    const int rows = source->rowCount();
    _texts.reserve(rows);
    for (int r = 0; r < rows; ++r)
        _texts << _rowText(r);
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
    if (sourceParent.isValid() || sourceRow >= _texts.size())
        return false;
    return _texts.at(sourceRow).contains(_needle);
}
