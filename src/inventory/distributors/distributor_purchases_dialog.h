#pragma once

#include "distributor_model.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>

class QLabel;
class QStackedWidget;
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

    bool isLoading() const { return _loading; }
    StatementList *list() const { return _list; }

private:
    void _load();
    void _show();

    DistributorModel _distributor;
    QList<QJsonObject> _bills;
    bool _loading = true;
    QString _error;
    int _generation = 0;

    QStackedWidget *_body = nullptr;
    QLabel *_errorText = nullptr;
    QLabel *_count = nullptr;
    QLabel *_sum = nullptr;
    StatementList *_list = nullptr;
};
