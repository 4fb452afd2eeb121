#include "sale_history_panel.h"
#include "app_theme.h"

#include "bill_cancel_confirm_dialog.h"
#include "bill_detail_dialog.h"
#include "bill_history_export.h"
#include "bill_invoice_output.h"
#include "sale_history_date_picker.h"
#include "sale_history_model.h"
#include "sale_history_summary_bar.h"
#include "sale_history_table.h"

#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "clock.h"
#include "export_csv.h"
#include "json_read.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "platform.h"
#include "print_report.h"
#include "toast.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{


QString comboValue(const QComboBox *combo)
{
    return combo->currentData().toString();
}

QComboBox *makeCombo(const QString &name, const QList<std::pair<QString, QString>> &items, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const auto &[label, value] : items)
        combo->addItem(label, value);
    return combo;
}

/// A typed amount bound: a positive number, else 0 (no bound).
double amountBound(const QLineEdit *field)
{
    const std::optional<double> v = Json::parseDoubleText(field->text().trimmed());
    return v && *v > 0 ? *v : 0.0;
}

QString failureText(const ApiException &e, const QString &fallback)
{
    return e.message.isEmpty() ? fallback : e.message;
}

} // namespace

SaleHistoryPanel::SaleHistoryPanel(QWidget *parent)
    : QWidget(parent)
    , _model(new SaleHistoryModel(this))
{
    setObjectName(QStringLiteral("saleHistoryPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    _buildHeader(layout);
    _buildFilters(layout);
    _summaryBar = new SaleHistorySummaryBar(this);
    _summaryBar->hide();
    layout->addWidget(_summaryBar);
    _buildBody(layout);

    _amountTimer.setSingleShot(true);
    _amountTimer.setInterval(kAmountDelayMs);
    connect(&_amountTimer, &QTimer::timeout, this, [this] { _load(true); });

    _load(true);
    _loadCustomers();
}

SaleHistoryPanel::~SaleHistoryPanel() = default;

void SaleHistoryPanel::_buildHeader(QVBoxLayout *layout)
{
    auto *header = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("historyTitle"));
    _title->setTextFormat(Qt::PlainText);
    QFont f = _title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    _title->setFont(f);
    auto *line = new QLabel(QStringLiteral("Bills, payments, dues \u2014 tap a row for details"), this);
    line->setTextFormat(Qt::PlainText);
    line->setProperty("tone", "muted");
    texts->addWidget(_title);
    texts->addWidget(line);
    header->addLayout(texts, 1);

    _refresh = new QToolButton(this);
    _refresh->setObjectName(QStringLiteral("refreshButton"));
    _refresh->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::refresh, AppTheme::current().primary, 22));
    _refresh->setToolTip(QStringLiteral("Refresh"));
    _refresh->setAccessibleName(QStringLiteral("Refresh"));
    _refresh->setAutoRaise(true);
    connect(_refresh, &QToolButton::clicked, this, [this] {
        _load(true);
        _loadCustomers();
    });
    header->addWidget(_refresh);

    _csv = new QPushButton(
        MaterialIcons::icon(MaterialIcons::Glyph::fileDownload, AppTheme::current().primary, 18), QStringLiteral("CSV"), this);
    _csv->setObjectName(QStringLiteral("csvButton"));
    _csv->setProperty("variant", QStringLiteral("outlined"));
    auto *csvRow = new QHBoxLayout(_csv);
    csvRow->setContentsMargins(10, 0, 0, 0);
    _csvSpinner = new BusySpinner(_csv);
    _csvSpinner->setDiameter(14, 2);
    _csvSpinner->setColor(AppTheme::current().primary);
    _csvSpinner->hide();
    csvRow->addWidget(_csvSpinner);
    csvRow->addStretch(1);
    connect(_csv, &QPushButton::clicked, this, [this] { _export(false); });
    header->addWidget(_csv);

    _print
        = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::print, AppTheme::current().primary, 18), QStringLiteral("Print"), this);
    _print->setObjectName(QStringLiteral("printButton"));
    _print->setProperty("variant", QStringLiteral("outlined"));
    connect(_print, &QPushButton::clicked, this, [this] { _export(true); });
    header->addWidget(_print);
    layout->addLayout(header);
}

