#include "purchase_editor.h"
#include "app_theme.h"

#include "distributors/distributor_form_dialog.h"
#include "manage_drafts_dialog.h"
#include "medicine_row_editor.h"
#include "purchase_fill.h"
#include "purchase_summary.h"
#include "purchase_summary_dialog.h"

#include "app_context.h"
#include "clock.h"
#include "confirm_question.h"
#include "distributor_service.h"
#include "draft_service.h"
#include "json_read.h"
#include "link_scan.h"
#include "material_icons.h"
#include "mobile_link_provider.h"
#include "number_field.h"
#include "platform.h"
#include "purchase_row.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QString kDiscountTooLarge = QStringLiteral("Bill discount cannot be more than 100%");

StickerDialogHook &stickerHook()
{
    static StickerDialogHook hook;
    return hook;
}

QDate today()
{
    return Platform::clock().now().date();
}

QWidget *labelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto *l = new QLabel(label, box);
    l->setProperty("tone", "caption");
    v->addWidget(l);
    v->addWidget(field);
    return box;
}

} // namespace

/// What a confirmed save sends, taken before the first wait so that nothing
/// typed afterwards can slip into it.
struct PurchaseEditor::SaveRequest {
    QList<OrderedJson> items;
    QList<std::shared_ptr<PurchaseRow>> snapshot;
    QString distributorName;
    QString invoiceNo;
    QString purchaseDate;
    bool editing = false;
    QString origInvoiceNo;
    QString origMerchantName;
    QList<int> origPurchaseIds;

    /// What identifies the bill as sent: the same key is the same bill.
    QByteArray key() const
    {
        QByteArray k = (editing ? "update\x1F" : "add\x1F") + distributorName.toUtf8() + '\x1F' + invoiceNo.toUtf8()
                       + '\x1F' + purchaseDate.toUtf8() + '\x1F' + origInvoiceNo.toUtf8() + '\x1F'
                       + origMerchantName.toUtf8() + '\x1F';
        for (int id : origPurchaseIds)
            k += QByteArray::number(id) + ',';
        for (const OrderedJson &item : items)
            k += '\x1F' + item.toJson();
        return k;
    }
};

void PurchaseEditor::setStickerDialogHook(StickerDialogHook hook)
{
    stickerHook() = std::move(hook);
}

PurchaseEditor::PurchaseEditor(QWidget *parent)
    : QWidget(parent)
    , _invoiceDate(today())
{
    setObjectName(QStringLiteral("purchaseEditor"));
    _sender = new WriteSender(this,
        { QStringLiteral("the bill"), QStringLiteral("stored"), QStringLiteral("Purchase Bills"),
            QStringLiteral("saving"), QStringLiteral("Save failed") });
    connect(_sender, &WriteSender::sendingChanged, this, [this](bool sending) {
        _saving = sending;
        emit changed();
    });
    _build();
    addRow();
}

PurchaseEditor::~PurchaseEditor()
{
    // A kept editor goes with the window's state holders, when the context is already gone.
    AppContext *ctx = AppContext::installed();
    if (ctx && ctx->hasProvider<MobileLinkProvider>())
        ctx->provider<MobileLinkProvider>().clearPurchaseScanHandler(this);
}

