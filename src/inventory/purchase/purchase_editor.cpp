/*
 * Runs the purchase entry form: a header, a list of rows with one editor card each, the active
 * row, and the identity of a stored bill being edited. Typing, phone scans, drafts and stored
 * bills change that state and then refresh the counts through _recalc. A save checks the rows,
 * freezes them into a request, has it confirmed and sends it, ending in _finishSave or _endSave.
 * While that runs the form is locked, isBusy() refuses changes to the rows and a second save, and
 * scans are held back in _scans.
 */
#include "purchase_editor.h"
#include "section_focus.h"

#include "manage_drafts_dialog.h"
#include "medicine_row_editor.h"
#include "purchase_fill.h"
#include "purchase_header.h"
#include "purchase_row_lookup.h"
#include "purchase_save_request.h"
#include "purchase_summary.h"
#include "purchase_summary_dialog.h"

#include "app_theme.h"
#include "confirm_question.h"
#include "draft_service.h"
#include "entry_form_page.h"
#include "entry_form_send.h"
#include "first_show.h"
#include "material_icons.h"
#include "purchase_row.h"
#include "save_confirmation.h"
#include "toast.h"
#include "write_sender.h"

#include <QKeyEvent>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// One hook shared by all editors. As a static inside the function it is created at first use, so
// it can be set before any editor exists.
StickerDialogHook &stickerHook()
{
    static StickerDialogHook hook;
    return hook;
}

} // namespace

// Replaces the hook set before. With an empty hook, _finishSave leaves out the sticker step.
void PurchaseEditor::setStickerDialogHook(StickerDialogHook hook)
{
    stickerHook() = std::move(hook);
}

PurchaseEditor::PurchaseEditor(QWidget *parent)
    : QWidget(parent)
    , _scans([this](const QString &code, int qty) { _applyPhoneScan(code, qty); })
    , _link(PhoneScanReceiver::Target::Purchase, this)
{
    setObjectName(QStringLiteral("purchaseEditor"));
    _sender = new WriteSender(this,
        { QStringLiteral("the bill"), QStringLiteral("stored"), QStringLiteral("Purchase Bills"),
            QStringLiteral("saving"), QStringLiteral("Save failed") });
    // _saving follows the sender, so isBusy() and every listener to changed() see the start and
    // the end of sending at once.
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        emit changed();
    });
    _confirmation = new SaveConfirmation(_sender, this);
    // A row can be removed while its barcode answer is on the way, so the look-up is given a way
    // to ask whether the form still holds it.
    _lookup = new PurchaseRowLookup(
        this, [this](const PurchaseRow *row) { return _rows.holds(row); },
        [this] {
            _recalc();
            // The section's header shows the new amount like after any other change.
            emit changed();
        });
    // The page must exist before the first row: _appendRow puts the card into it and _recalc
    // writes the counts there.
    _build();
    _appendRow(new PurchaseRow(this));
    _recalc();
    // Listening for scans and loading the distributors wait for the first show, so an editor that
    // is never opened does neither.
    new FirstShow(this, [this] { _start(); });
}

PurchaseEditor::~PurchaseEditor() = default;

void PurchaseEditor::_build()
{
    _page = new EntryFormPage(this, QStringLiteral("purchaseEditorScroll"), QStringLiteral("purchaseHeaderCard"),
        MaterialIcons::Glyph::receiptLong, AppTheme::current().primary, QStringLiteral("Purchase Invoice"),
        QStringLiteral("Tip: Enter moves to the next field • F9 saves"));
    _header = new PurchaseHeader(_page->card());
    _page->cardLayout()->addWidget(_header);
    connect(_header, &PurchaseHeader::changed, this, [this] {
        _recalc();
        emit changed();
    });
    // Enter at the end of the header carries on in the first line, as Enter at the end of a card
    // goes to the next one.
    connect(_header, &PurchaseHeader::finished, this, [this] {
        if (!_rows.empty())
            _rows.cardAt(0)->focusName();
    });
}

void PurchaseEditor::_start()
{
    // A save moves to Stock Control; the scans of the next bill still come here.
    _link.listen([this](const QString &code, int qty) { onPhoneScan(code, qty); });
    _header->loadDistributors();
}

void PurchaseEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F9) {
        QWidget::keyPressEvent(event);
        return;
    }
    // F9 is taken even when no save can start, so it does not travel on to a parent widget that
    // might act on it.
    event->accept();
    // One save per press: a held key's repeats never count, and nothing
    // starts again once a save (its summary included) is under way.
    if (event->isAutoRepeat() || !canSave())
        return;
    save();
}

// ---- rows ------------------------------------------------------------------

QList<const PurchaseRow *> PurchaseEditor::_validRows() const
{
    // The rows keep their order on screen, and the items and the snapshot of a request are both
    // built in this order.
    QList<const PurchaseRow *> out;
    for (const PurchaseRow *r : _rows.rows()) {
        if (r->isValid())
            out.append(r);
    }
    return out;
}

int PurchaseEditor::validCount() const
{
    return static_cast<int>(
        std::count_if(_rows.rows().begin(), _rows.rows().end(), [](const PurchaseRow *r) { return r->isValid(); }));
}

// Rows that are not yet valid count for nothing here, just as save() leaves them out, so the
// running amount matches what would be sent.
double PurchaseEditor::subtotalAmount() const
{
    double sum = 0;
    for (const PurchaseRow *r : _rows.rows()) {
        if (r->isValid())
            sum += r->amount();
    }
    return sum;
}

// A subtotal of 1000 with 10 % off gives 900; 120 % is taken as 100 % and gives 0. A discount of
// zero or less leaves the subtotal as it is.
double PurchaseEditor::totalAmount() const
{
    const double d = _header->billDiscount();
    const double sub = subtotalAmount();
    // Above 100 % is refused at the save; the running total never goes below nothing meanwhile.
    return d > 0 ? sub * (1 - std::min(d, 100.0) / 100) : sub;
}

int PurchaseEditor::totalQty() const
{
    int sum = 0;
    for (const PurchaseRow *r : _rows.rows()) {
        if (r->isValid())
            sum += r->quantity();
    }
    return sum;
}

// Two phases make up one save: the confirmation with its summary, and the sending. Testing _saving
// alone would let the rows change while the summary is still open.
bool PurchaseEditor::isBusy() const
{
    return _saving || _confirmation->isConfirming();
}

const std::optional<DistributorModel> &PurchaseEditor::distributor() const
{
    return _header->distributor();
}

QList<DistributorModel> PurchaseEditor::distributors() const
{
    return _header->distributors();
}

QDate PurchaseEditor::invoiceDate() const
{
    return _header->invoiceDate();
}

QString PurchaseEditor::invoiceNo() const
{
    return _header->invoiceNo();
}

// Decides whether a draft may replace the form without a question. Only the fields tested here
// count as entries; the invoice date and the quantities do not.
bool PurchaseEditor::isEmptyForm() const
{
    if (!_header->distributorName().trimmed().isEmpty())
        return false;
    if (!_header->invoiceNo().trimmed().isEmpty() || _header->billDiscount() != 0)
        return false;
    return std::all_of(_rows.rows().begin(), _rows.rows().end(), [](const PurchaseRow *r) {
        return r->nameText().trimmed().isEmpty() && r->batchText().trimmed().isEmpty()
            && r->rateText().trimmed().isEmpty() && r->mrpText().trimmed().isEmpty()
            && r->barcodeText().trimmed().isEmpty() && r->companyText().trimmed().isEmpty();
    });
}

int PurchaseEditor::activeRowIndex() const
{
    return _rows.indexOf(_activeRow.data());
}

void PurchaseEditor::addRow()
{
    if (isBusy())
        return;
    MedicineRowEditor *card = _appendRow(new PurchaseRow(this));
    _recalc();
    // The new line is where typing goes next, by the button as by Enter.
    if (isVisible())
        card->focusName();
}

