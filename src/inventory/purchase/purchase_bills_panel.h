#pragma once

#include "card_list_panel.h"
#include "inventory_service.h"
#include "latest_load.h"

#include <QJsonObject>
#include <QList>

class QLineEdit;
class QTimer;

/// The stored purchase bills: a search by invoice number or distributor,
/// one entry per bill, and the bill with its lines, from which it goes to
/// the editor as a duplicate or for editing.
class PurchaseBillsPanel final : public CardListPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseBillsPanel)

public:
    explicit PurchaseBillsPanel(QWidget *parent = nullptr);
    ~PurchaseBillsPanel() override;

    bool isLoading() const { return _read.isLoading(); }
    QList<QJsonObject> bills() const { return _read.value(); }
    /// Loads with the search field's text now.
    void reload() override;

signals:
    /// A bill handed to the editor: the purchase date untrimmed and uncut;
    /// the invoice number empty for a duplicate.
    void editBill(const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate,
        const QList<QJsonObject> &items, bool editing);

private:
    void _load(const QString &search);
    void _show();
    void _openBill(int index);

    InventoryService _inventory;
    QTimer *_debounce = nullptr;
    LatestLoad<QList<QJsonObject>> _read;
    QLineEdit *_search = nullptr;
};