void PurchaseEditor::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("purchaseEditorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto *page = new QWidget();
    auto *centre = new QHBoxLayout(page);
    _content = new QWidget(page);
    _content->setMaximumWidth(1000);
    centre->addStretch(0);
    centre->addWidget(_content, 1);
    centre->addStretch(0);
    scroll->setWidget(page);
    auto *col = new QVBoxLayout(_content);

    auto *card = new QFrame(_content);
    card->setObjectName(QStringLiteral("purchaseHeaderCard"));
    card->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(card);
    auto *titleRow = new QHBoxLayout();
    auto *icon = new QLabel(card);
    icon->setPixmap(MaterialIcons::pixmap(MaterialIcons::Glyph::receiptLong, AppTheme::current().primary, 20));
    titleRow->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Purchase Invoice"), card);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    cardLayout->addLayout(titleRow);

    auto *fields = new QHBoxLayout();
    auto *distBox = new QWidget(card);
    auto *distLine = new QHBoxLayout(distBox);
    distLine->setContentsMargins(0, 0, 0, 0);
    _distributorChoice = new QComboBox(distBox);
    _distributorChoice->setObjectName(QStringLiteral("distributorChoice"));
    _distributorChoice->setAccessibleName(QStringLiteral("Distributor"));
    _distributorChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _distributorChoice->setMinimumContentsLength(12);
    connect(_distributorChoice, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _distributorChoice->itemData(index);
        if (!id.isValid())
            return;
        const int listed = id.toInt();
        if (listed >= 0 && listed < _distributors.size())
            _distributor = _distributors.at(listed);
        _showDistributor();
        _recalc();
        emit changed();
    });
    distLine->addWidget(_distributorChoice, 1);
    auto *newDist = MaterialIcons::iconButton(MaterialIcons::Glyph::personAdd, AppTheme::current().primary,
        QStringLiteral("New distributor"), QStringLiteral("newDistributorButton"), distBox);
    connect(newDist, &QToolButton::clicked, this, &PurchaseEditor::_newDistributor);
    distLine->addWidget(newDist);
    // Not marked required: a bill without a distributor is saved under "Purchase".
    fields->addWidget(labelled(QStringLiteral("Distributor"), distBox, card), 3);

    _invoiceNoField = new QLineEdit(card);
    _invoiceNoField->setObjectName(QStringLiteral("invoiceNoField"));
    _invoiceNoField->setAccessibleName(QStringLiteral("Invoice No"));
    _invoiceNoField->setPlaceholderText(QStringLiteral("e.g. INV-1024"));
    fields->addWidget(labelled(QStringLiteral("Invoice No"), _invoiceNoField, card), 2);

    _dateField = new QDateEdit(card);
    _dateField->setObjectName(QStringLiteral("invoiceDateField"));
    _dateField->setAccessibleName(QStringLiteral("Invoice Date"));
    _dateField->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    _dateField->setCalendarPopup(true);
    _dateField->setDateRange(QDate(2020, 1, 1), today().addDays(365));
    _dateField->setDate(_invoiceDate);
    connect(_dateField, &QDateEdit::userDateChanged, this, [this](const QDate &d) { _invoiceDate = d; });
    fields->addWidget(labelled(QStringLiteral("Invoice Date"), _dateField, card), 2);

    _billDiscField = new QLineEdit(QStringLiteral("0"), card);
    _billDiscField->setObjectName(QStringLiteral("billDiscountField"));
    _billDiscField->setAccessibleName(QStringLiteral("Bill Discount %"));
    _billDiscField->setPlaceholderText(QStringLiteral("e.g. 5"));
    NumberField::install(_billDiscField, 2, 100, [this] { showInfo(this, kDiscountTooLarge); });
    connect(_billDiscField, &QLineEdit::textEdited, this, [this] {
        _recalc();
        emit changed();
    });
    fields->addWidget(labelled(QStringLiteral("Bill Discount %"), _billDiscField, card), 2);
    cardLayout->addLayout(fields);
    col->addWidget(card);

    for (QWidget *w :
        std::initializer_list<QWidget *> { _distributorChoice, _invoiceNoField, _dateField, _billDiscField })
        w->installEventFilter(this);
    setTabOrder(_distributorChoice, _invoiceNoField);
    setTabOrder(_invoiceNoField, _dateField);
    setTabOrder(_dateField, _billDiscField);

    _heading = new QLabel(_content);
    _heading->setObjectName(QStringLiteral("medicinesHeading"));
    _heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    col->addWidget(_heading);

    _rowsLayout = new QVBoxLayout();
    _rowsLayout->setSpacing(6);
    col->addLayout(_rowsLayout);

    auto *tip = new QLabel(QStringLiteral("Tip: Enter moves to the next field • F9 saves"), _content);
    tip->setProperty("tone", "caption");
    col->addWidget(tip);
    col->addStretch(1);
    _showDistributor();
}

void PurchaseEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_started)
        return;
    _started = true;
    QTimer::singleShot(0, this, [this] {
        AppContext &ctx = AppContext::instance();
        if (ctx.hasProvider<MobileLinkProvider>()) {
            QPointer<PurchaseEditor> self(this);
            // Scans reach the editor whenever it exists, also while the section shows another page
            // (a save moves to Stock Control): the clerk scanning the next bill loses none.
            ctx.provider<MobileLinkProvider>().setPurchaseScanHandler(this, [self](const LinkScan &scan) {
                if (self)
                    self->onPhoneScan(scan.barcode, scan.qty);
            });
        }
        _loadDistributors();
    });
}

