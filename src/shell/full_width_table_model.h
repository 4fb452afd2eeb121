#pragma once

#include "flex_cell.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

/// The rows of a FullWidthTable built from FlexCells: text, alignment by
/// column, the cell's own font and colour. Entries beyond the number of
/// headings are not shown; a short row shows empty cells.
class FullWidthTableModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullWidthTableModel)

public:
    enum Role {
        /// True when the cell shows a control made by its ChildFactory.
        HasChildRole = Qt::UserRole + 1,
    };

    explicit FullWidthTableModel(QObject *parent = nullptr);
    ~FullWidthTableModel() override;

    void setHeaders(const QStringList &headers, const QSet<int> &rightAligned);
    void setRows(QList<QList<FlexCell>> rows);
    /// Rows, cells and styles of one cell, as given.
    const FlexCell *cell(int row, int column) const;
    /// Rows holding at least one cell with a child, in order.
    const QList<int> &rowsWithChildren() const { return _rowsWithChildren; }
    /// The body font that unstyled cells use; styled cells start from it.
    void setBaseFont(const QFont &font);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Qt::Alignment _alignment(int column) const;

    QStringList _headers;
    QSet<int> _rightAligned;
    QList<QList<FlexCell>> _rows;
    QList<int> _rowsWithChildren;
    QFont _baseFont;
};
