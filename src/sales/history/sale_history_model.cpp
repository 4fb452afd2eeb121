/*
 * Turns the loaded bills into what a table view shows, one row per bill: text, spoken text,
 * alignment, font and colour all come out of data(). setBills() replaces the list and
 * appendBills() extends it. Busy marks are kept beside the list and counted per invoice id, not
 * per row, so they do not depend on which bills are loaded. addBusy() and removeBusy() have to be
 * called in pairs, and both tell the view to redraw the actions cell.
 */
#include "sale_history_model.h"
#include "app_theme.h"
#include "clean_text.h"

#include "sale_history_format.h"

#include <QColor>
#include <QFont>

SaleHistoryModel::SaleHistoryModel(QObject *parent) : QAbstractTableModel(parent) {}

SaleHistoryModel::~SaleHistoryModel() = default;

int SaleHistoryModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of this flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(_bills.size());
}

int SaleHistoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SaleHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _bills.size() || index.column() >= ColumnCount)
        return {};
    const SaleInvoice &b = _bills.at(index.row());
    const bool cancelled = b.isCancelled();
    // A cancelled bill never shows a due: 250 on one gives "-", as does 0.004 on a live bill,
    // which lies below the 0.005 limit.
    const bool due = SaleHistoryFormat::showsDue(b.dueAmount, cancelled);

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case InvoiceColumn:
            return b.invoiceNo;
        case CustomerColumn:
            return CleanText::shown(b.customerName);
        case ItemsColumn:
            return QString::number(b.itemCount);
        case TotalColumn:
            return SaleHistoryFormat::wholeRupees(b.grandTotal);
        case DueColumn:
            return due ? SaleHistoryFormat::wholeRupees(b.dueAmount) : QStringLiteral("-");
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        // The actions cell has no display text, and a cancelled bill is marked for the eye by font
        // and colour alone, so both are put into words here.
        if (index.column() == ActionsColumn)
            return isBusy(b.invoiceId) ? QStringLiteral("Preparing invoice") : QStringLiteral("Download PDF, Print");
        if (index.column() == InvoiceColumn)
            return QString(b.invoiceNo + (cancelled ? QStringLiteral(" (cancelled)") : QString()));
        return data(index, Qt::DisplayRole);
    // Takes the stored method in capitals, not its label: "2024-03-05" with "cash" gives
    // "05/03/2024 • CASH".
    case DetailLineRole:
        return QString(SaleHistoryFormat::billDate(b.saleDate) + QStringLiteral(" \u2022 ") + b.paymentMethod.toUpper());
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ItemsColumn:
        case TotalColumn:
        case DueColumn:
        case ActionsColumn:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::FontRole:
        if (index.column() == InvoiceColumn || (index.column() == DueColumn && due)) {
            QFont f;
            f.setBold(true);
            f.setStrikeOut(index.column() == InvoiceColumn && cancelled);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == InvoiceColumn && cancelled)
            return AppTheme::current().inactiveText;
        if (index.column() == DueColumn)
            return due ? AppTheme::current().warning : AppTheme::current().inactiveText;
        return {};
    case CancelledRole:
        return cancelled;
    case BusyRole:
        return isBusy(b.invoiceId);
    case InvoiceIdRole:
        return b.invoiceId;
    default:
        return {};
    }
}

QVariant SaleHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case InvoiceColumn:
            return QStringLiteral("Invoice");
        case CustomerColumn:
            return QStringLiteral("Customer");
        case ItemsColumn:
            return QStringLiteral("Items");
        case TotalColumn:
            return QStringLiteral("Total");
        case DueColumn:
            return QStringLiteral("Due");
        default:
            return QString();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        const bool right = section == ItemsColumn || section == TotalColumn || section == DueColumn;
        return QVariant::fromValue((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

void SaleHistoryModel::setBills(const QList<SaleInvoice> &bills)
{
    // _busy is left alone: an action started before a reload still shows as running, and its
    // removeBusy() still finds its mark.
    beginResetModel();
    _bills = bills;
    endResetModel();
}

void SaleHistoryModel::appendBills(const QList<SaleInvoice> &bills)
{
    // An empty list would give beginInsertRows() a last row before its first. With 50 bills held
    // and 20 added, the new rows are 50 to 69.
    if (bills.isEmpty())
        return;
    const int first = static_cast<int>(_bills.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(bills.size()) - 1);
    _bills.append(bills);
    endInsertRows();
}

void SaleHistoryModel::addBusy(int invoiceId)
{
    ++_busy[invoiceId];
    _busyChanged(invoiceId);
}

void SaleHistoryModel::removeBusy(int invoiceId)
{
    auto it = _busy.find(invoiceId);
    if (it == _busy.end())
        return;
    // The entry goes with its last mark, because anyBusy() only asks whether there are entries.
    // Two actions count 2, then 1 and still busy, then no entry.
    if (--it.value() <= 0)
        _busy.erase(it);
    _busyChanged(invoiceId);
}

void SaleHistoryModel::_busyChanged(int invoiceId)
{
    // Does not stop at the first hit, so a bill listed twice is updated in both rows; an id that
    // is not listed emits nothing.
    for (int row = 0; row < _bills.size(); ++row) {
        if (_bills.at(row).invoiceId == invoiceId) {
            const QModelIndex cell = index(row, ActionsColumn);
            emit dataChanged(cell, cell, {BusyRole, Qt::AccessibleTextRole});
        }
    }
}