bool PurchaseEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QList<QWidget *> header { _distributorChoice, _invoiceNoField, _dateField, _billDiscField };
        const int at = static_cast<int>(header.indexOf(qobject_cast<QWidget *>(watched)));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0) {
            if (at + 1 < header.size())
                header.at(at + 1)->setFocus(Qt::TabFocusReason);
            else if (!_cards.empty())
                _cards.front()->focusName();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PurchaseEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F9) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // One save per press: a held key's repeats never count, and nothing
    // starts again once a save (its summary included) is under way.
    if (event->isAutoRepeat() || !canSave())
        return;
    save();
}

// ---- distributors ----------------------------------------------------------

void PurchaseEditor::_loadDistributors()
{
    DistributorService().list().then(this, [this](const QList<DistributorModel> &list) {
        _distributors = list;
        _showDistributor();
    });
}

void PurchaseEditor::_newDistributor()
{
    showDistributorFormDialog(this, std::nullopt, [this] { _loadDistributors(); });
}

void PurchaseEditor::_chooseDistributor(const QString &name, Qt::CaseSensitivity cs)
{
    const QString wanted = name.trimmed();
    _distributor.reset();
    if (wanted.isEmpty())
        return;
    for (const DistributorModel &d : _distributors) {
        if (d.name.compare(wanted, cs) == 0) {
            _distributor = d;
            return;
        }
    }
    DistributorModel unlisted;
    unlisted.name = wanted;
    _distributor = unlisted;
}

void PurchaseEditor::_showDistributor()
{
    // The choice lists the loaded distributors; a chosen one that the list
    // lacks stays on show as an unlisted entry at the top.
    _distributorChoice->clear();
    int current = -1;
    if (_distributor) {
        const bool listed = std::any_of(_distributors.begin(), _distributors.end(),
            [this](const DistributorModel &d) { return d.name == _distributor->name; });
        if (!listed) {
            _distributorChoice->addItem(_distributor->name + QStringLiteral(" (not in list)"), -1);
            current = 0;
        }
    }
    for (qsizetype i = 0; i < _distributors.size(); ++i) {
        const DistributorModel &d = _distributors.at(i);
        _distributorChoice->addItem(d.name, static_cast<int>(i));
        if (current < 0 && _distributor && d.name == _distributor->name)
            current = _distributorChoice->count() - 1;
    }
    _distributorChoice->setPlaceholderText(QStringLiteral("Choose distributor"));
    _distributorChoice->setCurrentIndex(current);
}

// ---- rows ------------------------------------------------------------------

QList<const PurchaseRow *> PurchaseEditor::_rowPointers() const
{
    QList<const PurchaseRow *> out;
    out.reserve(static_cast<qsizetype>(_rows.size()));
    for (const PurchaseRow *r : _rows)
        out.append(r);
    return out;
}

QList<const PurchaseRow *> PurchaseEditor::_validRows() const
{
    QList<const PurchaseRow *> out;
    for (const PurchaseRow *r : _rows) {
        if (r->isValid())
            out.append(r);
    }
    return out;
}

int PurchaseEditor::validCount() const
{
    return static_cast<int>(
        std::count_if(_rows.begin(), _rows.end(), [](const PurchaseRow *r) { return r->isValid(); }));
}

double PurchaseEditor::_billDiscount() const
{
    return PurchaseSummary::readPercent(_billDiscField->text());
}

double PurchaseEditor::subtotalAmount() const
{
    double sum = 0;
    for (const PurchaseRow *r : _rows) {
        if (r->isValid())
            sum += r->amount();
    }
    return sum;
}

double PurchaseEditor::totalAmount() const
{
    const double d = _billDiscount();
    const double sub = subtotalAmount();
    // Above 100 % is refused at the save; the running total never goes below nothing meanwhile.
    return d > 0 ? sub * (1 - std::min(d, 100.0) / 100) : sub;
}

