#pragma once

#include "purchase_summary.h"

#include <QDialog>

/// The confirmation of a purchase bill: its figures, what is left out, and
/// Cancel or the confirming button. Only that button saves.
class PurchaseSummaryDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseSummaryDialog)

public:
    explicit PurchaseSummaryDialog(const PurchaseSummary &summary, QWidget *parent = nullptr);
    ~PurchaseSummaryDialog() override;
};