// Takes over the row, builds its card and adds both to _rows together, so that a row and its card
// share one index. It neither refreshes the counts nor emits changed(); callers do that once after
// their last row, which spares a long bill a refresh per line.
MedicineRowEditor *PurchaseEditor::_appendRow(PurchaseRow *row)
{
    row->setParent(this);
    // The handlers below hold this guarded pointer instead of the bare row: rows are deleted later
    // from the event loop, and a handler that runs after that sees null.
    QPointer<PurchaseRow> guard(row);
    auto *card = new MedicineRowEditor(
        row, [this, guard] { return _lookup->lookup(guard.data()); }, _page->content());
    _rows.append(row, card);
    _page->rowsLayout()->addWidget(card);
    connect(card, &MedicineRowEditor::removeRequested, this, [this, guard] { _removeRow(guard.data()); });
    // The active row decides where the next phone scan goes; it follows the focus and, below, any
    // edit.
    connect(card, &MedicineRowEditor::focused, this, [this, guard] { _activeRow = guard; });
    connect(card, &MedicineRowEditor::changed, this, [this, guard] {
        _activeRow = guard;
        _recalc();
        emit changed();
    });
    connect(card, &MedicineRowEditor::finished, this, [this, guard] {
        // The position is looked up when Enter is pressed, because lines above may have been
        // removed since the card was made.
        const int at = _rows.indexOf(guard.data());
        if (at < 0)
            return;
        // Enter past the last field of the last line starts the next line.
        if (at + 1 < _rows.size())
            _rows.cardAt(at + 1)->focusName();
        else
            addRow();
    });
    return card;
}

void PurchaseEditor::_removeRow(PurchaseRow *row)
{
    if (isBusy() || !_rows.holds(row))
        return;
    // The form keeps at least one line, as the other ways of filling it also see to.
    if (_rows.size() <= 1) {
        showInfo(this, QStringLiteral("At least one row is needed"));
        return;
    }
    // The pair leaves _rows first, so whatever the hiding sets off no longer finds it there.
    MedicineRowEditor *card = _rows.take(row);
    // Hiding a card that holds the focus moves it on; that move is no
    // choice of the clerk and must not pick the active row.
    const QPointer<PurchaseRow> active = _activeRow;
    card->hide();
    _activeRow = active;
    if (_activeRow.data() == row)
        _activeRow.clear();
    // Deleted later, because the request to remove comes from a signal of this very card, which is
    // still running.
    card->deleteLater();
    // The map is keyed by address, so an entry left behind could pass its stored id to a new row
    // at the same place. The id stays in _origPurchaseIds, which is how save() notices that a
    // stored line was removed.
    _storedIds.remove(row);
    row->deleteLater();
    _recalc();
    emit changed();
    showSuccess(this, QStringLiteral("Deleted Successfully"));
}

// Drops all rows and adds as many blank ones as asked. With 0 the form has no row at all for a
// moment, and the caller must add at least one before it returns.
void PurchaseEditor::_replaceRows(int blankIfNone)
{
    for (PurchaseRow *r : _rows.rows())
        r->deleteLater();
    _rows.clear();
    _storedIds.clear();
    _activeRow.clear();
    for (int i = 0; i < blankIfNone; ++i)
        _appendRow(new PurchaseRow(this));
}

// Forgets the stored bill too, so its ids and names cannot slip into the next request. There is no
// busy test here because _finishSave calls this in the middle of a save; clearForm makes the test
// itself. Counts and changed() are left to the caller.
void PurchaseEditor::_resetForm()
{
    _replaceRows(1);
    _activeRow.clear();
    _header->reset();
    _origPurchaseIds.clear();
    _origInvoiceNo.reset();
    _origMerchantName.reset();
}

void PurchaseEditor::clearForm()
{
    if (isBusy())
        return;
    _resetForm();
    _recalc();
    emit changed();
    // A blank bill is typed from its start, not from the Clear that made it.
    SectionFocus::landOn(_header->firstField());
}

void PurchaseEditor::_recalc()
{
    _page->showCounts(validCount(), _rows.size());
}

// Disabling covers the cards and the header only. Keys, scans and fills from drafts or bills come
// in by other ways and are stopped by isBusy().
void PurchaseEditor::_setLocked(bool locked)
{
    for (MedicineRowEditor *c : _rows.cards())
        c->setEnabled(!locked);
    _header->setLocked(locked);
}

// ---- phone scans -------------------------------------------------------------

void PurchaseEditor::onPhoneScan(const QString &code, int qty)
{
    // During a save the scan is kept back and comes out through _scans.release(); otherwise it
    // goes on to _applyPhoneScan, the callback given in the constructor.
    _scans.receive(code, qty, isBusy());
}