void SaleHistoryPanel::_buildFilters(QVBoxLayout *layout)
{
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("searchField"));
    _search->setPlaceholderText(QStringLiteral("Search invoice / customer / phone\u2026"));
    _search->addAction(MaterialIcons::icon(MaterialIcons::Glyph::search, AppTheme::current().mutedText, 18), QLineEdit::LeadingPosition);
    QAction *go = _search->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::arrowForward, AppTheme::current().primary, 18), QLineEdit::TrailingPosition);
    go->setObjectName(QStringLiteral("searchGo"));
    go->setToolTip(QStringLiteral("Search"));
    connect(go, &QAction::triggered, this, [this] { _load(true); });
    connect(_search, &QLineEdit::returnPressed, this, [this] { _load(true); });
    connect(_search, &QLineEdit::textEdited, this, &SaleHistoryPanel::_refreshView);
    first->addWidget(_search, 1);

    _status = makeCombo(QStringLiteral("statusFilter"),
        { { QStringLiteral("All status"), QString() }, { QStringLiteral("Completed"), QStringLiteral("completed") },
            { QStringLiteral("Cancelled"), QStringLiteral("cancelled") } },
        this);
    _payment = makeCombo(QStringLiteral("paymentFilter"),
        { { QStringLiteral("All pay"), QString() }, { QStringLiteral("Cash"), QStringLiteral("cash") },
            { QStringLiteral("UPI"), QStringLiteral("upi") }, { QStringLiteral("Card"), QStringLiteral("card") },
            { QStringLiteral("Credit"), QStringLiteral("credit") } },
        this);
    first->addWidget(_status);
    first->addWidget(_payment);

    _dueOnly = new QPushButton(QStringLiteral("Due only"), this);
    _dueOnly->setObjectName(QStringLiteral("dueOnlyChip"));
    _dueOnly->setCheckable(true);
    _dueOnly->setProperty("variant", QStringLiteral("outlined"));
    connect(_dueOnly, &QPushButton::toggled, this, [this] { _load(true); });
    first->addWidget(_dueOnly);

    _clear = new QPushButton(QStringLiteral("Clear"), this);
    _clear->setObjectName(QStringLiteral("clearFiltersButton"));
    _clear->setProperty("variant", QStringLiteral("text"));
    connect(_clear, &QPushButton::clicked, this, &SaleHistoryPanel::_clearFilters);
    first->addWidget(_clear);
    layout->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    _from = new QPushButton(QStringLiteral("From"), this);
    _from->setObjectName(QStringLiteral("fromDateButton"));
    _from->setProperty("variant", QStringLiteral("outlined"));
    _from->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::calendarToday, AppTheme::current().primary, 16));
    connect(_from, &QPushButton::clicked, this, [this] { _pickDate(true); });
    _to = new QPushButton(QStringLiteral("To"), this);
    _to->setObjectName(QStringLiteral("toDateButton"));
    _to->setProperty("variant", QStringLiteral("outlined"));
    _to->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::calendarToday, AppTheme::current().primary, 16));
    connect(_to, &QPushButton::clicked, this, [this] { _pickDate(false); });
    _clearDatesButton = new QToolButton(this);
    _clearDatesButton->setObjectName(QStringLiteral("clearDatesButton"));
    _clearDatesButton->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::close, AppTheme::current().mutedText, 18));
    _clearDatesButton->setToolTip(QStringLiteral("Clear dates"));
    _clearDatesButton->setAccessibleName(QStringLiteral("Clear dates"));
    _clearDatesButton->setAutoRaise(true);
    connect(_clearDatesButton, &QToolButton::clicked, this, &SaleHistoryPanel::_clearDates);
    second->addWidget(_from);
    second->addWidget(_to);
    second->addWidget(_clearDatesButton);

    _customer = makeCombo(QStringLiteral("customerFilter"), { { QStringLiteral("All customers"), QString() } }, this);
    _customer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _customer->setMinimumContentsLength(16);
    _customer->view()->setTextElideMode(Qt::ElideRight);
    _counter = makeCombo(QStringLiteral("counterFilter"), { { QStringLiteral("All counters"), QString() } }, this);
    _counter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _counter->setMinimumContentsLength(12);
    second->addWidget(_customer);
    second->addWidget(_counter);

    for (QComboBox *combo : { _status, _payment, _customer, _counter })
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { _load(true); });

    _min = new QLineEdit(this);
    _min->setObjectName(QStringLiteral("minAmountField"));
    _min->setPlaceholderText(QStringLiteral("Min \u20B9"));
    _max = new QLineEdit(this);
    _max->setObjectName(QStringLiteral("maxAmountField"));
    _max->setPlaceholderText(QStringLiteral("Max \u20B9"));
    for (QLineEdit *field : { _min, _max }) {
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        field->setMaximumWidth(110);
        connect(field, &QLineEdit::textEdited, this, [this] {
            _amountTimer.start();
            _refreshView();
        });
        second->addWidget(field);
    }
    second->addStretch(1);
    layout->addLayout(second);
}