int PurchaseEditor::totalQty() const
{
    int sum = 0;
    for (const PurchaseRow *r : _rows) {
        if (r->isValid())
            sum += r->quantity();
    }
    return sum;
}

QString PurchaseEditor::invoiceNo() const
{
    return _invoiceNoField->text();
}

bool PurchaseEditor::isEmptyForm() const
{
    if (_distributor && !_distributor->name.trimmed().isEmpty())
        return false;
    if (!_invoiceNoField->text().trimmed().isEmpty() || _billDiscount() != 0)
        return false;
    return std::all_of(_rows.begin(), _rows.end(), [](const PurchaseRow *r) {
        return r->nameText().trimmed().isEmpty() && r->batchText().trimmed().isEmpty()
            && r->rateText().trimmed().isEmpty() && r->mrpText().trimmed().isEmpty()
            && r->barcodeText().trimmed().isEmpty() && r->companyText().trimmed().isEmpty();
    });
}

int PurchaseEditor::activeRowIndex() const
{
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i] == _activeRow.data())
            return static_cast<int>(i);
    }
    return -1;
}

bool PurchaseEditor::_holds(const PurchaseRow *row) const
{
    return row && std::find(_rows.begin(), _rows.end(), row) != _rows.end();
}

MedicineRowEditor *PurchaseEditor::_cardOf(const PurchaseRow *row) const
{
    for (MedicineRowEditor *c : _cards) {
        if (c->row() == row)
            return c;
    }
    return nullptr;
}

void PurchaseEditor::addRow()
{
    if (isBusy())
        return;
    _appendRow(new PurchaseRow(this));
    _recalc();
}

MedicineRowEditor *PurchaseEditor::_appendRow(PurchaseRow *row)
{
    row->setParent(this);
    _rows.push_back(row);
    QPointer<PurchaseRow> guard(row);
    auto *card = new MedicineRowEditor(
        row, [this, guard] { return _lookupRowBarcode(guard.data()); }, _content);
    _cards.push_back(card);
    _rowsLayout->addWidget(card);
    connect(card, &MedicineRowEditor::removeRequested, this, [this, guard] { _removeRow(guard.data()); });
    connect(card, &MedicineRowEditor::focused, this, [this, guard] { _activeRow = guard; });
    connect(card, &MedicineRowEditor::changed, this, [this, guard] {
        _activeRow = guard;
        _recalc();
        emit changed();
    });
    connect(card, &MedicineRowEditor::finished, this, [this, guard] {
        const auto it = std::find(_rows.begin(), _rows.end(), guard.data());
        if (it != _rows.end() && it + 1 != _rows.end())
            _cardOf(*(it + 1))->focusName();
    });
    _renumber();
    return card;
}

void PurchaseEditor::_renumber()
{
    for (size_t i = 0; i < _cards.size(); ++i)
        _cards[i]->setIndex(static_cast<int>(i));
}

void PurchaseEditor::_removeRow(PurchaseRow *row)
{
    if (isBusy() || !_holds(row))
        return;
    if (_rows.size() <= 1) {
        showInfo(this, QStringLiteral("At least one row is needed"));
        return;
    }
    const auto it = std::find(_rows.begin(), _rows.end(), row);
    const auto index = it - _rows.begin();
    _rows.erase(it);
    MedicineRowEditor *card = _cards[static_cast<size_t>(index)];
    _cards.erase(_cards.begin() + index);
    // Hiding a card that holds the focus moves it on; that move is no
    // choice of the clerk and must not pick the active row.
    const QPointer<PurchaseRow> active = _activeRow;
    card->hide();
    _activeRow = active;
    if (_activeRow.data() == row)
        _activeRow.clear();
    card->deleteLater();
    _storedIds.remove(row);
    row->deleteLater();
    _renumber();
    _recalc();
    emit changed();
    showSuccess(this, QStringLiteral("Deleted Successfully"));
}

void PurchaseEditor::_replaceRows(int blankIfNone)
{
    for (MedicineRowEditor *c : _cards) {
        c->hide();
        c->deleteLater();
    }
    for (PurchaseRow *r : _rows)
        r->deleteLater();
    _cards.clear();
    _rows.clear();
    _storedIds.clear();
    _activeRow.clear();
    for (int i = 0; i < blankIfNone; ++i)
        _appendRow(new PurchaseRow(this));
}

