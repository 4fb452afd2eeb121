#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class BusySpinner;
class InventorySection;
class PurchaseBillsPanel;
class PurchaseEditor;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

/// Receiving goods: the purchase editor ("New") and the stored bills
/// ("Bills") under one toolbar. Both are built at once and kept while the
/// clerk switches between them; the bills list is made anew after a save.
class ReceiveView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiveView)

public:
    explicit ReceiveView(QWidget *parent = nullptr);
    ~ReceiveView() override;

    PurchaseEditor *editor() const { return _editor; }
    PurchaseBillsPanel *billsPanel() const { return _bills; }
    /// 0 the editor, 1 the bills.
    int view() const { return _view; }
    void setView(int view);
    /// Moves the toolbar and the totals into the section's header and lets
    /// the section ask before entries are replaced and reload after a save.
    void attachTo(InventorySection &section);

signals:
    /// A bill was stored: the host shows the stock with the received batches.
    void saved();

private:
    void _makeBills();
    void _refreshBar();
    void _newBlankBill();
    void _onEditBill(const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate,
        const QList<QJsonObject> &items, bool editing);

    int _view = 0;
    QPointer<InventorySection> _section;
    PurchaseEditor *_editor = nullptr;
    PurchaseBillsPanel *_bills = nullptr;
    QStackedWidget *_stack = nullptr;
    QWidget *_bar = nullptr;
    QWidget *_totalsBox = nullptr;
    QToolButton *_newView = nullptr;
    QToolButton *_billsView = nullptr;
    QPushButton *_newGrn = nullptr;
    QList<QWidget *> _editorTools;
    QPushButton *_connect = nullptr;
    QPushButton *_addRow = nullptr;
    QPushButton *_saveDraft = nullptr;
    QPushButton *_loadDraft = nullptr;
    QToolButton *_clear = nullptr;
    QPushButton *_save = nullptr;
    BusySpinner *_spinner = nullptr;
    QLabel *_totals = nullptr;
};
