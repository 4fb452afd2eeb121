/*
 * Runs the bill history screen: it fetches the bills page by page for the current filters, shows
 * them with their summary, and starts details, cancellation, invoice output and export from there.
 * A first page goes through _load(true), the list request, the summary request and
 * _applyFirstPage(); further pages are appended straight to the model. Each reset raises
 * _generation, and answers carrying an older number are dropped. Methods change the state fields
 * first and then call _refreshView(), which derives the widgets from them. Bill details come
 * through one shared cache, emptied at each reset.
 */
#include "sale_history_panel.h"
#include "app_theme.h"

#include "bill_cancel_confirm_dialog.h"
#include "bill_detail_dialog.h"
#include "bill_history_export.h"
#include "bill_invoice_output.h"
#include "sale_detail_cache.h"
#include "sale_history_filter_bar.h"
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
#include "write_sender.h"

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

// Takes the exception's own message and uses the fallback only when that is empty, so an error
// never shows as a blank text.
QString failureText(const ApiException &e, const QString &fallback)
{
    return e.message.isEmpty() ? fallback : e.message;
}

} // namespace

SaleHistoryPanel::SaleHistoryPanel(QWidget *parent)
    : QWidget(parent)
    , _model(new SaleHistoryModel(this))
    , _details(new SaleDetailCache(this))
    , _cancelSender(new WriteSender(this,
          { QStringLiteral("the bill"), QStringLiteral("cancelled"), QStringLiteral("the Sales History"),
              QStringLiteral("cancelling"), QStringLiteral("Request failed") }))
{
    setObjectName(QStringLiteral("saleHistoryPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    _buildHeader(layout);
    _filters = new SaleHistoryFilterBar(this);
    // A changed filter starts again from the first page, while an edit that does not reload yet
    // only redraws the state of the widgets.
    connect(_filters, &SaleHistoryFilterBar::changed, this, [this] { _load(true); });
    connect(_filters, &SaleHistoryFilterBar::edited, this, &SaleHistoryPanel::_refreshView);
    layout->addWidget(_filters);
    _summaryBar = new SaleHistorySummaryBar(this);
    _summaryBar->hide();
    layout->addWidget(_summaryBar);
    _buildBody(layout);

    // Has to come after all the building above: _load() reads the filter bar at once and
    // _refreshView() touches the title, the buttons, the summary bar and the body.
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
    connect(_refresh, &QToolButton::clicked, this, &SaleHistoryPanel::reload);
    header->addWidget(_refresh);

    _csv = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::fileDownload, AppTheme::current().primary, 18),
        QStringLiteral("CSV"), this);
    _csv->setObjectName(QStringLiteral("csvButton"));
    _csv->setProperty("variant", QStringLiteral("outlined"));
    // The layout sits on the button itself, which puts the spinner inside it at the left.
    // _refreshView() takes the icon away while the spinner shows.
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

    _print = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::print, AppTheme::current().primary, 18),
        QStringLiteral("Print"), this);
    _print->setObjectName(QStringLiteral("printButton"));
    _print->setProperty("variant", QStringLiteral("outlined"));
    connect(_print, &QPushButton::clicked, this, [this] { _export(true); });
    header->addWidget(_print);
    layout->addLayout(header);
}

void SaleHistoryPanel::_buildBody(QVBoxLayout *layout)
{
    _body = new LoadStateView(this);
    _body->setObjectName(QStringLiteral("historyBody"));
    _body->spinner()->setObjectName(QStringLiteral("historySpinner"));
    _body->spinner()->setColor(AppTheme::current().primary);
    _body->setErrorObjectName(QStringLiteral("historyError"));
    _body->setEmptyText(QStringLiteral("No sales found"), QStringLiteral("historyEmpty"));
    // Retry begins at the first page even when it was a further page that failed, since that error
    // takes the place of the whole list too.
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
    return _filters->filters();
}

bool SaleHistoryPanel::hasActiveFilters() const
{
    return _filters->hasActiveFilters();
}

bool SaleHistoryPanel::hasCachedDetail(int invoiceId) const
{
    return _details->contains(invoiceId);
}

