#pragma once

#include "distributor_model.h"
#include "latest_load.h"
#include "statement_dialog_parts.h"

#include <QDialog>
#include <QJsonObject>

class QLabel;
class StatementList;

/// A distributor's account, read-only: the totals of purchases, payments,
/// returns and the due, and the lines behind them. It loads once when it opens.
class DistributorLedgerDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DistributorLedgerDialog)

public:
    explicit DistributorLedgerDialog(const DistributorModel &distributor, QWidget *parent = nullptr);
    ~DistributorLedgerDialog() override;

    bool isLoading() const { return _read.isLoading(); }
    StatementList *list() const { return _list; }

private:
    void _fill(const QJsonObject &ledger);

    LatestLoad<QJsonObject> _read;
    StatementDialogParts::Frame _frame;
    QLabel *_totals[4] = {};
    StatementList *_list = nullptr;
};
