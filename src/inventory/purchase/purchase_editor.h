#pragma once

#include "received_label.h"

#include "distributor_model.h"
#include "future.h"
#include "held_scans.h"
#include "phone_scan_receiver.h"
#include "purchase_draft.h"
#include "row_card_list.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class EntryFormPage;
class MedicineRowEditor;
class PurchaseHeader;
class PurchaseRow;
class PurchaseRowLookup;
class SaveConfirmation;
class WriteSender;
struct PurchaseSaveRequest;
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
    /// Appends a blank line and, when shown, puts the focus in its name.
    void addRow();
    void clearForm();

    bool isEditing() const { return !_origPurchaseIds.isEmpty(); }
    bool isSaving() const { return _saving; }
    /// From the moment a save is asked for (its summary included) to its end.
    bool isBusy() const;
    /// The rule of the save button and of F9.
    bool canSave() const { return !isBusy() && validCount() >= 1; }
    int validCount() const;
    bool isEmptyForm() const;
    double subtotalAmount() const;
    double totalAmount() const;
    int totalQty() const;

    int rowCount() const { return _rows.size(); }
    PurchaseRow *rowAt(int i) const { return _rows.rowAt(i); }
    MedicineRowEditor *rowEditorAt(int i) const { return _rows.cardAt(i); }
    int activeRowIndex() const;
    const std::optional<DistributorModel> &distributor() const;
    QList<DistributorModel> distributors() const;
    QDate invoiceDate() const;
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
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _build();
    void _start();
    MedicineRowEditor *_appendRow(PurchaseRow *row);
    void _removeRow(PurchaseRow *row);
    void _replaceRows(int blankIfNone);
    void _resetForm();
    void _recalc();
    QList<const PurchaseRow *> _validRows() const;
    void _applyPhoneScan(const QString &code, int qty);
    void _applyDraft(const PurchaseDraft &draft);
    PurchaseSaveRequest _request(const QList<const PurchaseRow *> &valid) const;
    void _send(const PurchaseSaveRequest &request);
    void _finishSave(const PurchaseSaveRequest &request, const QJsonObject &answer);
    void _endSave();
    void _setLocked(bool locked);

    RowCardList<PurchaseRow *, MedicineRowEditor> _rows;
    QPointer<PurchaseRow> _activeRow;
    QList<int> _origPurchaseIds;
    std::optional<QString> _origInvoiceNo;
    std::optional<QString> _origMerchantName;
    /// Rows loaded from the stored bill under edit, with their purchase ids.
    QHash<const PurchaseRow *, int> _storedIds;
    /// While the bill is sent, as the sender says.
    bool _saving = false;
    WriteSender *_sender = nullptr;
    SaveConfirmation *_confirmation = nullptr;
    PurchaseRowLookup *_lookup = nullptr;
    HeldScans _scans;
    PhoneScanReceiver _link;

    EntryFormPage *_page = nullptr;
    PurchaseHeader *_header = nullptr;
};