void PurchaseEditor::_resetForm()
{
    _replaceRows(1);
    _activeRow.clear();
    _distributor.reset();
    _showDistributor();
    _invoiceNoField->clear();
    _billDiscField->setText(QStringLiteral("0"));
    _invoiceDate = today();
    _dateField->setDate(_invoiceDate);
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
}

void PurchaseEditor::_recalc()
{
    _heading->setText(QStringLiteral("Medicines (%1/%2)").arg(validCount()).arg(_rows.size()));
}

void PurchaseEditor::_setLocked(bool locked)
{
    for (MedicineRowEditor *c : _cards)
        c->setEnabled(!locked);
    _distributorChoice->setEnabled(!locked);
    _invoiceNoField->setReadOnly(locked);
    _dateField->setEnabled(!locked);
    _billDiscField->setReadOnly(locked);
}

// ---- barcode, history and phone scans -----------------------------------------

Future<Done> PurchaseEditor::_lookupRowBarcode(PurchaseRow *target)
{
    if (!_holds(target) || target->barcodeText().trimmed().isEmpty())
        return Future<Done>::resolved(Done {});
    Future<Done> done;
    QPointer<PurchaseRow> row(target);
    const auto report = [this, done](const QString &outcome) {
        Future<Done>(done).resolve(Done {});
        if (outcome == QLatin1String("matched"))
            showSuccess(this, QStringLiteral("Barcode matched — details filled"));
        else if (outcome == QLatin1String("history"))
            showSuccess(this, QStringLiteral("Filled rate/MRP from your stock history"));
        else
            showError(this, QStringLiteral("Barcode not found — enter manually"));
    };
    const auto fromHistory = [this, row, report]() {
        if (!_holds(row.data()) || !PurchaseFill::wantsHistory(*row)) {
            report(QString());
            return;
        }
        _inventory.fetchStock(QString(), row->nameText().trimmed())
            .then(
                this,
                [this, row, report](const QList<StockBatch> &batches) {
                    // A row removed meanwhile is not written into.
                    const bool filled = _holds(row.data()) && PurchaseFill::fromHistory(*row, batches);
                    if (filled) {
                        _recalc();
                        // The section's header shows the new amount like after any other change.
                        emit changed();
                    }
                    report(filled ? QStringLiteral("history") : QString());
                },
                [report](const ApiException &) { report(QString()); });
    };
    _inventory.barcodeLookup(target->barcodeText().trimmed())
        .then(
            this,
            [this, row, report, fromHistory](const BarcodeLookupResult &result) {
                if (!result.isMatch()) {
                    fromHistory();
                    return;
                }
                if (_holds(row.data())) {
                    PurchaseFill::fromLookup(*row, result);
                    _recalc();
                    emit changed();
                }
                report(QStringLiteral("matched"));
            },
            [fromHistory](const ApiException &) { fromHistory(); });
    return done;
}

void PurchaseEditor::onPhoneScan(const QString &code, int qty)
{
    if (isBusy()) {
        _queuedScans.append({ code, qty });
        return;
    }
    _applyPhoneScan(code, qty);
}

void PurchaseEditor::_applyPhoneScan(const QString &code, int qty)
{
    PurchaseRow *target = _activeRow.data();
    if (_holds(target) && target->barcodeText().trimmed().isEmpty()) {
        target->setBarcodeText(code);
        const QString q = target->qtyText().trimmed();
        if (q.isEmpty() || q == QLatin1String("1"))
            target->setQtyText(QString::number(qty));
    } else {
        target = new PurchaseRow(this);
        target->setBarcodeText(code);
        target->setQtyText(QString::number(qty));
        _appendRow(target);
        _activeRow = target;
    }
    _recalc();
    emit changed();
    _lookupRowBarcode(target);
}

void PurchaseEditor::_flushQueuedScans()
{
    const auto queued = std::exchange(_queuedScans, {});
    for (const auto &[code, qty] : queued)
        _applyPhoneScan(code, qty);
}

// ---- drafts ----------------------------------------------------------------

