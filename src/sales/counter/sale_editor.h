#pragma once

#include "sale_math.h"
#include "sale_row.h"
#include "sale_snapshot.h"
#include "sales_service.h"

#include "future.h"
#include "held_scans.h"
#include "inventory_service.h"
#include "phone_scan_receiver.h"
#include "row_card_list.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CustomerPicker;
class EntryFormPage;
class QButtonGroup;
class QLabel;
class QPushButton;
class SaleRowEditor;
class SaleTotalsFooter;
class SaveConfirmation;
class WriteSender;

/// The "New Sale" form: the customer line, the payment method, the rows of
/// medicines from stock, the discount and the amount paid, with the totals
/// kept current as the clerk types. One sale at a time; nothing of an
/// unsaved sale is kept beyond the form.
class SaleEditor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleEditor)

public:
    explicit SaleEditor(QWidget *parent = nullptr);
    ~SaleEditor() override;

    /// Checks, confirms, saves, resets and prints; ignored while a save or
    /// its confirmation is under way.
    void save();
    /// Appends a blank row and puts the focus in its medicine field.
    void addRow();
    /// The focus into the first empty medicine field (the last row's when
    /// every row holds a medicine), when the editor is on screen.
    void focusMedicine();
    /// Where the form's tab order begins: the customer field.
    QWidget *firstField() const;
    int validCount() const;
    bool hasOverQty() const;
    double totalAmount() const { return totals().total; }
    SaleTotals totals() const;
    bool isSaving() const { return _saving; }
    /// True from the checks' success until the sale is saved or dropped.
    bool isBusy() const;
    int rowCount() const { return _rows.size(); }
    const SaleRow &rowAt(int i) const { return *_rows.rowAt(i); }
    int activeRowIndex() const;
    SaleRowEditor *rowEditorAt(int i) const { return _rows.cardAt(i); }
    QString paymentMethod() const { return _paymentMethod; }
    QString invoiceNo() const { return _invoiceNo; }

    /// A scan from the paired phone. While a sale is being confirmed or saved
    /// scans wait and are applied after it, so none is billed unconfirmed
    /// and none is lost to the reset.
    void onPhoneScan(const QString &code, int qty);

signals:
    /// Rows, a row's content, the discount, the customer or the saving state changed.
    void changed();
    /// A sale was saved and the form reset (before its invoice prints).
    void saved();
    /// A save got no clear answer: the sale may be stored, the form is kept.
    void mayHaveBeenSaved();

private:
    using RowPtr = std::shared_ptr<SaleRow>;

    void _build();
    void _start();
    SaleRowEditor *_appendRow(const RowPtr &row);
    void _removeRow(const RowPtr &row);
    void _clear();
    void _resetForm();
    void _recalc();
    void _updateTabOrder();
    void _setActive(const RowPtr &row);
    Future<Done> _lookupRowBarcode(const RowPtr &row);
    void _fillScanned(const RowPtr &row, const StockBatch &stock);
    void _applyPhoneScan(const QString &code, int qty);
    void _loadInvoiceNo();
    void _loadCustomers();
    void _setPaymentMethod(const QString &method);
    void _startSave(const SaleSnapshot &sale);
    void _saved(const QJsonObject &answer);
    void _printSaved(int invoiceId);
    void _endSave();
    void _setLocked(bool locked);

    SalesService _salesService;
    InventoryService _inventoryService;
    RowCardList<RowPtr, SaleRowEditor> _rows;
    std::weak_ptr<SaleRow> _activeRow;
    QString _paymentMethod = QStringLiteral("cash");
    QString _invoiceNo;
    bool _saving = false;
    HeldScans _scans;
    PhoneScanReceiver _link;
    WriteSender *_sender = nullptr;
    SaveConfirmation *_confirmation = nullptr;
    QPointer<QWidget> _focusBeforeLock;

    EntryFormPage *_page = nullptr;
    QLabel *_invoicePill = nullptr;
    CustomerPicker *_customer = nullptr;
    QButtonGroup *_payment = nullptr;
    QPushButton *_clearButton = nullptr;
    SaleTotalsFooter *_footer = nullptr;
};
