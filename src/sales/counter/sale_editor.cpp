#include "sale_editor.h"

#include "history/bill_invoice_output.h"

#include "customer_picker.h"
#include "sale_confirm_dialog.h"
#include "sale_row_editor.h"
#include "sale_rules.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "json_read.h"
#include "link_scan.h"
#include "material_icons.h"
#include "mobile_link_provider.h"
#include "patient_service.h"
#include "toast.h"
#include "write_sender.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {


QLineEdit *amountField(const QString &name, const QString &label, QWidget *parent)
{
    auto *f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setAccessibleName(label);
    f->setToolTip(label);
    f->setFixedWidth(120);
    auto *v = new QDoubleValidator(-9999999, 9999999, 2, f);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    f->setValidator(v);
    return f;
}

QString money2(double v)
{
    return QStringLiteral("₹") + QString::number(v, 'f', 2);
}

} // namespace

SaleEditor::SaleEditor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleEditor"));
    _sender = new WriteSender(this, {QStringLiteral("the sale"), QStringLiteral("saved"), QStringLiteral("History"),
                                        QStringLiteral("saving"), QStringLiteral("Request failed")});
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        emit changed();
    });
    _build();
    addRow();
}

SaleEditor::~SaleEditor()
{
    AppContext &ctx = AppContext::instance();
    if (ctx.hasProvider<MobileLinkProvider>())
        ctx.provider<MobileLinkProvider>().clearSaleScanHandler(this);
}

void SaleEditor::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("saleEditorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);

    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    auto *content = new QWidget(page);
    content->setMaximumWidth(1000);
    centre->addStretch(0);
    centre->addWidget(content, 1);
    centre->addStretch(0);
    scroll->setWidget(page);
    auto *col = new QVBoxLayout(content);

    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("saleHeaderCard"));
    card->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(card);
    auto *titleRow = new QHBoxLayout();
    auto *titleIcon = new QLabel(card);
    titleIcon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::pointOfSale, AppTheme::brandPrimary(), 20));
    titleIcon->setAccessibleName(QStringLiteral("Point of sale"));
    titleRow->addWidget(titleIcon);
    auto *title = new QLabel(QStringLiteral("New Sale"), card);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    _invoicePill = new QLabel(card);
    _invoicePill->setObjectName(QStringLiteral("invoicePill"));
    _invoicePill->setTextFormat(Qt::PlainText);
    _invoicePill->setStyleSheet(
        QStringLiteral("QLabel { background: #E6F5F1; color: #0F9D7A; border-radius: 9px; padding: 2px 8px; }"));
    _invoicePill->hide();
    titleRow->addWidget(_invoicePill);
    cardLayout->addLayout(titleRow);

    auto *customerLine = new QHBoxLayout();
    _customer = new CustomerPicker(card);
    customerLine->addWidget(_customer, 1);
    connect(_customer, &CustomerPicker::changed, this, [this] { emit changed(); });
    _payment = new QButtonGroup(this);
    _payment->setExclusive(true);
    const std::pair<const char *, const char *> methods[] = {
        {"cash", "Cash"}, {"upi", "UPI"}, {"card", "Card"}, {"credit", "Credit"}};
    for (const auto &[value, label] : methods) {
        auto *chip = new QToolButton(card);
        chip->setText(QString::fromLatin1(label));
        chip->setObjectName(QStringLiteral("payment_") + QString::fromLatin1(value));
        chip->setProperty("chip", true);
        chip->setCheckable(true);
        chip->setChecked(_paymentMethod == QLatin1String(value));
        const QString method = QString::fromLatin1(value);
        connect(chip, &QToolButton::clicked, this, [this, method] { _setPaymentMethod(method); });
        _payment->addButton(chip);
        customerLine->addWidget(chip);
    }
    cardLayout->addLayout(customerLine);
    cardLayout->addWidget(_customer->patientNameRow());
    col->addWidget(card);

    auto *headingRow = new QHBoxLayout();
    _heading = new QLabel(content);
    _heading->setObjectName(QStringLiteral("medicinesHeading"));
    _heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    headingRow->addWidget(_heading);
    headingRow->addStretch(1);
    _clearButton = new QPushButton(QStringLiteral("Clear"), content);
    _clearButton->setProperty("variant", QStringLiteral("text"));
    _clearButton->setObjectName(QStringLiteral("clearButton"));
    _clearButton->setFlat(true);
    connect(_clearButton, &QPushButton::clicked, this, &SaleEditor::_clear);
    headingRow->addWidget(_clearButton);
    col->addLayout(headingRow);

    _rowsLayout = new QVBoxLayout();
    _rowsLayout->setSpacing(6);
    col->addLayout(_rowsLayout);

    auto *footer = new QFrame(content);
    footer->setObjectName(QStringLiteral("saleFooter"));
    footer->setProperty("card", true);
    auto *footerLayout = new QHBoxLayout(footer);
    auto *discountLabel = new QLabel(QStringLiteral("&Discount ₹"), footer);
    _discount = amountField(QStringLiteral("discountField"), QStringLiteral("Discount ₹"), footer);
    discountLabel->setBuddy(_discount);
    connect(_discount, &QLineEdit::textEdited, this, [this] {
        _recalc();
        emit changed();
    });
    auto *paidLabel = new QLabel(QStringLiteral("&Paid ₹"), footer);
    _paid = amountField(QStringLiteral("paidField"), QStringLiteral("Paid ₹"), footer);
    paidLabel->setBuddy(_paid);
    connect(_paid, &QLineEdit::textEdited, this, [this] { _recalc(); });
    footerLayout->addWidget(discountLabel);
    footerLayout->addWidget(_discount);
    footerLayout->addWidget(paidLabel);
    footerLayout->addWidget(_paid);
    footerLayout->addStretch(1);
    auto *sums = new QVBoxLayout();
    _subLine = new QLabel(footer);
    _subLine->setObjectName(QStringLiteral("subLine"));
    _subLine->setTextFormat(Qt::PlainText);
    _subLine->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
    _totalLabel = new QLabel(footer);
    _totalLabel->setObjectName(QStringLiteral("totalLabel"));
    _totalLabel->setTextFormat(Qt::PlainText);
    _totalLabel->setStyleSheet(QStringLiteral("color: #0F9D7A; font-size: 20px; font-weight: 700;"));
    _dueLabel = new QLabel(footer);
    _dueLabel->setObjectName(QStringLiteral("dueLabel"));
    _dueLabel->setTextFormat(Qt::PlainText);
    _dueLabel->setStyleSheet(QStringLiteral("color: #F59E0B; font-weight: 700;"));
    for (QLabel *l : {_subLine, _totalLabel, _dueLabel}) {
        l->setAlignment(Qt::AlignRight);
        sums->addWidget(l);
    }
    footerLayout->addLayout(sums);
    col->addWidget(footer);

    auto *tip = new QLabel(QStringLiteral("Tip: Enter in search picks first match • F9 saves"), content);
    tip->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
    col->addWidget(tip);
    col->addStretch(1);
}

void SaleEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_started)
        return;
    _started = true;
    QTimer::singleShot(0, this, [this] {
        AppContext &ctx = AppContext::instance();
        if (ctx.hasProvider<MobileLinkProvider>()) {
            QPointer<SaleEditor> self(this);
            ctx.provider<MobileLinkProvider>().setSaleScanHandler(this, [self](const LinkScan &scan) {
                if (self)
                    self->onPhoneScan(scan.barcode, scan.qty);
            });
        }
        _loadInvoiceNo();
        _loadCustomers();
    });
}

void SaleEditor::_loadInvoiceNo()
{
    _salesService.nextInvoiceNo().then(
        this,
        [this](const QString &no) {
            _invoiceNo = no;
            _invoicePill->setText(no);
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
    _salesService.customers().then(this, [this](const QList<SaleCustomer> &list) { _customer->setCustomers(list); });
}

QList<const SaleRow *> SaleEditor::_rowPointers() const
{
    QList<const SaleRow *> out;
    out.reserve(static_cast<qsizetype>(_rows.size()));
    for (const RowPtr &r : _rows)
        out.append(r.get());
    return out;
}

SaleTotals SaleEditor::totals() const
{
    return SaleRules::formTotals(_rowPointers(), _discount->text(), _paid->text(), _paymentMethod);
}

int SaleEditor::validCount() const
{
    return static_cast<int>(std::count_if(_rows.begin(), _rows.end(),
                                          [](const RowPtr &r) { return SaleRules::isValidRow(*r); }));
}

bool SaleEditor::hasOverQty() const
{
    return SaleRules::hasOverQty(_rowPointers());
}

int SaleEditor::activeRowIndex() const
{
    const RowPtr active = _activeRow.lock();
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i] == active)
            return static_cast<int>(i);
    }
    return -1;
}

