/*
 * Runs the counter's sale form from typed or scanned rows through confirmation, sending and
 * printing. Each row is a shared SaleRow with a card that edits it; _recalc reads the rows and the
 * footer's texts afresh and updates counts, batch shortfalls and totals. A barcode goes through
 * _lookupRowBarcode, which fills the row from a stock batch. save() turns the form into a
 * snapshot, locks the fields while the clerk confirms, and _startSave sends it; _endSave opens the
 * form again. isBusy() covers both confirming and saving, and adding, removing, clearing and
 * saving rows do nothing while it holds.
 */
#include "sale_editor.h"

#include "history/bill_invoice_output.h"

#include "customer_picker.h"
#include "sale_confirm_dialog.h"
#include "sale_row_editor.h"
#include "sale_rules.h"
#include "sale_send.h"
#include "sale_totals_footer.h"

#include "app_theme.h"
#include "choice_chip.h"
#include "clock.h"
#include "confirm_question.h"
#include "entry_form_page.h"
#include "entry_form_send.h"
#include "first_show.h"
#include "json_read.h"
#include "material_icons.h"
#include "platform.h"
#include "sale_invoice.h"
#include "save_confirmation.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

SaleEditor::SaleEditor(QWidget *parent)
    : QWidget(parent)
    , _scans([this](const QString &code, int qty) { _applyPhoneScan(code, qty); })
    , _link(PhoneScanReceiver::Target::Sale, this)
{
    setObjectName(QStringLiteral("saleEditor"));
    _sender = new WriteSender(this,
        { QStringLiteral("the sale"), QStringLiteral("saved"), QStringLiteral("History"), QStringLiteral("saving"),
            QStringLiteral("Request failed") });
    // _saving follows the sender here, but _saved and _endSave also write it, so that the form
    // stays busy between the stored sale and its printed invoice.
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        emit changed();
    });
    _confirmation = new SaveConfirmation(_sender, this);
    // The order matters: addRow() asks isBusy(), which reads _confirmation, and then uses the
    // page, customer line, chips, footer and Clear button that _build() creates.
    _build();
    addRow();
    // The phone link and the first requests start from _start() rather than here, so constructing
    // the editor sends nothing by itself.
    new FirstShow(this, [this] { _start(); });
}

SaleEditor::~SaleEditor() = default;

void SaleEditor::_build()
{
    _page = new EntryFormPage(this, QStringLiteral("saleEditorScroll"), QStringLiteral("saleHeaderCard"),
        MaterialIcons::Glyph::pointOfSale, AppTheme::brandPrimary(), QStringLiteral("New Sale"),
        QStringLiteral("Tip: Enter in search picks first match • F9 saves"));
    _page->scroll()->setFocusPolicy(Qt::NoFocus);
    _page->titleIcon()->setAccessibleName(QStringLiteral("Point of sale"));
    QFrame *card = _page->card();
    _invoicePill = new QLabel(card);
    _invoicePill->setObjectName(QStringLiteral("invoicePill"));
    _invoicePill->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_invoicePill,
        QStringLiteral("QLabel { background: @primaryTint; color: @primary; border-radius: 9px; padding: 2px 8px; }"));
    _invoicePill->hide();
    _page->titleRow()->addWidget(_invoicePill);

    auto *customerLine = new QHBoxLayout();
    _customer = new CustomerPicker(card);
    connect(_customer, &CustomerPicker::customersRetryRequested, this, &SaleEditor::_loadCustomers);
    customerLine->addWidget(_customer, 1);
    connect(_customer, &CustomerPicker::changed, this, [this] { emit changed(); });
    // The exclusive group keeps one chip checked at a time. _paymentMethod holds the value that
    // totals and saving use, and _setPaymentMethod keeps the two in step.
    _payment = new QButtonGroup(this);
    _payment->setExclusive(true);
    const std::pair<const char *, const char *> methods[]
        = { { "cash", "Cash" }, { "upi", "UPI" }, { "card", "Card" }, { "credit", "Credit" } };
    for (const auto &[value, label] : methods) {
        auto *chip = new ChoiceChip(QString::fromLatin1(label), card);
        chip->setObjectName(QStringLiteral("payment_") + QString::fromLatin1(value));
        chip->setProperty("chip", true);
        // Reached by Tab, not taken by a click: the clerk's typing stays where it was.
        chip->setFocusPolicy(Qt::TabFocus);
        chip->setChecked(_paymentMethod == QLatin1String(value));
        const QString method = QString::fromLatin1(value);
        connect(chip, &QPushButton::clicked, this, [this, method] { _setPaymentMethod(method); });
        _payment->addButton(chip);
        customerLine->addWidget(chip);
    }
    _page->cardLayout()->addLayout(customerLine);
    // The picker creates this row, but it is laid out here, below the customer line, so that it
    // can span the card's width instead of sharing the line with the chips.
    _page->cardLayout()->addWidget(_customer->patientNameRow());

    _clearButton = new QPushButton(QStringLiteral("Clear"), _page->content());
    _clearButton->setProperty("variant", QStringLiteral("text"));
    _clearButton->setObjectName(QStringLiteral("clearButton"));
    _clearButton->setFlat(true);
    connect(_clearButton, &QPushButton::clicked, this, &SaleEditor::_clear);
    _page->headingRow()->addWidget(_clearButton);

    _footer = new SaleTotalsFooter(_page->content());
    connect(_footer, &SaleTotalsFooter::discountEdited, this, [this] {
        _recalc();
        emit changed();
    });
    connect(_footer, &SaleTotalsFooter::paidEdited, this, [this] { _recalc(); });
    _page->addBelowRows(_footer);
}

