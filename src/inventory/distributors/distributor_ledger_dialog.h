#pragma once

#include "distributor_model.h"

#include <QDialog>
#include <QJsonObject>

class QLabel;
class QStackedWidget;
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

    bool isLoading() const { return _loading; }
    StatementList *list() const { return _list; }

private:
    void _load();
    void _show();

    DistributorModel _distributor;
    QJsonObject _ledger;
    bool _loading = true;
    QString _error;
    int _generation = 0;

    QStackedWidget *_body = nullptr;
    QLabel *_errorText = nullptr;
    QLabel *_totals[4] = {};
    StatementList *_list = nullptr;
};
