#pragma once

#include "sale_snapshot.h"

#include <QDialog>

/// "Confirm Sale": the figures of the sale about to be saved. "Save Sale"
/// accepts; "Cancel" and every other way of closing reject.
class SaleConfirmDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleConfirmDialog)

public:
    SaleConfirmDialog(const SaleSnapshot &sale, QWidget *parent = nullptr);
    ~SaleConfirmDialog() override;
};