void SaleEditor::addRow()
{
    if (isBusy())
        return;
    SaleRowEditor *editor = _appendRow(std::make_shared<SaleRow>());
    _recalc();
    if (isVisible())
        editor->focusMedicine();
}

void SaleEditor::focusMedicine()
{
    if (!isVisible() || _editors.empty())
        return;
    for (SaleRowEditor *e : _editors) {
        if (e->row()->stockId <= 0 && e->row()->nameText.trimmed().isEmpty()) {
            e->focusMedicine();
            return;
        }
    }
    _editors.back()->focusMedicine();
}

QWidget *SaleEditor::firstField() const
{
    return _customer->tabChain().first();
}

void SaleEditor::_updateTabOrder()
{
    // Screen order for what a clerk types: the customer line and payment,
    // each row's fields, then discount and paid. The buttons of the rows and
    // the form follow, off the typing path.
    QList<QWidget *> chain = _customer->tabChain();
    for (QAbstractButton *chip : _payment->buttons())
        chain.append(chip);
    chain.append(_customer->patientNameField());
    for (SaleRowEditor *e : _editors)
        chain.append(e->typingFields());
    chain.append(_discount);
    chain.append(_paid);
    for (SaleRowEditor *e : _editors)
        chain.append(e->buttons());
    chain.append(_clearButton);
    chain.append(_customer->buttons());
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
}

SaleRowEditor *SaleEditor::_appendRow(const RowPtr &row)
{
    _rows.push_back(row);
    auto *editor = new SaleRowEditor(row, [this](const RowPtr &r) { return _lookupRowBarcode(r); }, this);
    _editors.push_back(editor);
    _rowsLayout->addWidget(editor);
    // Shown at once rather than on the next pass of the event loop, so the
    // new row takes the focus and Tab at once.
    editor->show();
    connect(editor, &SaleRowEditor::removeRequested, this, [this, row] { _removeRow(row); });
    connect(editor, &SaleRowEditor::focused, this, [this, row] { _activeRow = row; });
    connect(editor, &SaleRowEditor::changed, this, [this, row] {
        _activeRow = row;
        _recalc();
        emit changed();
    });
    // Enter in the last row's MRP field opens the next row.
    connect(editor, &SaleRowEditor::lastFieldEntered, this, [this, editor] {
        if (!_editors.empty() && _editors.back() == editor)
            addRow();
    });
    _renumber();
    _updateTabOrder();
    return editor;
}

SaleRowEditor *SaleEditor::_editorOf(const RowPtr &row) const
{
    for (SaleRowEditor *e : _editors) {
        if (e->row() == row)
            return e;
    }
    return nullptr;
}

void SaleEditor::_renumber()
{
    for (size_t i = 0; i < _editors.size(); ++i)
        _editors[i]->setIndex(static_cast<int>(i));
}

void SaleEditor::_removeRow(const RowPtr &row)
{
    if (isBusy())
        return;
    if (_rows.size() <= 1) {
        showInfo(this, QStringLiteral("At least one row is needed"));
        return;
    }
    const auto it = std::find(_rows.begin(), _rows.end(), row);
    if (it == _rows.end())
        return;
    const auto index = static_cast<size_t>(it - _rows.begin());
    _rows.erase(it);
    SaleRowEditor *editor = _editors[index];
    const bool hadFocus = editor->isAncestorOf(QApplication::focusWidget());
    _editors.erase(_editors.begin() + static_cast<std::ptrdiff_t>(index));
    // The focus stays in the rows (the one that moved up, else the one
    // above), placed before the row goes so that no other field takes it.
    if (hadFocus)
        _editors[std::min(index, _editors.size() - 1)]->focusMedicine();
    editor->hide();
    editor->deleteLater();
    if (_activeRow.lock() == row)
        _activeRow.reset();
    _renumber();
    _updateTabOrder();
    _recalc();
    emit changed();
}

void SaleEditor::_resetForm()
{
    for (SaleRowEditor *e : _editors) {
        e->hide();
        e->deleteLater();
    }
    _editors.clear();
    _rows.clear();
    _activeRow.reset();
    _appendRow(std::make_shared<SaleRow>());
    _discount->clear();
    _paid->clear();
    focusMedicine();
}