void SaleEditor::_start()
{
    _link.listen([this](const QString &code, int qty) { onPhoneScan(code, qty); });
    _loadInvoiceNo();
    _loadCustomers();
}

void SaleEditor::_loadInvoiceNo()
{
    _salesService.nextInvoiceNo().then(
        this,
        [this](const QString &no) {
            _invoiceNo = no;
            _invoicePill->setText(no);
            // An empty number hides the pill too, so no blank badge is left beside the title.
            _invoicePill->setVisible(!no.isEmpty());
        },
        [this](const ApiException &) {
            // No number is better than the last bill's or a garbled one.
            _invoiceNo.clear();
            _invoicePill->clear();
            _invoicePill->hide();
        });
}

void SaleEditor::_loadCustomers()
{
    _salesService.customers().then(
        this, [this](const QList<SaleCustomer> &list) { _customer->setCustomers(list); },
        [this](const ApiException &e) { _customer->setCustomersFailure(e.message); });
}

SaleTotals SaleEditor::totals() const
{
    // Nothing is cached: the totals are worked out from the current texts on each call, so a
    // caller sees an edit even before _recalc has updated the footer.
    return SaleRules::formTotals(_rows.rowPointers(), _footer->discountText(), _footer->paidText(), _paymentMethod);
}

bool SaleEditor::isBusy() const
{
    // The two halves cover different stretches: the confirmation before anything is sent, then the
    // send and the printing after it.
    return _saving || _confirmation->isConfirming();
}

int SaleEditor::validCount() const
{
    return static_cast<int>(std::count_if(
        _rows.rows().begin(), _rows.rows().end(), [](const RowPtr &r) { return SaleRules::isValidRow(*r); }));
}

bool SaleEditor::hasOverQty() const
{
    return SaleRules::hasOverQty(_rows.rowPointers());
}

int SaleEditor::activeRowIndex() const
{
    return _rows.indexOf(_activeRow.lock().get());
}

void SaleEditor::addRow()
{
    // The constructor's call gets past this because neither flag is set yet, and it leaves the
    // focus alone because the editor is not visible then.
    if (isBusy())
        return;
    SaleRowEditor *editor = _appendRow(std::make_shared<SaleRow>());
    _recalc();
    if (isVisible())
        editor->focusMedicine();
}

void SaleEditor::focusMedicine()
{
    if (!isVisible() || _rows.empty())
        return;
    // The first row with neither a chosen batch nor a typed name takes the focus. With rows
    // filled, blank, filled, that is the second; with no blank row it is the last one.
    for (SaleRowEditor *e : _rows.cards()) {
        if (e->row()->stockId <= 0 && e->row()->nameText.trimmed().isEmpty()) {
            e->focusMedicine();
            return;
        }
    }
    _rows.cardAt(_rows.size() - 1)->focusMedicine();
}

QWidget *SaleEditor::firstField() const
{
    // first() needs a non-empty list, so the picker's tab chain must hold at least one field.
    return _customer->tabChain().first();
}