void SaleHistoryPanel::_buildBody(QVBoxLayout *layout)
{
    _body = new LoadStateView(this);
    _body->setObjectName(QStringLiteral("historyBody"));
    _body->spinner()->setObjectName(QStringLiteral("historySpinner"));
    _body->spinner()->setColor(AppTheme::current().primary);
    _body->setErrorObjectName(QStringLiteral("historyError"));
    _body->setEmptyText(QStringLiteral("No sales found"), QStringLiteral("historyEmpty"));
    connect(_body, &LoadStateView::retryRequested, this, [this] { _load(true); });

    auto *list = new QWidget(_body);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(8);
    auto *card = new QFrame(list);
    card->setProperty("card", true);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    _table = new SaleHistoryTable(_model, card);
    _table->setObjectName(QStringLiteral("billTable"));
    cardLayout->addWidget(_table);
    listLayout->addWidget(card, 1);
    _loadMore = new QPushButton(QStringLiteral("Load more"), list);
    _loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    _loadMore->setProperty("variant", QStringLiteral("outlined"));
    connect(_loadMore, &QPushButton::clicked, this, [this] { _load(false); });
    listLayout->addWidget(_loadMore, 0, Qt::AlignHCenter);
    _body->setContent(list);

    connect(_table, &SaleHistoryTable::openRequested, this, &SaleHistoryPanel::_openDetail);
    connect(_table, &SaleHistoryTable::actionRequested, this, &SaleHistoryPanel::_invoiceAction);
    layout->addWidget(_body, 1);
}

SaleFilters SaleHistoryPanel::currentFilters() const
{
    SaleFilters f;
    f.dateFrom = _fromDate ? _fromDate->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    f.dateTo = _toDate ? _toDate->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    f.search = _search->text().trimmed();
    f.paymentMethod = comboValue(_payment);
    f.status = comboValue(_status);
    f.customer = comboValue(_customer);
    f.soldBy = comboValue(_counter);
    f.minTotal = amountBound(_min);
    f.maxTotal = amountBound(_max);
    f.dueOnly = _dueOnly->isChecked();
    return f;
}

bool SaleHistoryPanel::hasActiveFilters() const
{
    return !comboValue(_status).isEmpty() || !comboValue(_payment).isEmpty() || !comboValue(_customer).isEmpty()
        || !comboValue(_counter).isEmpty() || _dueOnly->isChecked() || _fromDate || _toDate
        || !_min->text().trimmed().isEmpty() || !_max->text().trimmed().isEmpty()
        || !_search->text().trimmed().isEmpty();
}