void SaleEditor::_clear()
{
    if (isBusy())
        return;
    _sender->forgetUnknown();
    _resetForm();
    _customer->walkIn();
    _recalc();
    emit changed();
}

void SaleEditor::_setPaymentMethod(const QString &method)
{
    _paymentMethod = method;
    for (QAbstractButton *b : _payment->buttons())
        b->setChecked(b->objectName() == QStringLiteral("payment_") + method);
    _recalc();
}

void SaleEditor::_recalc()
{
    // Rows of one batch that together ask too much say so, each of them.
    const QHash<int, qint64> over = SaleRules::batchShortfalls(_rowPointers());
    for (SaleRowEditor *e : _editors)
        e->setBatchShortfall(e->row()->stockId > 0 ? over.value(e->row()->stockId, 0) : 0);
    const SaleTotals t = totals();
    _heading->setText(QStringLiteral("Medicines (%1/%2)").arg(validCount()).arg(_rows.size()));
    _subLine->setText(QStringLiteral("Sub ") + money2(t.subtotal) + QStringLiteral("  •  GST ") + money2(t.gst));
    _totalLabel->setText(QStringLiteral("Total ") + money2(t.total));
    _dueLabel->setVisible(t.due > 0.005);
    _dueLabel->setText(QStringLiteral("Due ") + money2(t.due));
    // On credit an empty Paid field means nothing paid; the hint says so.
    const double hinted = _paymentMethod == QLatin1String("credit") ? 0.0 : t.total;
    _paid->setPlaceholderText(QString::number(std::llround(hinted)));
}

Future<Done> SaleEditor::_lookupRowBarcode(const RowPtr &row)
{
    const QString code = row->barcodeText.trimmed();
    if (code.isEmpty() || std::find(_rows.begin(), _rows.end(), row) == _rows.end())
        return Future<Done>::resolved(Done{});
    Future<Done> done;
    std::weak_ptr<SaleRow> weak = row;
    _inventoryService.barcodeLookup(code)
        .map([](const BarcodeLookupResult &r) {
            return r.isMatch() ? r.medicineName().trimmed() : QString();
        })
        .recover([](const ApiException &) { return QString(); })
        .then(this, [this, code, weak, done](const QString &name) mutable {
            _inventoryService.fetchStock(QString(), name.isEmpty() ? code : name)
                .then(
                    this,
                    [this, code, name, weak, done](const QList<StockBatch> &records) mutable {
                        done.resolve(Done{});
                        const RowPtr row = weak.lock();
                        if (!row || std::find(_rows.begin(), _rows.end(), row) == _rows.end())
                            return;
                        const auto picked = SaleRules::pickScannedStock(records, code, name);
                        if (!picked) {
                            showError(this, QStringLiteral("Not in stock — add via Purchase first"));
                            return;
                        }
                        row->fillFromStock(picked->json());
                        if (SaleRowEditor *e = _editorOf(row))
                            e->refresh();
                        _recalc();
                        emit changed();
                        showSuccess(this, QStringLiteral("Added ") + row->nameText + QStringLiteral(" from barcode"));
                    },
                    [this, done](const ApiException &) mutable {
                        done.resolve(Done{});
                        showError(this, QStringLiteral("Barcode lookup failed"));
                    });
        });
    return done;
}

void SaleEditor::onPhoneScan(const QString &code, int qty)
{
    if (isBusy()) {
        _queuedScans.append({code, qty});
        return;
    }
    _applyPhoneScan(code, qty);
}

