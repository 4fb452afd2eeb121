#pragma once

#include "sale_invoice.h"
#include "sale_invoice_item.h"

#include <QDialog>
#include <QList>

class QPushButton;

/// One saved bill: its lines and amounts, "Print", and "Cancel bill" when the
/// bill may still be cancelled. The dialog itself changes nothing: "Cancel
/// bill" only asks (`cancelRequested`); whoever opened it confirms, sends the
/// cancellation and closes the dialog with `Accepted` once it succeeded.
/// "Close" and Escape close it with `Rejected`.
class BillDetailDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillDetailDialog)

public:
    BillDetailDialog(const SaleInvoice &invoice, const QList<SaleInvoiceItem> &items, bool cancellable,
                     QWidget *parent = nullptr);
    ~BillDetailDialog() override;

    const SaleInvoice &invoice() const { return _invoice; }
    const QList<SaleInvoiceItem> &items() const { return _items; }

    /// While a cancellation is being sent "Cancel bill" is disabled, so the
    /// same bill is never cancelled (and its stock restored) twice.
    void setCancelling(bool cancelling);
    bool isCancelling() const { return _cancelling; }

signals:
    void cancelRequested();

private:
    QWidget *_buildContent();

    SaleInvoice _invoice;
    QList<SaleInvoiceItem> _items;
    QPushButton *_cancelButton = nullptr;
    bool _cancelling = false;
};