void SaleEditor::_updateTabOrder()
{
    // Screen order for what a clerk types: the customer line and payment,
    // each row's fields, then discount and paid. The buttons of the rows and
    // the form follow, off the typing path.
    QList<QWidget *> chain = _customer->tabChain();
    // The chips are one stop, the chosen one; the arrows choose another.
    for (QAbstractButton *chip : _payment->buttons()) {
        // Run again whenever the payment changes, because the one tab stop has to move to the
        // newly checked chip. The unchecked chips stay in the chain but Tab passes over them.
        chip->setFocusPolicy(chip->isChecked() ? Qt::TabFocus : Qt::NoFocus);
        chain.append(chip);
    }
    chain.append(_customer->patientNameField());
    for (SaleRowEditor *e : _rows.cards())
        chain.append(e->typingFields());
    chain.append(_footer->discountField());
    chain.append(_footer->paidField());
    for (SaleRowEditor *e : _rows.cards())
        chain.append(e->buttons());
    chain.append(_clearButton);
    chain.append(_customer->buttons());
    TabChain::set(chain);
}

SaleRowEditor *SaleEditor::_appendRow(const RowPtr &row)
{
    // The card gets the lookup as a callback, so a barcode entered in the row and one from the
    // phone take the same path through _lookupRowBarcode.
    auto *editor = new SaleRowEditor(
        row, [this](const RowPtr &r) { return _lookupRowBarcode(r); }, this);
    _rows.append(row, editor);
    _page->rowsLayout()->addWidget(editor);
    // Shown at once rather than on the next pass of the event loop, so the
    // new row takes the focus and Tab at once.
    editor->show();
    // These connections hold the row by shared pointer, so it lives at least as long as its card.
    // Code that runs later must therefore ask _rows.holds() as well as whether the row still
    // exists.
    connect(editor, &SaleRowEditor::removeRequested, this, [this, row] { _removeRow(row); });
    connect(editor, &SaleRowEditor::focused, this, [this, row] { _activeRow = row; });
    connect(editor, &SaleRowEditor::changed, this, [this, row] {
        _activeRow = row;
        _recalc();
        emit changed();
    });
    // Enter in the last row's MRP field opens the next row.
    connect(editor, &SaleRowEditor::lastFieldEntered, this, [this, editor] {
        if (_rows.cardAt(_rows.size() - 1) == editor)
            addRow();
    });
    _updateTabOrder();
    return editor;
}

void SaleEditor::_removeRow(const RowPtr &row)
{
    if (isBusy())
        return;
    // The form keeps at least one row; other code, such as the last-row test for Enter, counts on
    // a card being there.
    if (_rows.size() <= 1) {
        showInfo(this, QStringLiteral("At least one row is needed"));
        return;
    }
    const int index = _rows.indexOf(row.get());
    if (index < 0)
        return;
    // Taken out first, so that index now points at the row that moved up. Removing index 1 of
    // three gives min(1, 1) = 1, the next row; removing index 2 gives min(2, 1) = 1, the row
    // above.
    SaleRowEditor *editor = _rows.take(row.get());
    // The focus stays in the rows (the one that moved up, else the one
    // above), placed before the row goes so that no other field takes it.
    if (editor->isAncestorOf(QApplication::focusWidget()))
        _rows.cardAt(std::min(index, _rows.size() - 1))->focusMedicine();
    editor->hide();
    // The removal is started by this card's own signal, so the card must outlive the call: it is
    // hidden now and deleted once control is back in the event loop.
    editor->deleteLater();
    if (_activeRow.lock() == row)
        _activeRow.reset();
    _updateTabOrder();
    _recalc();
    emit changed();
}

void SaleEditor::_resetForm()
{
    _rows.clear();
    _activeRow.reset();
    _appendRow(std::make_shared<SaleRow>());
    _footer->clear();
    focusMedicine();
}

void SaleEditor::_clear()
{
    if (isBusy())
        return;
    // The payment method is left as chosen; after a saved sale, _saved puts it back to cash
    // itself.
    _resetForm();
    _customer->walkIn();
    _recalc();
    emit changed();
}

void SaleEditor::_setPaymentMethod(const QString &method)
{
    _paymentMethod = method;
    // Unchecking the checked button of an exclusive group has no effect in Qt; it goes off when
    // the new one is checked. So the tab order, which reads the checked state, is updated after
    // the loop.
    for (QAbstractButton *b : _payment->buttons())
        b->setChecked(b->objectName() == QStringLiteral("payment_") + method);
    _updateTabOrder();
    _recalc();
}

void SaleEditor::_recalc()
{
    // Rows of one batch that together ask too much say so, each of them.
    const QHash<int, qint64> over = SaleRules::batchShortfalls(_rows.rowPointers());
    // Every card is set, with 0 where there is no shortfall, so that an old warning goes once the
    // quantities fit. Rows without a chosen batch have no stock to compare with and get 0.
    for (SaleRowEditor *e : _rows.cards())
        e->setBatchShortfall(e->row()->stockId > 0 ? over.value(e->row()->stockId, 0) : 0);
    _page->showCounts(validCount(), _rows.size());
    _footer->showTotals(totals(), _paymentMethod == QLatin1String("credit"));
}