void SaleHistoryPanel::_load(bool reset)
{
    if (!reset && (_loadingMore || _loading || !_hasMore))
        return;
    // Bills belong to the logged-in pharmacy: without one there is nothing to ask for.
    if (!AppContext::instance().auth().pharmacyId()) {
        _loading = false;
        _refreshView();
        return;
    }
    if (reset) {
        ++_generation;
        // This load reads the amount fields as they are now: a pending debounce has nothing left to do.
        _amountTimer.stop();
        _loading = true;
        _loadingMore = false;
        _error.reset();
        _offset = 0;
        _hasMore = true;
        _detailCache.clear();
        _pendingDetails.clear();
    } else {
        _loadingMore = true;
    }
    _refreshView();

    const quint64 generation = _generation;
    const SaleFilters filters = currentFilters();
    auto failed = [this, generation](const ApiException &e) {
        if (generation != _generation)
            return;
        _error = failureText(e, QStringLiteral("Failed to load sales"));
        _loading = false;
        _loadingMore = false;
        _refreshView();
        if (_focusWhenLoaded)
            focusBills();
    };

    if (!reset) {
        _service.list(filters, _offset)
            .then(
                this,
                [this, generation](const QList<SaleInvoice> &bills) {
                    if (generation != _generation || !_loadingMore)
                        return;
                    _model->appendBills(bills);
                    _offset += static_cast<int>(bills.size());
                    _hasMore = bills.size() >= SalesService::kPageSize;
                    _loadingMore = false;
                    _refreshView();
                },
                failed);
        return;
    }

    _service.list(filters, 0)
        .then(
            this,
            [this, generation, filters](const QList<SaleInvoice> &bills) {
                if (generation != _generation)
                    return;
                _service.summary(filters).then(
                    this,
                    [this, generation, bills](const SalesHistorySummary &summary) {
                        if (generation == _generation)
                            _applyFirstPage(bills, summary);
                    },
                    [this, generation, bills](const ApiException &) {
                        if (generation == _generation)
                            _applyFirstPage(bills, std::nullopt);
                    });
            },
            failed);
}

void SaleHistoryPanel::_applyFirstPage(
    const QList<SaleInvoice> &bills, const std::optional<SalesHistorySummary> &summary)
{
    _model->setBills(bills);
    _summary = summary;
    // Only a new summary rebuilds the chips; the view refreshes on every keystroke.
    if (summary)
        _summaryBar->setSummary(*summary);
    bool counterDropped = false;
    if (summary) {
        const QString selected = comboValue(_counter);
        counterDropped = !selected.isEmpty() && !summary->soldByOptions.contains(selected);
        _setCounterOptions(summary->soldByOptions);
    }
    _offset = static_cast<int>(bills.size());
    _hasMore = bills.size() >= SalesService::kPageSize;
    _loading = false;
    _loadingMore = false;
    _refreshView();
    if (_focusWhenLoaded)
        focusBills();
    // The counter filter went back to "All counters"; the page just shown was
    // fetched for the old counter, so fetch the one the filters now say.
    if (counterDropped)
        _load(true);
}

void SaleHistoryPanel::focusBills()
{
    _focusWhenLoaded = _loading;
    if (_loading || !isVisible())
        return;
    if (_model->rowCount() > 0 && _table->isVisible())
        _table->setFocus(Qt::OtherFocusReason);
    else
        _search->setFocus(Qt::OtherFocusReason);
}

void SaleHistoryPanel::_setCounterOptions(const QStringList &options)
{
    const QString selected = comboValue(_counter);
    const QSignalBlocker block(_counter);
    _counter->clear();
    _counter->addItem(QStringLiteral("All counters"), QString());
    for (const QString &name : options)
        _counter->addItem(name, name);
    const int index = selected.isEmpty() ? 0 : _counter->findData(selected);
    _counter->setCurrentIndex(index < 0 ? 0 : index);
}

void SaleHistoryPanel::_setCustomerNames(const QStringList &names)
{
    const QString selected = comboValue(_customer);
    const QSignalBlocker block(_customer);
    _customer->clear();
    _customer->addItem(QStringLiteral("All customers"), QString());
    for (const QString &name : names)
        _customer->addItem(name, name);
    if (selected.isEmpty())
        return;
    // The customer in effect stays shown even when the fresh list no longer names it.
    int index = _customer->findData(selected);
    if (index < 0) {
        _customer->addItem(selected, selected);
        index = _customer->count() - 1;
    }
    _customer->setCurrentIndex(index);
}