// Fetches the first page when `reset` is true, otherwise the page after the bills already loaded.
// A reset is never refused because another load is running; it supersedes it. A further page is
// asked for only when nothing is loading and the last page was full.
void SaleHistoryPanel::_load(bool reset)
{
    if (!reset && (_loadingMore || _loading || !_hasMore))
        return;
    // Bills belong to the logged-in pharmacy: without one there is nothing to ask for.
    if (!AppContext::instance().auth().pharmacyId()) {
        // Cleared before the refresh, because _refreshView() shows the loading state for as long
        // as this is set.
        _loading = false;
        _refreshView();
        return;
    }
    if (reset) {
        // Requests already on their way keep the number they started with. If one left with 4 and
        // this makes it 5, its answer no longer matches and is ignored.
        ++_generation;
        // This load reads the amount fields as they are now: a pending debounce has nothing left to do.
        _filters->settle();
        _loading = true;
        // A further page still on its way will be dropped by its generation check before it can
        // clear this flag, so it is cleared here; otherwise "Load more" would stay disabled until
        // the new load ends.
        _loadingMore = false;
        _error.reset();
        _offset = 0;
        _hasMore = true;
        // Details fetched before the reload could differ from the new list. The rows themselves
        // stay in the model until the first page arrives.
        _details->clear();
    } else {
        _loadingMore = true;
    }
    _refreshView();

    const quint64 generation = _generation;
    // One copy serves both the list and the summary request, so the two describe the same bills
    // even if a control changes in between.
    const SaleFilters filters = currentFilters();
    // Shared by the first and the further pages. It does nothing for a superseded load, whose
    // flags now belong to the newer one.
    auto failed = [this, generation](const ApiException &e) {
        if (generation != _generation)
            return;
        _error = failureText(e, QStringLiteral("Failed to load sales"));
        _loading = false;
        _loadingMore = false;
        _refreshView();
        // Only after _loading is false: while it is true, focusBills() would just note the wish
        // again.
        if (_focusWhenLoaded)
            focusBills();
    };

    if (!reset) {
        _service.list(filters, _offset)
            .then(
                this,
                [this, generation](const QList<SaleInvoice> &bills) {
                    // Appending is right only for the list this page was asked for; after a reset
                    // the rows before it are different ones.
                    if (generation != _generation || !_loadingMore)
                        return;
                    _model->appendBills(bills);
                    _offset += static_cast<int>(bills.size());
                    // A full page suggests that more follow. With pages of 50, 120 bills come as
                    // 50, 50 and 20, and the 20 ends it. 100 bills need a third, empty answer,
                    // which adds no rows and turns this false.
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
                // The latest bills as they stand may show a sale whose save got no clear answer.
                if (filters.toBody().size() == 0) {
                    // Reported only without filters, since a filtered list can leave out a sale
                    // that was in fact saved.
                    QStringList marks;
                    for (const SaleInvoice &bill : bills)
                        marks.append(bill.mark());
                    WriteSender::listShown(this, QStringLiteral("sales"), marks);
                }
                // The bills wait for the summary so that both appear together. A failed summary is
                // not a failed load: the page is then shown without the summary bar.
                _service.summary(filters).then(
                    this,
                    [this, generation, bills](const SalesHistorySummary &summary) {
                        // Checked a second time, because a reset may have happened while the
                        // summary was being fetched.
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

// Puts the first page in place once the summary has answered or failed. The flags must be final
// before _refreshView() and focusBills() read them, and a further reload comes last, as it sets
// them anew.
void SaleHistoryPanel::_applyFirstPage(
    const QList<SaleInvoice> &bills, const std::optional<SalesHistorySummary> &summary)
{
    _model->setBills(bills);
    _summary = summary;
    // Only a new summary rebuilds the chips; the view refreshes on every keystroke.
    if (summary)
        _summaryBar->setSummary(*summary);
    // Without a summary there are no counters to compare with, so the options and the chosen
    // counter stay as they are.
    const bool counterDropped = summary && _filters->setCounterOptions(summary->soldByOptions);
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

// Moves the keyboard to the bills. During a load the wish is only remembered, and
// _applyFirstPage() or the failure handler calls again when the load ends. On a hidden panel
// nothing gets the focus.
void SaleHistoryPanel::focusBills()
{
    _focusWhenLoaded = _loading;
    if (_loading || !isVisible())
        return;
    // After a failed load the model may still hold earlier bills while the error covers the table,
    // so having rows is not enough. The search field takes the focus when there is no table to go
    // to.
    if (_model->rowCount() > 0 && _table->isVisible())
        _table->setFocus(Qt::OtherFocusReason);
    else
        _filters->searchField()->setFocus(Qt::OtherFocusReason);
}

void SaleHistoryPanel::_loadCustomers()
{
    if (!AppContext::instance().auth().pharmacyId())
        return;
    // Not tied to _generation, as the names do not depend on the filters. Empty names and repeats
    // are skipped and the first order is kept: "B", "", "A", "B" gives "B", "A". On failure the
    // names offered stay as they were.
    _service.customers().then(this, [this](const QList<SaleCustomer> &customers) {
        QStringList names;
        for (const SaleCustomer &c : customers) {
            if (!c.name.isEmpty() && !names.contains(c.name))
                names.append(c.name);
        }
        _filters->setCustomerNames(names);
    });
}

void SaleHistoryPanel::_openDetail(int row)
{
    // _openingDetail covers the wait for the bill and _detailDialog the time the dialog is open,
    // so a second tap on a row does not open a second dialog.
    if (row < 0 || row >= _model->rowCount() || _openingDetail || _detailDialog)
        return;
    _openingDetail = true;
    _details->fetch(_model->bill(row).invoiceId)
        .then(
            this,
            [this](const SalesService::Detail &detail) {
                _openingDetail = false;
                auto *dialog = new BillDetailDialog(detail.first, detail.second, !detail.first.isCancelled(), this);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                _detailDialog = dialog;
                connect(dialog, &BillDetailDialog::cancelRequested, this, [this, dialog] { _confirmCancel(dialog); });
                // Held while its cancellation is on its way; Close calls
                // reject(), which a held dialog does not refuse by itself.
                _cancelSender->holdOpen(dialog);
                if (auto *close = dialog->findChild<QWidget *>(QStringLiteral("closeButton")))
                    _cancelSender->holdWhileSending({ close });
                connect(_cancelSender, &WriteSender::sendingChanged, dialog, &BillDetailDialog::setCancelling);
                connect(dialog, &QDialog::finished, this, [this](int result) {
                    // _sendCancel() closes the dialog with Accepted after a successful
                    // cancellation, and that is what reloads the list here. Closing it with
                    // another result leaves the list alone.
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
    // After a cancellation without a clear answer the sender's own question
    // ("Send again?") is the one to answer, not the first confirmation.
    if (_cancelSender->wouldAsk(QByteArray::number(dialog->invoice().invoiceId))) {
        _sendCancel(dialog);
        return;
    }
    auto *confirm = new BillCancelConfirmDialog(dialog->invoice().invoiceNo, dialog);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    // The bill dialog may be gone by the time the confirmation is answered; the guard is null then
    // and nothing is sent.
    QPointer<BillDetailDialog> guard(dialog);
    connect(confirm, &QDialog::finished, this, [this, guard](int result) {
        if (result == QDialog::Accepted && guard)
            _sendCancel(guard);
    });
    confirm->open();
}

void SaleHistoryPanel::_sendCancel(BillDetailDialog *dialog)
{
    // The sender is shared by the whole panel, so a cancellation still running for another bill
    // also stops this one.
    if (dialog->isCancelling() || _cancelSender->isSending())
        return;
    const int invoiceId = dialog->invoice().invoiceId;
    QPointer<BillDetailDialog> guard(dialog);
    QPointer<SaleHistoryPanel> self(this);
    WriteSender::Steps steps;
    steps.done = [self, guard](const QJsonObject &answer) {
        // A warning (stock not restored in full) is news, not a plain success.
        const QString warning = Json::toText(answer.value(QStringLiteral("warning")));
        if (!warning.isEmpty())
            showInfo(self, QStringLiteral("Bill cancelled \u2014 ") + warning);
        else
            showSuccess(self, QStringLiteral("Bill cancelled \u2014 stock restored"));
        // Closing with Accepted triggers the reload connected in _openDetail(). A dialog the user
        // no longer sees is not finished a second time.
        if (guard && guard->isVisible())
            guard->done(QDialog::Accepted);
    };
    // The bill may have changed whatever the answer said: the list must not keep showing it as it was.
    steps.reload = [self, guard, invoiceId] {
        if (!self)
            return;
        // Forgotten in either case, so that opening the bill again fetches its new state instead
        // of the cached one.
        self->_details->forget(invoiceId);
        // A dialog accepted just now reloads the list itself.
        if (!guard || guard->result() != QDialog::Accepted)
            self->_load(true);
    };
    steps.refused = [guard](const ApiException &e) {
        // The dialog stays open after a refusal, with the message over it, so the user can read
        // the bill and try again.
        if (guard && guard->isVisible())
            showError(guard, failureText(e, QStringLiteral("Request failed")));
    };
    // The lambda holds its own copy of the service and the id, so it does not reach into the
    // panel. The id is also the key that _confirmCancel() passes to wouldAsk(); the two must stay
    // the same, or an unclear cancellation would not be recognised.
    SalesService service = _service;
    _cancelSender->send(
        QByteArray::number(invoiceId), [service, invoiceId] { return service.cancel(invoiceId); }, steps);
}

void SaleHistoryPanel::_invoiceAction(int row, SaleHistoryDelegate::Action action)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    // The id is taken now because the row may belong to another bill, or to none, when the details
    // arrive.
    const int invoiceId = _model->bill(row).invoiceId;
    // Each action holds its own mark, so one finishing never clears another's.
    _model->addBusy(invoiceId);
    _details->fetch(invoiceId).then(
        this,
        [this, invoiceId, action](const SalesService::Detail &detail) {
            if (action == SaleHistoryDelegate::Action::Print)
                printBillInvoice(this, detail.first, detail.second);
            else
                downloadBillInvoice(this, detail.first, detail.second);
            // Both outcomes must remove the mark that was added above, or the bill would stay
            // busy.
            _model->removeBusy(invoiceId);
        },
        [this, invoiceId](const ApiException &e) {
            _model->removeBusy(invoiceId);
            showError(this, failureText(e, QStringLiteral("Failed to load bill")));
        });
}

void SaleHistoryPanel::_export(bool print)
{
    // One flag serves CSV and Print, so only one export runs at a time and both buttons are
    // disabled meanwhile.
    if (_exporting)
        return;
    _exporting = true;
    _refreshView();
    const SaleFilters filters = currentFilters();
    // The bills come from a request of their own, not from the model, which holds only the pages
    // loaded so far. The filters are kept with it so that the date range in the report matches the
    // bills fetched, whatever the controls say by then.
    _service.exportAll(filters).then(
        this,
        [this, filters, print](const QList<SaleInvoice> &bills) {
            // The table is built from the bills that cap() keeps, and its note goes along into the
            // report.
            const BillHistoryExport::Capped kept = BillHistoryExport::cap(bills);
            const ExportTable table = BillHistoryExport::table(kept.bills,
                BillHistoryExport::rangeLabel(filters.dateFrom, filters.dateTo), kept.note, Platform::clock().now());
            if (print)
                printReport(this, table);
            else
                exportCsv(this, table);
            // Cleared only after the output call has returned, so the buttons stay disabled until
            // then.
            _exporting = false;
            _refreshView();
        },
        [this](const ApiException &e) {
            showError(this, failureText(e, QStringLiteral("Failed to export sales")));
            _exporting = false;
            _refreshView();
        });
}

// Also fetches the customer names again, which a change of filters or a retry does not.
void SaleHistoryPanel::reload()
{
    _load(true);
    _loadCustomers();
}

// Sets the widgets from the state fields and changes none of those fields itself, so it can be
// called at any time. It also runs on each edit of a filter text and has to stay cheap.
void SaleHistoryPanel::_refreshView()
{
    // Counts the rows loaded, not all bills that match: with 50 of 120 fetched it says 50.
    _title->setText(QStringLiteral("Sales History (%1)").arg(_model->rowCount()));
    _refresh->setEnabled(!_loading);
    _csv->setEnabled(!_exporting);
    _print->setEnabled(!_exporting);
    _csv->setIcon(_exporting
            ? QIcon()
            : MaterialIcons::icon(MaterialIcons::Glyph::fileDownload, AppTheme::current().primary, 18));
    _csvSpinner->setVisible(_exporting);

    _filters->refresh();

    // A reload does not clear _summary, so the former figures stay until the next first page
    // replaces them or comes without any.
    _summaryBar->setVisible(_summary.has_value());

    // The order matters: a running load hides an earlier error, and an error hides rows that are
    // still in the model from before.
    if (_loading)
        _body->showLoading();
    else if (_error)
        _body->showError(*_error);
    else if (_model->rowCount() == 0)
        _body->showEmpty();
    else
        _body->showContent();
    // The button stays visible but disabled while its page is on the way, and its text shows the
    // progress, so the list above it is not replaced by the spinner.
    _loadMore->setVisible(_hasMore);
    _loadMore->setEnabled(!_loadingMore);
    _loadMore->setText(_loadingMore ? QStringLiteral("Loading\u2026") : QStringLiteral("Load more"));
}
