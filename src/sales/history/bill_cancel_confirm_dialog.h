#pragma once

#include <QDialog>

/// "Cancel bill?": "<number> will be cancelled and stock restored." with
/// "Keep" (rejects) and the red "Cancel bill" (accepts). Escape and closing
/// the window keep the bill.
class BillCancelConfirmDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillCancelConfirmDialog)

public:
    explicit BillCancelConfirmDialog(const QString &invoiceNo, QWidget *parent = nullptr);
    ~BillCancelConfirmDialog() override;
};