void SaleHistoryPanel::_loadCustomers()
{
    if (!AppContext::instance().auth().pharmacyId())
        return;
    _service.customers().then(this, [this](const QList<SaleCustomer> &customers) {
        QStringList names;
        for (const SaleCustomer &c : customers) {
            if (!c.name.isEmpty() && !names.contains(c.name))
                names.append(c.name);
        }
        _setCustomerNames(names);
    });
}

Future<SalesService::Detail> SaleHistoryPanel::_fetchDetail(int invoiceId)
{
    auto cached = _detailCache.constFind(invoiceId);
    if (cached != _detailCache.constEnd())
        return Future<SalesService::Detail>::resolved(cached.value());
    auto pending = _pendingDetails.constFind(invoiceId);
    if (pending != _pendingDetails.constEnd())
        return pending.value();

    Future<SalesService::Detail> out;
    _pendingDetails.insert(invoiceId, out);
    const quint64 generation = _generation;
    _service.detail(invoiceId).then(
        this,
        [this, invoiceId, generation, out](const SalesService::Detail &detail) mutable {
            // A detail asked for before a reload does not refill the emptied cache.
            if (generation == _generation) {
                _pendingDetails.remove(invoiceId);
                _detailCache.insert(invoiceId, detail);
            }
            out.resolve(detail);
        },
        [this, invoiceId, generation, out](const ApiException &e) mutable {
            if (generation == _generation)
                _pendingDetails.remove(invoiceId);
            out.reject(e);
        });
    return out;
}

void SaleHistoryPanel::_openDetail(int row)
{
    if (row < 0 || row >= _model->rowCount() || _openingDetail || _detailDialog)
        return;
    _openingDetail = true;
    _fetchDetail(_model->bill(row).invoiceId)
        .then(
            this,
            [this](const SalesService::Detail &detail) {
                _openingDetail = false;
                auto *dialog = new BillDetailDialog(detail.first, detail.second, !detail.first.isCancelled(), this);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                _detailDialog = dialog;
                connect(dialog, &BillDetailDialog::cancelRequested, this, [this, dialog] { _confirmCancel(dialog); });
                connect(dialog, &QDialog::finished, this, [this](int result) {
                    if (result == QDialog::Accepted)
                        _load(true);
                });
                dialog->open();
            },
            [this](const ApiException &e) {
                _openingDetail = false;
                showError(this, failureText(e, QStringLiteral("Failed to load bill")));
            });
}

void SaleHistoryPanel::_confirmCancel(BillDetailDialog *dialog)
{
    if (dialog->isCancelling())
        return;
    auto *confirm = new BillCancelConfirmDialog(dialog->invoice().invoiceNo, dialog);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<BillDetailDialog> guard(dialog);
    connect(confirm, &QDialog::finished, this, [this, guard](int result) {
        if (result == QDialog::Accepted && guard)
            _sendCancel(guard);
    });
    confirm->open();
}

void SaleHistoryPanel::_sendCancel(BillDetailDialog *dialog)
{
    if (dialog->isCancelling())
        return;
    dialog->setCancelling(true);
    const int invoiceId = dialog->invoice().invoiceId;
    QPointer<BillDetailDialog> guard(dialog);
    _service.cancel(invoiceId).then(
        this,
        [this, guard, invoiceId](const QJsonObject &answer) {
            _detailCache.remove(invoiceId);
            _pendingDetails.remove(invoiceId);
            if (!guard || !guard->isVisible()) {
                // The dialog was closed while the cancellation ran: the bill
                // changed all the same, so the list must not keep showing it
                // as it was.
                _load(true);
                return;
            }
            const QString warning = Json::toText(answer.value(QStringLiteral("warning")));
            if (!warning.isEmpty())
                showInfo(this, QStringLiteral("Bill cancelled \u2014 ") + warning);
            else
                showSuccess(this, QStringLiteral("Bill cancelled \u2014 stock restored"));
            guard->done(QDialog::Accepted);
        },
        [guard](const ApiException &e) {
            if (!guard)
                return;
            guard->setCancelling(false);
            if (guard->isVisible())
                showError(guard, failureText(e, QStringLiteral("Request failed")));
        });
}

