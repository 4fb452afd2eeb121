#pragma once

#include "distributor_model.h"
#include "latest_load.h"
#include "statement_dialog_parts.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>

class QLabel;
class StatementList;

/// A distributor's purchase bills with their lines, read-only. It loads
/// once when it opens; a failed load shows its text and the way on is Close.
class DistributorPurchasesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DistributorPurchasesDialog)

public:
    explicit DistributorPurchasesDialog(const DistributorModel &distributor, QWidget *parent = nullptr);
    ~DistributorPurchasesDialog() override;

    bool isLoading() const { return _read.isLoading(); }
    StatementList *list() const { return _list; }

private:
    void _fill(const QList<QJsonObject> &bills);

    LatestLoad<QList<QJsonObject>> _read;
    StatementDialogParts::Frame _frame;
    QLabel *_count = nullptr;
    QLabel *_sum = nullptr;
    StatementList *_list = nullptr;
};