void PurchaseEditor::_applyPhoneScan(const QString &code, int qty)
{
    PurchaseRow *target = _activeRow.data();
    // A scan fills the active line only if that line is still in the form and has no barcode yet;
    // any other scan gets a line of its own, so no barcode is overwritten.
    if (_rows.holds(target) && target->barcodeText().trimmed().isEmpty()) {
        target->setBarcodeText(code);
        // A quantity that is empty or "1" counts as not chosen: a scan of 5 turns it into 5, while
        // a typed 12 stays 12.
        const QString q = target->qtyText().trimmed();
        if (q.isEmpty() || q == QLatin1String("1"))
            target->setQtyText(QString::number(qty));
    } else {
        target = new PurchaseRow(this);
        target->setBarcodeText(code);
        target->setQtyText(QString::number(qty));
        _appendRow(target);
        // The new line becomes the active one. As its barcode is now filled, the next scan starts
        // yet another line unless the clerk moves elsewhere.
        _activeRow = target;
    }
    _recalc();
    emit changed();
    // The look-up starts after the row is in _rows, because that is where it asks whether the row
    // still belongs to the form.
    _lookup->lookup(target);
}

// ---- drafts ----------------------------------------------------------------

void PurchaseEditor::saveAsDraft()
{
    if (_rows.empty()) {
        showError(this, QStringLiteral("Nothing to save"));
        return;
    }
    // All rows are passed, not just the valid ones, since a draft is there to keep unfinished
    // work.
    const PurchaseDraft draft
        = PurchaseDraft::fromEditor(_header->distributorName(), _header->invoiceDate().startOfDay(),
            _header->invoiceNo().trimmed(), _rows.rowPointers(), _header->billDiscount());
    DraftService().saveDraft(draft).then(
        this,
        [this](const PurchaseDraft &stored) {
            showSuccess(this, QStringLiteral("Draft saved (ID: %1)").arg(stored.id.value_or(0)));
        },
        [this](const ApiException &e) { showError(this, QStringLiteral("Failed to save draft: ") + e.message); });
}

void PurchaseEditor::showManageDraftsDialog()
{
    DraftService().loadDrafts().then(
        this,
        [this](const QList<PurchaseDraft> &drafts) {
            if (drafts.isEmpty()) {
                showInfo(this, QStringLiteral("No drafts found"));
                return;
            }
            auto *dialog = new ManageDraftsDialog(drafts, this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::WindowModal);
            // Queued, so the editor acts after the dialog's own handler has returned; the
            // questions asked by loadDraft and deleteDraft then do not open inside it.
            connect(dialog, &ManageDraftsDialog::loadRequested, this, &PurchaseEditor::loadDraft, Qt::QueuedConnection);
            connect(
                dialog, &ManageDraftsDialog::deleteRequested, this, &PurchaseEditor::deleteDraft, Qt::QueuedConnection);
            dialog->open();
        },
        [this](const ApiException &e) { showError(this, QStringLiteral("Failed to load drafts: ") + e.message); });
}

void PurchaseEditor::loadDraft(const PurchaseDraft &draft)
{
    if (isBusy())
        return;
    if (isEmptyForm()) {
        _applyDraft(draft);
        return;
    }
    askConfirmation(this, QStringLiteral("Load Draft"), QStringLiteral("Replace the current entries with this draft?"),
        QStringLiteral("Load"))
        .then(this, [this, draft](bool yes) {
            // A save can have started while the question was open, so the busy test is made a
            // second time.
            if (yes && !isBusy())
                _applyDraft(draft);
        });
}

void PurchaseEditor::_applyDraft(const PurchaseDraft &draft)
{
    _replaceRows(0);
    _header->chooseDistributor(draft.distributorName, Qt::CaseInsensitive);
    _header->setInvoiceNo(draft.invoiceNo);
    // A draft without a valid date leaves the date already in the header.
    if (draft.invoiceDate.isValid())
        _header->setInvoiceDate(draft.invoiceDate.date());
    _header->setBillDiscountText(PurchaseSummary::percent(draft.billDiscount));
    for (const PurchaseRowData &data : draft.rows) {
        auto *row = new PurchaseRow(this);
        // The row is filled before it gets its card. No handler is connected yet, so the fill sets
        // off no changed() per line; one is emitted at the end.
        data.applyToRow(*row);
        _appendRow(row);
    }
    if (_rows.empty())
        _appendRow(new PurchaseRow(this));
    // The first line becomes active, so a scan right after loading goes there if it has no
    // barcode.
    _activeRow = _rows.rowAt(0);
    _recalc();
    emit changed();
    showSuccess(this, QStringLiteral("Draft loaded"));
}

