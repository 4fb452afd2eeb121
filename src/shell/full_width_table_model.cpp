/*
 * Serves a grid of FlexCells to a Qt view as a read-only table, with the headings deciding how
 * many columns exist. Setting headings or rows resets the model; data() then finds its cell
 * through cell(), whose null result stands for a gap in a short row. Headings go in before rows,
 * because the scan for cells with controls stops at the heading count.
 */
#include "full_width_table_model.h"
#include "clean_text.h"

#include <QFont>

FullWidthTableModel::FullWidthTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

FullWidthTableModel::~FullWidthTableModel() = default;

void FullWidthTableModel::setHeaders(const QStringList &headers, const QSet<int> &rightAligned)
{
    beginResetModel();
    _headers = headers;
    _rightAligned = rightAligned;
    endResetModel();
}

void FullWidthTableModel::setRows(QList<QList<FlexCell>> rows)
{
    beginResetModel();
    _rows = std::move(rows);
    _rowsWithChildren.clear();
    for (int r = 0; r < _rows.size(); ++r) {
        const QList<FlexCell> &row = _rows[r];
        // Cells past the last heading have no column, so their controls do not count: with 3
        // headings, a row whose only child is at index 3 stays out of the list.
        for (int c = 0; c < std::min<qsizetype>(row.size(), _headers.size()); ++c) {
            if (row[c].child) {
                _rowsWithChildren.append(r);
                break;
            }
        }
    }
    endResetModel();
}

void FullWidthTableModel::setBaseFont(const QFont &font)
{
    _baseFont = font;
    if (!_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::FontRole });
}

// Null means there is nothing at this place, including in a short row: with 4 headings and a row
// of 2 cells, column 3 gives null. The pointer leads into _rows and lasts only until the next
// setRows.
const FlexCell *FullWidthTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= _rows.size() || column < 0 || column >= _headers.size() || column >= _rows[row].size())
        return nullptr;
    return &_rows[row][column];
}

int FullWidthTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int FullWidthTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_headers.size());
}

Qt::Alignment FullWidthTableModel::_alignment(int column) const
{
    return (_rightAligned.contains(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant FullWidthTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FlexCell *c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A cell with a control shows the control, not its text.
        return c && !c->child ? QVariant(CleanText::shown(c->text)) : QVariant();
    case Qt::AccessibleTextRole:
        return c ? QVariant(CleanText::shown(c->text)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(_alignment(index.column()));
    case Qt::FontRole: {
        // An invalid answer lets the view use its own font, so only styled cells build on
        // _baseFont.
        if (!c || !c->style)
            return {};
        QFont f = _baseFont;
        if (c->style->bold)
            f.setBold(*c->style->bold);
        if (c->style->italic)
            f.setItalic(*c->style->italic);
        // QFont takes only sizes above zero; other values keep the base size.
        if (c->style->pointSize && *c->style->pointSize > 0)
            f.setPointSizeF(*c->style->pointSize);
        return f;
    }
    case Qt::ForegroundRole:
        return c && c->style && c->style->color ? QVariant(*c->style->color) : QVariant();
    case HasChildRole:
        return c && static_cast<bool>(c->child);
    default:
        return {};
    }
}

QVariant FullWidthTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= _headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return _headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(_alignment(section));
    return {};
}