void SaleEditor::_applyPhoneScan(const QString &code, int qty)
{
    const int boundedQty = std::clamp(qty, 1, SaleRow::kMaxQty);
    RowPtr target = _activeRow.lock();
    if (target && std::find(_rows.begin(), _rows.end(), target) != _rows.end()
        && target->barcodeText.trimmed().isEmpty()) {
        target->barcodeText = code;
        if (target->qtyTabs() <= 1)
            target->qtyText = QString::number(boundedQty);
        if (SaleRowEditor *e = _editorOf(target))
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

void SaleEditor::_flushQueuedScans()
{
    const auto queued = std::exchange(_queuedScans, {});
    for (const auto &[code, qty] : queued)
        _applyPhoneScan(code, qty);
}

void SaleEditor::_setLocked(bool locked)
{
    // The field the clerk was in gets the focus back once the form opens
    // again (a cancelled confirmation, a failed save).
    QWidget *focus = QApplication::focusWidget();
    if (locked && focus && isAncestorOf(focus))
        _focusBeforeLock = focus;
    for (SaleRowEditor *e : _editors)
        e->setLocked(locked);
    _customer->setLocked(locked);
    _discount->setEnabled(!locked);
    _paid->setEnabled(!locked);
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
    form.discountText = _discount->text();
    form.paidText = _paid->text();
    const SaleCheck check = checkSale(_rowPointers(), form);
    if (!check.error.isEmpty()) {
        showError(this, check.error);
        return;
    }
    const SaleSnapshot sale = *check.snapshot;
    _confirming = true;
    _setLocked(true);
    if (_sender->wouldAsk(saleKey(sale))) {
        _askSaveAgain(sale);
        return;
    }
    _confirm(sale);
}

void SaleEditor::_askSaveAgain(const SaleSnapshot &sale)
{
    // The same sale may already be stored: nothing is sent again unless the
    // clerk chooses so; Enter and Esc both keep it unsent.
    _sender->askSendAgain().then(this, [this, sale](bool again) {
        if (again) {
            _confirm(sale);
            return;
        }
        _confirming = false;
        _setLocked(false);
        _flushQueuedScans();
    });
}

void SaleEditor::_confirm(const SaleSnapshot &sale)
{
    auto *dialog = new SaleConfirmDialog(sale, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, sale](int result) {
        _confirming = false;
        if (result != QDialog::Accepted) {
            _setLocked(false);
            _flushQueuedScans();
            return;
        }
        _startSave(sale);
    });
    dialog->open();
}

void SaleEditor::_startSave(const SaleSnapshot &sale)
{
    _setLocked(true);
    const SalesService sales = _salesService;
    const auto post = [sales, sale](std::optional<int> patientId) {
        return sales.createUnchecked(
            sale.customerName, sale.phone, patientId, sale.paymentMethod, sale.paid, sale.discount, sale.items);
    };
    const auto start = [sale, post]() -> Future<QJsonObject> {
        const auto pharmacyId = AppContext::instance().auth().pharmacyId();
        if (!sale.newPatient)
            return post(sale.patientId);
        if (sale.phone.isEmpty() || !pharmacyId)
            return post(std::nullopt);
        // The patient is found or made by phone first; without one no sale is sent.
        Future<QJsonObject> sent;
        PatientService().searchOrCreate(sale.phone, sale.patientName, *pharmacyId).then(
            nullptr,
            [post, sent](const QJsonObject &answer) mutable {
                const QJsonValue patient = answer.value(QStringLiteral("patient"));
                if (!Json::isSuccess(answer) || !patient.isObject()) {
                    const QJsonValue m = answer.value(QStringLiteral("message"));
                    sent.reject(
                        ApiException(m.isString() ? m.toString() : QStringLiteral("Failed to create patient")));
                    return;
                }
                post(Json::toOptInt(patient.toObject().value(QStringLiteral("patient_id"))))
                    .then(
                        nullptr, [sent](const QJsonObject &a) mutable { sent.resolve(a); },
                        [sent](const ApiException &e) mutable { sent.reject(e); });
            },
            [sent](const ApiException &) mutable { sent.reject(ApiException(QStringLiteral("Failed to create patient"))); });
        return sent;
    };
    _sender->send(saleKey(sale), start,
                  {.doneText =
                       [](const QJsonObject &answer) -> QString {
                           return QStringLiteral("Sale ") + Json::textForm(answer.value(QStringLiteral("invoice_no")))
                                  + QStringLiteral(" saved!");
                       },
                   .done = [this](const QJsonObject &answer) { _saved(answer); },
                   .refused =
                       [this](const ApiException &e) {
                           showError(this, e.message);
                           _endSave();
                       },
                   .unknown =
                       [this] {
                           emit mayHaveBeenSaved();
                           _endSave();
                       }},
                  WriteSender::Resend::AlreadyAsked);
}

void SaleEditor::_saved(const QJsonObject &answer)
{
    // The sale is stored; busy again until its invoice went to print.
    _saving = true;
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
    _saving = false;
    _setLocked(false);
    _recalc();
    emit changed();
    _flushQueuedScans();
}
