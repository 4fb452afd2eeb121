#pragma once

#include "card_list_panel.h"
#include "distributor_model.h"
#include "distributor_service.h"
#include "latest_load.h"

#include <QList>

class QLineEdit;
class QListWidget;

/// The Masters tab: the distributors with what each is owed and the total
/// the pharmacy owes, a local search, and per distributor its purchase
/// bills, ledger, a payment, edit and delete. A clerk works it by keys too:
/// Enter opens the bills, L the ledger, P a payment, E the edit, Delete the
/// delete, and the menu key (or Shift+F10) the menu of all five.
class DistributorsPanel final : public CardListPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DistributorsPanel)

public:
    enum class Action { purchaseBills, ledger, recordPayment, edit, remove };

    explicit DistributorsPanel(QWidget *parent = nullptr);
    ~DistributorsPanel() override;

    bool isLoading() const { return _read.isLoading(); }
    /// The loaded list, in the order received.
    const QList<DistributorModel> &distributors() const { return _read.value(); }
    /// The cards shown, in their order.
    const QList<DistributorModel> &shown() const { return _shown; }
    void reload() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _show();
    void _openMenu(int row, const QPoint &globalPos);
    void _run(Action action, const DistributorModel &distributor);
    void _delete(const DistributorModel &distributor);

    DistributorService _service;
    LatestLoad<QList<DistributorModel>> _read;
    QList<DistributorModel> _shown;

    QLineEdit *_search = nullptr;
    QListWidget *_list = nullptr;
    bool _shownBefore = false;
};
