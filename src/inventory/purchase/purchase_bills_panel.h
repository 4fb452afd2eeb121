#pragma once

#include "inventory_service.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

class LoadStateView;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QToolButton;

/// The stored purchase bills: a search by invoice number or distributor,
/// one entry per bill, and the bill with its lines, from which it goes to
/// the editor as a duplicate or for editing.
class PurchaseBillsPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseBillsPanel)

public:
    explicit PurchaseBillsPanel(QWidget *parent = nullptr);
    ~PurchaseBillsPanel() override;

    bool isLoading() const { return _loading; }
    QList<QJsonObject> bills() const { return _bills; }
    /// Loads with the search field's text now.
    void reload();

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
    QList<QJsonObject> _bills;
    bool _loading = true;
    QString _error;
    /// Raised for every load; an answer of an older load is dropped.
    int _generation = 0;

    QLabel *_count = nullptr;
    QToolButton *_refresh = nullptr;
    QLineEdit *_search = nullptr;
    LoadStateView *_body = nullptr;
    QListWidget *_list = nullptr;
};
