#pragma once

#include "received_label.h"

#include "distributor_model.h"
#include "future.h"
#include "inventory_service.h"
#include "purchase_draft.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class MedicineRowEditor;
class PurchaseRow;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class WriteSender;
struct PurchaseSummary;

/// One goods-received bill from a distributor's paper invoice: the header
/// (distributor, invoice number and date, bill discount) and one card per
/// line. It saves a new bill or replaces a stored one, keeps drafts on this
/// computer, and fills lines from barcodes, phone scans and the stock history.
///
/// Rows are known by identity, never by position: an answer that arrives
/// after rows were removed lands on its own row, or nowhere.
class PurchaseEditor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PurchaseEditor)

public:
    explicit PurchaseEditor(QWidget *parent = nullptr);
    ~PurchaseEditor() override;

    /// Checks, confirms, saves, resets and offers stickers. Ignored while a
    /// save or its confirmation runs.
    void save();
    void saveAsDraft();
    void showManageDraftsDialog();
    /// Asks first when the form holds entries.
    void loadDraft(const PurchaseDraft &draft);
    void deleteDraft(int id);
    /// Loads a stored bill. Editing is refused (false, with a message) when
    /// the bill has no invoice number or a line without a purchase id, so
    /// an update can never turn into storing the bill again.
    bool prefillFromBill(const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate,
        const QList<QJsonObject> &items, bool editing);
    void addRow();
    void clearForm();

    bool isEditing() const { return !_origPurchaseIds.isEmpty(); }
    bool isSaving() const { return _saving; }
    /// From the moment a save is asked for (its summary included) to its end.
    bool isBusy() const { return _saving || _confirming; }
    /// The rule of the save button and of F9.
    bool canSave() const { return !isBusy() && validCount() >= 1; }
    int validCount() const;
    bool isEmptyForm() const;
    double subtotalAmount() const;
    double totalAmount() const;
    int totalQty() const;

    int rowCount() const { return static_cast<int>(_rows.size()); }
    PurchaseRow *rowAt(int i) const { return _rows.at(static_cast<size_t>(i)); }
    MedicineRowEditor *rowEditorAt(int i) const { return _cards.at(static_cast<size_t>(i)); }
    int activeRowIndex() const;
    const std::optional<DistributorModel> &distributor() const { return _distributor; }
    QList<DistributorModel> distributors() const { return _distributors; }
    QDate invoiceDate() const { return _invoiceDate; }
    QString invoiceNo() const;
    QList<int> originalPurchaseIds() const { return _origPurchaseIds; }

    /// A scan from the paired phone: fills the active row when its barcode is
    /// empty, else adds a row. Scans during a save wait for its end.
    void onPhoneScan(const QString &code, int qty);

    /// The sticker dialog offered after a save; set once at start-up.
    static void setStickerDialogHook(StickerDialogHook hook);

signals:
    /// Anything the host's header shows changed (counts, totals, edit mode, saving).
    void changed();
    /// A bill was stored and the form reset.
    void saved();
    /// A save got no clear answer: the bill may be stored, the form is kept.
    void mayHaveBeenSaved();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Enter in a header field moves to the next one, the last to the first medicine.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SaveRequest;

    void _build();
    MedicineRowEditor *_appendRow(PurchaseRow *row);
    void _removeRow(PurchaseRow *row);
    void _replaceRows(int blankIfNone);
    void _resetForm();
    void _recalc();
    void _renumber();
    bool _holds(const PurchaseRow *row) const;
    MedicineRowEditor *_cardOf(const PurchaseRow *row) const;
    QList<const PurchaseRow *> _rowPointers() const;
    QList<const PurchaseRow *> _validRows() const;
    double _billDiscount() const;
    Future<Done> _lookupRowBarcode(PurchaseRow *row);
    void _applyPhoneScan(const QString &code, int qty);
    void _flushQueuedScans();
    void _loadDistributors();
    void _newDistributor();
    void _showDistributor();
    /// Picks the listed distributor of that name, or keeps the name as an
    /// unlisted choice: a name is never swapped for another or dropped.
    void _chooseDistributor(const QString &name, Qt::CaseSensitivity cs);
    void _applyDraft(const PurchaseDraft &draft);
    void _confirm(const PurchaseSummary &summary, const SaveRequest &request);
    void _send(const SaveRequest &request);
    void _finishSave(const SaveRequest &request, const QJsonObject &answer);
    void _endSave();
    void _setLocked(bool locked);

    InventoryService _inventory;
    std::vector<PurchaseRow *> _rows;
    std::vector<MedicineRowEditor *> _cards;
    QPointer<PurchaseRow> _activeRow;
    std::optional<DistributorModel> _distributor;
    QList<DistributorModel> _distributors;
    QDate _invoiceDate;
    QList<int> _origPurchaseIds;
    std::optional<QString> _origInvoiceNo;
    std::optional<QString> _origMerchantName;
    /// Rows loaded from the stored bill under edit, with their purchase ids.
    QHash<const PurchaseRow *, int> _storedIds;
    /// While the bill is sent, as the sender says.
    bool _saving = false;
    bool _confirming = false;
    WriteSender *_sender = nullptr;
    bool _started = false;
    bool _showingDistributor = false;
    QList<std::pair<QString, int>> _queuedScans;

    QWidget *_content = nullptr;
    QComboBox *_distributorChoice = nullptr;
    QLineEdit *_invoiceNoField = nullptr;
    QDateEdit *_dateField = nullptr;
    QLineEdit *_billDiscField = nullptr;
    QLabel *_heading = nullptr;
    QVBoxLayout *_rowsLayout = nullptr;
};
