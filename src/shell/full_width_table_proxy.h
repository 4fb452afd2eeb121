#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

/// The search filter of a FullWidthTable: keeps the rows in which any
/// column's text contains the search text, ignoring case; an empty text
/// keeps every row. Headings align by the table's right-aligned columns
/// whatever model lies under it.
///
/// Each row's cells are read once, when the rows arrive or change, into one
/// lower-case text; a keystroke then only searches those texts.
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

    void setSourceModel(QAbstractItemModel *model) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString _rowText(int row) const;
    void _prepareAll();

    QString _search;
    QString _needle; // _search in lower case
    QStringList _texts; // per source row: its cells in lower case, one per line
    QList<QMetaObject::Connection> _sourceLinks;
    QSet<int> _rightAligned;
};
