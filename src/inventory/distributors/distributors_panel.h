#pragma once

#include "distributor_model.h"
#include "distributor_service.h"

#include <QList>
#include <QWidget>

class LoadStateView;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

/// The Masters tab: the distributors with what each is owed and the total
/// the pharmacy owes, a local search, and per distributor its purchase
/// bills, ledger, a payment, edit and delete. A clerk works it by keys too:
/// Enter opens the bills, L the ledger, P a payment, E the edit, Delete the
/// delete, and the menu key (or Shift+F10) the menu of all five.
class DistributorsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DistributorsPanel)

public:
    enum class Action { purchaseBills, ledger, recordPayment, edit, remove };

    explicit DistributorsPanel(QWidget *parent = nullptr);
    ~DistributorsPanel() override;

    bool isLoading() const { return _loading; }
    /// The loaded list, in the order received.
    const QList<DistributorModel> &distributors() const { return _distributors; }
    /// The cards shown, in their order.
    const QList<DistributorModel> &shown() const { return _shown; }
    /// Loads the list anew.
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _load();
    void _show();
    void _openMenu(int row, const QPoint &globalPos);
    void _run(Action action, const DistributorModel &distributor);
    void _delete(const DistributorModel &distributor);

    DistributorService _service;
    QList<DistributorModel> _distributors;
    QList<DistributorModel> _shown;
    bool _loading = true;
    QString _error;
    /// Raised for every load; an answer of an older load is dropped.
    int _generation = 0;

    QLabel *_total = nullptr;
    QToolButton *_refresh = nullptr;
    QPushButton *_add = nullptr;
    QLineEdit *_search = nullptr;
    LoadStateView *_body = nullptr;
    QListWidget *_list = nullptr;
};