void PurchaseEditor::deleteDraft(int id)
{
    askConfirmation(this, QStringLiteral("Delete Draft"), QStringLiteral("Are you sure you want to delete this draft?"),
        QStringLiteral("Delete"))
        .then(this, [this, id](bool yes) {
            if (!yes)
                return;
            DraftService().deleteDraft(id).then(
                this, [this](const Done &) { showSuccess(this, QStringLiteral("Draft deleted")); },
                [this](const ApiException &e) {
                    showError(this, QStringLiteral("Failed to delete draft: ") + e.message);
                });
        });
}

// ---- stored bills ------------------------------------------------------------

bool PurchaseEditor::prefillFromBill(const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate,
    const QList<QJsonObject> &items, bool editing)
{
    // Every refusal comes before the first change, so a false result means that the form is just
    // as it was.
    if (isBusy())
        return false;
    if (editing && invoiceNo.trimmed().isEmpty()) {
        showError(this, PurchaseFill::noInvoiceMessage());
        return false;
    }
    // Editing replaces stored lines by their purchase ids, so a single line without one is enough
    // to refuse the whole bill.
    if (editing && !PurchaseFill::linesEditable(items)) {
        showError(this, PurchaseFill::notEditableMessage());
        return false;
    }
    _replaceRows(0);
    _header->chooseDistributor(merchantName, Qt::CaseInsensitive);
    _header->setInvoiceNo(invoiceNo);
    // A date that cannot be read leaves the header's date in place.
    if (const auto d = PurchaseFill::billDate(purchaseDate))
        _header->setInvoiceDate(*d);
    _origPurchaseIds.clear();
    for (const QJsonObject &item : items) {
        auto *row = new PurchaseRow(this);
        PurchaseFill::fromBillItem(*row, item);
        _appendRow(row);
        if (editing) {
            const int id = PurchaseFill::purchaseIdOf(item);
            // The two records have different lives: the map ties the id to this row and loses it
            // when the row is removed, while the list keeps every id the bill came with. The
            // difference between them is what the clerk took out.
            _storedIds.insert(row, id);
            _origPurchaseIds.append(id);
        }
    }
    if (_rows.empty())
        _appendRow(new PurchaseRow(this));
    _activeRow = _rows.rowAt(0);
    if (editing) {
        // The original number and distributor are kept apart from the header, so the stored bill
        // can still be named in the request after the clerk has typed others over them.
        _origInvoiceNo = invoiceNo.trimmed();
        _origMerchantName = merchantName.trimmed();
    } else {
        _origInvoiceNo.reset();
        _origMerchantName.reset();
    }
    _recalc();
    emit changed();
    return true;
}

// ---- saving ------------------------------------------------------------------

void PurchaseEditor::save()
{
    if (isBusy())
        return;
    const QList<const PurchaseRow *> valid = _validRows();
    if (valid.isEmpty()) {
        // The general text is used only when no row can say what is wrong with it; otherwise the
        // first row's own error is shown.
        QString message = QStringLiteral("Add at least one medicine with name + quantity");
        for (const PurchaseRow *r : _rows.rows()) {
            if (const auto e = r->validationError()) {
                message = *e;
                break;
            }
        }
        showError(this, message);
        return;
    }

    // A draft or an old bill can bring a discount the field would refuse; it never makes a negative total.
    if (_header->billDiscount() > 100) {
        showError(this, PurchaseHeader::discountTooLargeMessage());
        return;
    }
    PurchaseSummary summary = PurchaseSummary::of(_rows.rowPointers(), _header->billDiscountText());
    summary.distributor = _header->distributorName();
    summary.invoiceNo = _header->invoiceNo().trimmed();
    summary.date = _header->invoiceDate();
    summary.editing = isEditing();
    if (summary.editing) {
        QSet<int> kept;
        for (const PurchaseRow *r : valid) {
            if (_storedIds.contains(r))
                kept.insert(_storedIds.value(r));
        }
        // With stored ids 11, 12 and 13 and the line of 12 removed, kept holds 11 and 13 and the
        // count becomes 1. A stored line that is still on screen but no longer valid counts too,
        // because only valid rows are sent.
        for (int id : _origPurchaseIds)
            summary.storedLinesRemoved += kept.contains(id) ? 0 : 1;
    }
    // The request is made before the summary opens and is carried along by value, so what is sent
    // is what was confirmed, whatever happens to the rows later.
    const PurchaseSaveRequest request = _request(valid);
    // The form is locked by hold, before the summary is made. The release step undoes that lock
    // and lets the waiting scans in last, when the cards can be used again.
    _confirmation->begin(request.key(),
        { .hold =
                [this] {
                    _setLocked(true);
                    emit changed();
                },
            .dialog = [this, summary] { return new PurchaseSummaryDialog(summary, this); },
            .send = [this, request] { _send(request); },
            .release =
                [this] {
                    _setLocked(false);
                    emit changed();
                    _scans.release();
                } });
}