void PurchaseEditor::saveAsDraft()
{
    if (_rows.empty()) {
        showError(this, QStringLiteral("Nothing to save"));
        return;
    }
    const PurchaseDraft draft = PurchaseDraft::fromEditor(_distributor ? _distributor->name : QString(),
        _invoiceDate.startOfDay(), _invoiceNoField->text().trimmed(), _rowPointers(), _billDiscount());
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
            if (yes && !isBusy())
                _applyDraft(draft);
        });
}

void PurchaseEditor::_applyDraft(const PurchaseDraft &draft)
{
    _replaceRows(0);
    _chooseDistributor(draft.distributorName, Qt::CaseInsensitive);
    _showDistributor();
    _invoiceNoField->setText(draft.invoiceNo);
    if (draft.invoiceDate.isValid()) {
        _invoiceDate = draft.invoiceDate.date();
        _dateField->setDate(_invoiceDate);
    }
    _billDiscField->setText(PurchaseSummary::percent(draft.billDiscount));
    for (const PurchaseRowData &data : draft.rows) {
        auto *row = new PurchaseRow(this);
        data.applyToRow(*row);
        _appendRow(row);
    }
    if (_rows.empty())
        _appendRow(new PurchaseRow(this));
    _activeRow = _rows.front();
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
    if (isBusy())
        return false;
    if (editing && invoiceNo.trimmed().isEmpty()) {
        showError(this, PurchaseFill::noInvoiceMessage());
        return false;
    }
    if (editing && !PurchaseFill::linesEditable(items)) {
        showError(this, PurchaseFill::notEditableMessage());
        return false;
    }
    _replaceRows(0);
    _chooseDistributor(merchantName, Qt::CaseInsensitive);
    _showDistributor();
    _invoiceNoField->setText(invoiceNo);
    if (const auto d = PurchaseFill::billDate(purchaseDate)) {
        _invoiceDate = *d;
        _dateField->setDate(_invoiceDate);
    }
    _origPurchaseIds.clear();
    for (const QJsonObject &item : items) {
        auto *row = new PurchaseRow(this);
        PurchaseFill::fromBillItem(*row, item);
        _appendRow(row);
        if (editing) {
            const int id = PurchaseFill::purchaseIdOf(item);
            _storedIds.insert(row, id);
            _origPurchaseIds.append(id);
        }
    }
    if (_rows.empty())
        _appendRow(new PurchaseRow(this));
    _activeRow = _rows.front();
    if (editing) {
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
        QString message = QStringLiteral("Add at least one medicine with name + quantity");
        for (const PurchaseRow *r : _rows) {
            if (const auto e = r->validationError()) {
                message = *e;
                break;
            }
        }
        showError(this, message);
        return;
    }

    // A draft or an old bill can bring a discount the field would refuse; it never makes a negative total.
    if (_billDiscount() > 100) {
        showError(this, kDiscountTooLarge);
        return;
    }
    PurchaseSummary summary = PurchaseSummary::of(_rowPointers(), _billDiscField->text());
    summary.distributor = _distributor ? _distributor->name : QString();
    summary.invoiceNo = _invoiceNoField->text().trimmed();
    summary.date = _invoiceDate;
    summary.editing = isEditing();
    if (summary.editing) {
        QSet<int> kept;
        for (const PurchaseRow *r : valid) {
            if (_storedIds.contains(r))
                kept.insert(_storedIds.value(r));
        }
        for (int id : _origPurchaseIds)
            summary.storedLinesRemoved += kept.contains(id) ? 0 : 1;
    }

    SaveRequest request;
    for (const PurchaseRow *r : valid) {
        request.items.append(r->toPayload());
        // The sticker labels are made from the rows as confirmed.
        auto copy = std::make_shared<PurchaseRow>();
        PurchaseRowData::fromRow(*r).applyToRow(*copy);
        copy->setExpiryDate(r->expiryDate());
        request.snapshot.append(copy);
    }
    request.distributorName = summary.distributor;
    request.invoiceNo = summary.invoiceNo;
    request.purchaseDate = _invoiceDate.toString(QStringLiteral("yyyy-MM-dd"));
    request.editing = summary.editing;
    request.origInvoiceNo = _origInvoiceNo.value_or(QString());
    request.origMerchantName = _origMerchantName.value_or(QString());
    request.origPurchaseIds = _origPurchaseIds;

    _confirming = true;
    _setLocked(true);
    emit changed();
    if (!_sender->wouldAsk(request.key())) {
        _confirm(summary, request);
        return;
    }
    // The same bill got no clear answer before and may be stored: it goes
    // again only when the clerk says so.
    _sender->askSendAgain().then(this, [this, summary, request](bool again) {
        if (again) {
            _confirm(summary, request);
            return;
        }
        _confirming = false;
        _setLocked(false);
        emit changed();
        _flushQueuedScans();
    });
}