// Looks up the medicine's name for the row's barcode, then fetches stock by that name and fills
// the row from the batch picked. The future resolves when the stock answer or its failure arrives,
// before an expired batch has been confirmed, so a resolved future does not mean a filled row.
Future<Done> SaleEditor::_lookupRowBarcode(const RowPtr &row)
{
    const QString code = row->barcodeText.trimmed();
    if (code.isEmpty() || !_rows.holds(row.get()))
        return Future<Done>::resolved(Done {});
    Future<Done> done;
    // Held weakly, so a pending request does not keep a removed row alive.
    std::weak_ptr<SaleRow> weak = row;
    _inventoryService.barcodeLookup(code)
        .map([](const BarcodeLookupResult &r) { return r.isMatch() ? r.medicineName().trimmed() : QString(); })
        .recover([](const ApiException &) { return QString(); })
        .then(this, [this, code, weak, done](const QString &name) mutable {
            // An unknown code and a failed lookup both arrive as an empty name, and the stock is
            // then searched by the code itself. A failed first request thus still gives the second
            // a chance.
            _inventoryService.fetchStock(QString(), name.isEmpty() ? code : name)
                .then(
                    this,
                    [this, code, name, weak, done](const QList<StockBatch> &records) mutable {
                        done.resolve(Done {});
                        // The row may have been removed or the form cleared while the requests
                        // ran; the answer is then dropped without a message.
                        const RowPtr row = weak.lock();
                        if (!row || !_rows.holds(row.get()))
                            return;
                        const QDate today = Platform::clock().now().date();
                        const auto picked = SaleRules::pickScannedStock(records, code, name, today);
                        if (!picked) {
                            showError(this, QStringLiteral("Not in stock — add via Purchase first"));
                            return;
                        }
                        if (!SaleRules::isExpired(*picked, today)) {
                            _fillScanned(row, *picked);
                            return;
                        }
                        // A scanned expired batch asks as a picked one does: Enter answers No.
                        askConfirmation(this, QStringLiteral("Expired batch"),
                            SaleRules::expiredQuestion(picked->expiryDate()), QStringLiteral("Sell anyway"),
                            ConfirmLook::destructive, QStringLiteral("No"))
                            .then(this, [this, weak, stock = *picked](const bool &yes) {
                                // Checked again because the row can go while the question is open.
                                // The batch was copied into the handler, since the list it came
                                // from is gone by then.
                                const RowPtr row = weak.lock();
                                if (yes && row && _rows.holds(row.get()))
                                    _fillScanned(row, stock);
                            });
                    },
                    [this, done](const ApiException &) mutable {
                        done.resolve(Done {});
                        showError(this, QStringLiteral("Barcode lookup failed"));
                    });
        });
    return done;
}

void SaleEditor::_fillScanned(const RowPtr &row, const StockBatch &stock)
{
    // The row is filled before its card is refreshed, because the card shows what the row holds.
    row->fillFromStock(stock.json());
    if (SaleRowEditor *e = _rows.cardOf(row.get()))
        e->refresh();
    _recalc();
    emit changed();
    showSuccess(this, QStringLiteral("Added ") + row->nameText + QStringLiteral(" from barcode"));
}

void SaleEditor::onPhoneScan(const QString &code, int qty)
{
    _scans.receive(code, qty, isBusy());
}

void SaleEditor::_applyPhoneScan(const QString &code, int qty)
{
    // A quantity of 0 or less becomes 1 and one above kMaxQty becomes kMaxQty.
    const int boundedQty = std::clamp(qty, 1, SaleRow::kMaxQty);
    RowPtr target = _activeRow.lock();
    // A scan goes into the row last worked in if its barcode is still empty; otherwise it opens a
    // new row, so an earlier code is not overwritten.
    if (_rows.holds(target.get()) && target->barcodeText.trimmed().isEmpty()) {
        target->barcodeText = code;
        // A larger quantity already entered wins over the phone's: a scan of 3 turns 1 into 3 but
        // leaves 5 as it is.
        if (target->qtyTabs() <= 1)
            target->qtyText = QString::number(boundedQty);
        if (SaleRowEditor *e = _rows.cardOf(target.get()))
            e->refresh();
    } else {
        target = std::make_shared<SaleRow>();
        target->barcodeText = code;
        target->qtyText = QString::number(boundedQty);
        _appendRow(target);
        _activeRow = target;
    }
    _recalc();
    _lookupRowBarcode(target);
}

