#pragma once

#include "sale_invoice.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

/// The bills of the bill history, in the backend's order, one row each.
///
/// Columns: Invoice, Customer, Items, Total, Due and the actions column.
/// The invoice cell's display text is the number; `DetailLineRole` holds the
/// line under it ("05/03/2024 • CASH"). A bill can be busy (its PDF or print
/// being prepared) several times over at once; each action adds and later
/// removes its own mark, so one finishing never clears another's.
class SaleHistoryModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleHistoryModel)

public:
    enum Column { InvoiceColumn, CustomerColumn, ItemsColumn, TotalColumn, DueColumn, ActionsColumn, ColumnCount };
    enum Role {
        DetailLineRole = Qt::UserRole + 1,
        CancelledRole,
        BusyRole,
        InvoiceIdRole,
    };

    explicit SaleHistoryModel(QObject *parent = nullptr);
    ~SaleHistoryModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setBills(const QList<SaleInvoice> &bills);
    void appendBills(const QList<SaleInvoice> &bills);
    const QList<SaleInvoice> &bills() const { return _bills; }
    const SaleInvoice &bill(int row) const { return _bills.at(row); }

    void addBusy(int invoiceId);
    void removeBusy(int invoiceId);
    bool isBusy(int invoiceId) const { return _busy.value(invoiceId) > 0; }
    bool anyBusy() const { return !_busy.isEmpty(); }

private:
    void _busyChanged(int invoiceId);

    QList<SaleInvoice> _bills;
    /// Invoice id -> number of actions running for it.
    QHash<int, int> _busy;
};