PurchaseSaveRequest PurchaseEditor::_request(const QList<const PurchaseRow *> &valid) const
{
    PurchaseSaveRequest request;
    for (const PurchaseRow *r : valid) {
        request.items.append(r->toPayload());
        // The sticker labels are made from the rows as confirmed.
        auto copy = std::make_shared<PurchaseRow>();
        PurchaseRowData::fromRow(*r).applyToRow(*copy);
        // The expiry is set once more from the row itself, after the copied values, so the
        // snapshot holds exactly the date the row has now.
        copy->setExpiryDate(r->expiryDate());
        request.snapshot.append(copy);
    }
    request.distributorName = _header->distributorName();
    request.invoiceNo = _header->invoiceNo().trimmed();
    request.purchaseDate = _header->invoiceDate().toString(QStringLiteral("yyyy-MM-dd"));
    request.editing = isEditing();
    // For a new bill both original names go out empty and the list of ids has no entries.
    request.origInvoiceNo = _origInvoiceNo.value_or(QString());
    request.origMerchantName = _origMerchantName.value_or(QString());
    request.origPurchaseIds = _origPurchaseIds;
    return request;
}

void PurchaseEditor::_send(const PurchaseSaveRequest &confirmed)
{
    // The start step and the text of the outcome can be needed after the editor has closed. They
    // therefore work on their own copy of the request and reach the header only through this
    // guarded pointer.
    QPointer<PurchaseEditor> self(this);
    // The request goes out, and its outcome is told, even when the editor
    // closes meanwhile; only what follows needs the editor.
    const auto start = [self, confirmed] {
        return confirmed.send([self](const QString &name) {
            if (self)
                self->_header->chooseDistributor(name, Qt::CaseSensitive);
        });
    };
    // A stored bill goes on to _finishSave and blanks the form; a reopened one goes to _endSave,
    // which keeps the entries for another try. An unclear outcome is only announced by
    // mayHaveBeenSaved, and nothing is cleared for it here.
    EntryFormSend::send(_sender, this, confirmed.key(), start,
        { .doneText = [confirmed](const QJsonObject &answer) { return confirmed.doneText(answer); },
            .done = [this, confirmed](const QJsonObject &answer) { _finishSave(confirmed, answer); },
            .unknown = [this] { emit mayHaveBeenSaved(); },
            .reopen = [this] { _endSave(); },
            .refusedFallback = QStringLiteral("Save failed"),
            .mark = confirmed.mark() });
}

void PurchaseEditor::_finishSave(const PurchaseSaveRequest &request, const QJsonObject &answer)
{
    QList<const PurchaseRow *> stored;
    for (const auto &r : request.snapshot)
        stored.append(r.get());
    // The labels come from the snapshot and the purchase ids in the answer, not from the form, so
    // the reset below cannot change them.
    const QList<ReceivedLabel> labels = PurchaseFill::labels(stored, PurchaseFill::purchaseIds(answer));

    // The form is blank before saved() goes out, so a listener never finds the stored bill still
    // in the editor.
    _resetForm();
    emit saved();
    // The sticker step is left out when there is nothing to label or no hook has been set.
    if (!labels.isEmpty() && stickerHook())
        stickerHook()(this, labels);
    // Called last, so scans that waited during the save land in the blank next bill and not in the
    // one just stored.
    _endSave();
}

void PurchaseEditor::_endSave()
{
    _setLocked(false);
    _recalc();
    emit changed();
    // Scans come out only after the form is unlocked and its counts are shown. After a reopened
    // save they join the entries that are still there.
    _scans.release();
}