void SaleEditor::_setLocked(bool locked)
{
    // The field the clerk was in gets the focus back once the form opens
    // again (a cancelled confirmation, a failed save).
    QWidget *focus = QApplication::focusWidget();
    // Read before the fields are disabled, since disabling a focused widget takes its focus away.
    // _startSave locks a second time, but isAncestorOf is false for a widget in the dialog's own
    // window, so the remembered field is kept.
    if (locked && focus && isAncestorOf(focus))
        _focusBeforeLock = focus;
    for (SaleRowEditor *e : _rows.cards())
        e->setLocked(locked);
    _customer->setLocked(locked);
    _footer->setLocked(locked);
    _clearButton->setEnabled(!locked);
    for (QAbstractButton *b : _payment->buttons())
        b->setEnabled(!locked);
    if (!locked && _focusBeforeLock) {
        if (_focusBeforeLock->isVisible() && _focusBeforeLock->isEnabled())
            _focusBeforeLock->setFocus(Qt::OtherFocusReason);
        _focusBeforeLock.clear();
    }
}

void SaleEditor::save()
{
    if (isBusy())
        return;
    SaleFormInput form;
    form.invoiceNo = _invoiceNo;
    form.customerText = _customer->committedName();
    form.mobile = _customer->mobile();
    form.patientId = _customer->patientId();
    form.newPatient = _customer->isNewPatient();
    form.patientName = _customer->patientName();
    form.paymentMethod = _paymentMethod;
    form.discountText = _footer->discountText();
    form.paidText = _footer->paidText();
    form.today = Platform::clock().now().date();
    const SaleCheck check = checkSale(_rows.rowPointers(), form);
    if (!check.error.isEmpty()) {
        showError(this, check.error);
        return;
    }
    // The snapshot is read only after the error check. The dialog and the send each take a copy of
    // it, so what is sent is what the clerk confirmed.
    const SaleSnapshot sale = *check.snapshot;
    // The same sale may already be stored: nothing is sent again unless the
    // clerk chooses so; Enter and Esc both keep it unsent.
    _confirmation->begin(saleKey(sale),
        { .hold = [this] { _setLocked(true); },
            .dialog = [this, sale] { return new SaleConfirmDialog(sale, this); },
            .send = [this, sale] { _startSave(sale); },
            .release =
                [this] {
                    _setLocked(false);
                    _scans.release();
                } });
}

void SaleEditor::_startSave(const SaleSnapshot &sale)
{
    _setLocked(true);
    // The start function holds copies of the service and the sale, not the editor, so it does not
    // depend on the form's later contents.
    const SalesService sales = _salesService;
    const auto start = [sales, sale] { return SaleSend::start(sales, sale); };
    // A refusal without a message shows as it came.
    EntryFormSend::send(_sender, this, saleKey(sale), start,
        { .doneText = SaleSend::doneText,
            .done = [this](const QJsonObject &answer) { _saved(answer); },
            .unknown = [this] { emit mayHaveBeenSaved(); },
            .reopen = [this] { _endSave(); },
            .mark = WriteMark { QStringLiteral("sales"),
                SaleInvoice::markOf(sale.invoiceNo, sale.customerName, sale.phone, sale.paymentMethod, sale.paid,
                    int(sale.items.size()), sale.totals.total),
                true } });
}

void SaleEditor::_saved(const QJsonObject &answer)
{
    // The sale is stored; busy again until its invoice went to print.
    _saving = true;
    // An id below 1 gives nothing to print, so the save ends at once; otherwise the invoice is
    // fetched first.
    const int invoiceId = Json::toInt(answer.value(QStringLiteral("invoice_id")));
    _resetForm();
    _customer->resetAfterSave();
    _setPaymentMethod(QStringLiteral("cash"));
    _loadInvoiceNo();
    _loadCustomers();
    emit saved();
    if (invoiceId >= 1)
        _printSaved(invoiceId);
    else
        _endSave();
}

void SaleEditor::_printSaved(int invoiceId)
{
    _salesService.detail(invoiceId).then(
        this,
        [this](const SalesService::Detail &detail) {
            printBillInvoice(this, detail.first, detail.second);
            _endSave();
        },
        [this](const ApiException &) { _endSave(); });
}

void SaleEditor::_endSave()
{
    // Cleared before changed() is emitted, so that listeners asking isBusy() get the new answer.
    // The held scans are released last, when the fields are open again.
    _saving = false;
    _setLocked(false);
    _recalc();
    emit changed();
    _scans.release();
}