void SaleHistoryPanel::_invoiceAction(int row, SaleHistoryDelegate::Action action)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    const int invoiceId = _model->bill(row).invoiceId;
    // Each action holds its own mark, so one finishing never clears another's.
    _model->addBusy(invoiceId);
    _fetchDetail(invoiceId).then(
        this,
        [this, invoiceId, action](const SalesService::Detail &detail) {
            if (action == SaleHistoryDelegate::Action::Print)
                printBillInvoice(this, detail.first, detail.second);
            else
                downloadBillInvoice(this, detail.first, detail.second);
            _model->removeBusy(invoiceId);
        },
        [this, invoiceId](const ApiException &e) {
            _model->removeBusy(invoiceId);
            showError(this, failureText(e, QStringLiteral("Failed to load bill")));
        });
}

void SaleHistoryPanel::_export(bool print)
{
    if (_exporting)
        return;
    _exporting = true;
    _refreshView();
    const SaleFilters filters = currentFilters();
    _service.exportAll(filters).then(
        this,
        [this, filters, print](const QList<SaleInvoice> &bills) {
            const BillHistoryExport::Capped kept = BillHistoryExport::cap(bills);
            const ExportTable table = BillHistoryExport::table(kept.bills,
                BillHistoryExport::rangeLabel(filters.dateFrom, filters.dateTo), kept.note, Platform::clock().now());
            if (print)
                printReport(this, table);
            else
                exportCsv(this, table);
            _exporting = false;
            _refreshView();
        },
        [this](const ApiException &e) {
            showError(this, failureText(e, QStringLiteral("Failed to export sales")));
            _exporting = false;
            _refreshView();
        });
}

void SaleHistoryPanel::_pickDate(bool from)
{
    const QDate today = Platform::clock().now().date();
    const std::optional<QDate> current = from ? _fromDate : _toDate;
    auto *picker = new SaleHistoryDatePicker(current.value_or(today), QDate(2023, 1, 1), today, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::accepted, this, [this, picker, from] {
        (from ? _fromDate : _toDate) = picker->selectedDate();
        _load(true);
    });
    picker->open();
}

void SaleHistoryPanel::_clearDates()
{
    _fromDate.reset();
    _toDate.reset();
    _load(true);
}

void SaleHistoryPanel::_clearFilters()
{
    for (QComboBox *combo : { _status, _payment, _customer, _counter }) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(0);
    }
    {
        const QSignalBlocker block(_dueOnly);
        _dueOnly->setChecked(false);
    }
    _fromDate.reset();
    _toDate.reset();
    _min->clear();
    _max->clear();
    _search->clear();
    _load(true);
}

void SaleHistoryPanel::_refreshView()
{
    _title->setText(QStringLiteral("Sales History (%1)").arg(_model->rowCount()));
    _refresh->setEnabled(!_loading);
    _csv->setEnabled(!_exporting);
    _print->setEnabled(!_exporting);
    _csv->setIcon(_exporting
            ? QIcon()
            : MaterialIcons::icon(MaterialIcons::Glyph::fileDownload, AppTheme::current().primary, 18));
    _csvSpinner->setVisible(_exporting);

    _clear->setVisible(hasActiveFilters());
    _from->setText(_fromDate ? _fromDate->toString(QStringLiteral("MM-dd")) : QStringLiteral("From"));
    _to->setText(_toDate ? _toDate->toString(QStringLiteral("MM-dd")) : QStringLiteral("To"));
    _clearDatesButton->setVisible(_fromDate || _toDate);

    _summaryBar->setVisible(_summary.has_value());

    if (_loading)
        _body->showLoading();
    else if (_error)
        _body->showError(*_error);
    else if (_model->rowCount() == 0)
        _body->showEmpty();
    else
        _body->showContent();
    _loadMore->setVisible(_hasMore);
    _loadMore->setEnabled(!_loadingMore);
    _loadMore->setText(_loadingMore ? QStringLiteral("Loading\u2026") : QStringLiteral("Load more"));
}
