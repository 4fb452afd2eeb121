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
    invalidateRowsFilter();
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
    const QAbstractItemModel *source = sourceModel();
    const int columns = source->columnCount(sourceParent);
    for (int c = 0; c < columns; ++c) {
        const QModelIndex i = source->index(sourceRow, c, sourceParent);
        QVariant v = source->data(i, Qt::DisplayRole);
        if (!v.isValid())
            v = source->data(i, Qt::AccessibleTextRole);
        if (v.toString().contains(_search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