void PurchaseEditor::_confirm(const PurchaseSummary &summary, const SaveRequest &request)
{
    auto *dialog = new PurchaseSummaryDialog(summary, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [this, request](int result) {
        _confirming = false;
        if (result != QDialog::Accepted) {
            _setLocked(false);
            emit changed();
            _flushQueuedScans();
            return;
        }
        _send(request);
    });
    dialog->open();
}

void PurchaseEditor::_send(const SaveRequest &confirmed)
{
    QPointer<PurchaseEditor> self(this);
    // The request goes out, and its outcome is told, even when the editor
    // closes meanwhile; only what follows needs the editor.
    const auto start = [self, confirmed] {
        const auto post = [](const SaveRequest &request) {
            const QString merchant
                = request.distributorName.isEmpty() ? QStringLiteral("Purchase") : request.distributorName;
            InventoryService service;
            return request.editing
                ? service.updatePurchaseBill(request.items, request.invoiceNo, merchant, request.origInvoiceNo,
                    request.origMerchantName, request.origPurchaseIds, request.purchaseDate)
                : service.quickAdd(request.items, request.invoiceNo, merchant, request.purchaseDate);
        };
        if (confirmed.distributorName.isEmpty())
            return post(confirmed);
        Future<QJsonObject> sent;
        DistributorService()
            .ensure(confirmed.distributorName)
            .then(
                nullptr,
                [self, post, confirmed, sent](const EnsuredDistributor &ensured) mutable {
                    SaveRequest request = confirmed;
                    if (!ensured.name.trimmed().isEmpty())
                        request.distributorName = ensured.name;
                    if (self) {
                        self->_chooseDistributor(request.distributorName, Qt::CaseSensitive);
                        self->_showDistributor();
                    }
                    post(request).then(
                        nullptr, [sent](const QJsonObject &a) mutable { sent.resolve(a); },
                        [sent](const ApiException &e) mutable { sent.reject(e); });
                },
                [post, confirmed, sent](const ApiException &) mutable {
                    post(confirmed).then(
                        nullptr, [sent](const QJsonObject &a) mutable { sent.resolve(a); },
                        [sent](const ApiException &e) mutable { sent.reject(e); });
                });
        return sent;
    };
    const auto billsChanged = [self] {
        if (self)
            emit self->mayHaveBeenSaved();
    };
    _sender->send(confirmed.key(), start,
        { .doneText =
                [confirmed](const QJsonObject &answer) {
                    const int n = PurchaseFill::importedCount(answer, static_cast<int>(confirmed.items.size()));
                    return confirmed.editing ? QStringLiteral("Bill updated (%1 item(s))").arg(n)
                                             : QStringLiteral("%1 medicine(s) added to stock!").arg(n);
                },
            .done = [this, confirmed](const QJsonObject &answer) { _finishSave(confirmed, answer); },
            .refused =
                [this](const ApiException &e) {
                    showError(this, e.message.isEmpty() ? QStringLiteral("Save failed") : e.message);
                    _endSave();
                },
            .unknown =
                [this, billsChanged] {
                    billsChanged();
                    _endSave();
                } },
        WriteSender::Resend::AlreadyAsked);
}

void PurchaseEditor::_finishSave(const SaveRequest &request, const QJsonObject &answer)
{
    QList<const PurchaseRow *> stored;
    for (const auto &r : request.snapshot)
        stored.append(r.get());
    const QList<ReceivedLabel> labels = PurchaseFill::labels(stored, PurchaseFill::purchaseIds(answer));

    _resetForm();
    emit saved();
    if (!labels.isEmpty() && stickerHook())
        stickerHook()(this, labels);
    _endSave();
}

void PurchaseEditor::_endSave()
{
    _setLocked(false);
    _recalc();
    emit changed();
    _flushQueuedScans();
}
