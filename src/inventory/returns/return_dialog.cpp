/*
 * Lets a clerk search for a stock batch, pick it and book a return against it. Found batches pass
 * through _setResults, which drops the old pick and refills the list; the row that becomes current
 * is then taken by _choose as the batch to return. _submit checks the input and gives the request
 * to the write sender, whose sending state locks the fields through _setSaving. List rows and
 * `_results` share one index, so the two must be replaced together.
 */
#include "return_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "json_read.h"

#include "return_rules.h"

#include "stock/busy_button.h"
#include "stock/stock_dialog_parts.h"
#include "stock/stock_search_field.h"

#include "return_service.h"
#include "service_answer.h"

#include "material_icons.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using StockDialogParts::caption;

ReturnDialog::ReturnDialog(QWidget *parent, std::function<void()> reloadList)
    : QDialog(parent)
    , _reloadList(std::move(reloadList))
{
    setObjectName(QStringLiteral("returnDialog"));
    setWindowTitle(QStringLiteral("New Purchase Return"));
    auto *outer = new QVBoxLayout(this);
    StockDialogParts::addTitle(this, outer);

    QVBoxLayout *layout = StockDialogParts::addScrolledColumn(this, outer, 480);
    QWidget *content = layout->parentWidget();

    layout->addWidget(caption(QStringLiteral("Search stock batch"), content));
    // The callback uses `_list` and, through _choose, `_qty`, which are built further down, so it
    // must not run before the constructor has made them.
    _searchField = StockDialogParts::addBatchSearch(
        layout, QStringLiteral("Medicine or batch\u2026"), this, [this](const QList<StockBatch> &found) {
            _setResults(ReturnRules::sortedByExpiry(found));
            if (!_results.isEmpty()) {
                _list->setFocus();
                _list->setCurrentRow(0);
                // setCurrentRow sends no signal when row 0 is already current, as it can be after
                // a refill, so the pick is made outright. If the signal did come, _choose finds
                // the same batch and returns.
                _choose(0);
            }
        });
    _searchField->edit()->setObjectName(QStringLiteral("returnSearch"));
    _searchField->edit()->setAccessibleName(QStringLiteral("Search stock batch"));

    _list = StockDialogParts::addResultsList(layout, QStringLiteral("returnResults"), 180);
    // A click or Enter goes on to the quantity, while moving with the arrow keys only changes the
    // batch and leaves the focus in the list. Where one click also activates, both signals arrive
    // and the second picks the same batch again.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { _select(_list->row(item)); });
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { _select(_list->row(item)); });
    connect(_list, &QListWidget::currentRowChanged, this, &ReturnDialog::_choose);

    auto *row = new QHBoxLayout();
    auto *qtyColumn = new QVBoxLayout();
    qtyColumn->addWidget(caption(QStringLiteral("Return Qty (tabs) *"), content));
    _qty = new QLineEdit(content);
    _qty->setObjectName(QStringLiteral("returnQty"));
    _qty->setAccessibleName(QStringLiteral("Return Qty *"));
    _qty->setInputMethodHints(Qt::ImhDigitsOnly);
    _qty->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::list, AppTheme::current().mutedText, 18), QLineEdit::LeadingPosition);
    qtyColumn->addWidget(_qty);
    _qtyUnits = new QLabel(content);
    _qtyUnits->setObjectName(QStringLiteral("returnQtyUnits"));
    _qtyUnits->setTextFormat(Qt::PlainText);
    _qtyUnits->setProperty("tone", "caption");
    qtyColumn->addWidget(_qtyUnits);
    connect(_qty, &QLineEdit::textChanged, this, &ReturnDialog::_showQtyUnits);
    row->addLayout(qtyColumn, 1);
    auto *reasonColumn = new QVBoxLayout();
    reasonColumn->addWidget(caption(QStringLiteral("Reason"), content));
    _reason = new QComboBox(content);
    _reason->setObjectName(QStringLiteral("returnReason"));
    _reason->setAccessibleName(QStringLiteral("Reason"));
    // The label is what the clerk reads; the value rides along as item data, which _submit sends.
    for (const ReturnRules::Reason &r : ReturnRules::reasons())
        _reason->addItem(r.label, r.value);
    reasonColumn->addWidget(_reason);
    row->addLayout(reasonColumn, 1);
    layout->addLayout(row);

    layout->addWidget(caption(QStringLiteral("Return Date"), content));
    _date = StockDialogParts::dateField(QStringLiteral("returnDate"), QStringLiteral("Return Date"), content);
    layout->addWidget(_date);
    layout->addStretch(1);

    // The action row must exist before the sender, the Enter handling and the tab chain, which all
    // take it or its buttons.
    _actions = StockDialogParts::addActionRow(
        this, outer, QStringLiteral("Return Stock"), QStringLiteral("returnStockButton"));
    _sender = StockDialogParts::addSender(this, _actions,
        { QStringLiteral("the return"), QStringLiteral("recorded"), QStringLiteral("the returns list"),
            QStringLiteral("returning"), QStringLiteral("Request failed") });
    connect(_sender, &WriteSender::sendingChanged, this, &ReturnDialog::_setSaving);
    StockDialogParts::submitOn(_actions, { _qty }, this, [this] { _submit(); });
    // Enter on the reason returns, as on the quantity beside it: the drop-down itself lets Enter go.
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        // Qt treats the main Enter and the keypad's as two keys. The widget context limits each
        // shortcut to the time when the reason box itself has the focus, so Enter in the list
        // still picks a row.
        auto *enter = new QShortcut(QKeySequence(key), _reason);
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] { _submit(); });
    }

    TabChain::set({ _searchField->edit(), _list, _qty, _reason, _date, _actions.cancel, _actions.action });
    resize(540, 520);
    _searchField->setFocus();
}

ReturnDialog::~ReturnDialog() = default;

bool ReturnDialog::isSaving() const
{
    return _sender->isSending();
}

bool ReturnDialog::isSearching() const
{
    return _searchField->isSearching();
}

// The pick is dropped before the list is rebuilt, so no new row is tinted as picked, even when the
// same batch was found again.
void ReturnDialog::_setResults(const QList<StockBatch> &results)
{
    _results = results;
    // The batch picked before is no longer the row the clerk sees.
    _selected.reset();
    _showResults();
}

void ReturnDialog::_choose(int row)
{
    // While the list is being filled its signals do not count as a choice, and a cleared list
    // reports row -1.
    if (_filling || isSaving() || row < 0 || row >= _results.size())
        return;
    // Keeps what was typed when the same batch is picked again: a 5 is not put back to the full
    // stock of 25 by a second click.
    if (_selected && ReturnRules::stockIdOf(*_selected) == ReturnRules::stockIdOf(_results.at(row)))
        return;
    // The row the clerk stands on is the batch returned: what is tinted is what is sent.
    _selected = _results.at(row);
    _qty->setText(QString::number(_selected->currentQuantity()));
    // setText stays silent when the new batch has the quantity already shown, yet its pack size
    // may differ, so the units line is refreshed here as well.
    _showQtyUnits();
    // All rows are visited so that the tint of the former pick goes too; an empty variant gives a
    // row its normal background back.
    for (int i = 0; i < _list->count(); ++i) {
        QListWidgetItem *item = _list->item(i);
        if (i == row) {
            StockDialogParts::markPicked(item, 0.15f);
        } else {
            item->setData(Qt::BackgroundRole, QVariant());
            item->setData(Qt::UserRole, false);
        }
    }
}

void ReturnDialog::_select(int row)
{
    if (isSaving() || row < 0 || row >= _results.size())
        return;
    // Picked before the row is made current: the signal from setCurrentRow then meets the same
    // batch in _choose and changes nothing.
    _choose(row);
    _list->setCurrentRow(row);
    // After the click or Enter that picked the row has been handled, so the list cannot take the focus
    // back: the prefilled quantity is selected and typing replaces it.
    QTimer::singleShot(0, _qty, [this] {
        // The field is the timer's context object, so this does not run if the field is destroyed
        // first.
        _qty->setFocus(Qt::TabFocusReason);
        _qty->selectAll();
    });
}

void ReturnDialog::_showQtyUnits()
{
    // The 1 only fills in while no batch is picked, when the line stays empty anyway.
    const int upp = _selected ? _selected->unitsPerPack() : 1;
    const std::optional<int> typed = Json::parseIntText(_qty->text().trimmed());
    // Unreadable or negative text empties the line instead of leaving the units of an earlier
    // quantity.
    _qtyUnits->setText(_selected && typed && *typed >= 0 ? ReturnRules::quantityWithUnits(*typed, upp) : QString());
}

void ReturnDialog::_showResults()
{
    // Read before clear(), which resets the current row.
    const int current = _list->currentRow();
    // Both clear() and setCurrentRow() can send currentRowChanged; without the flag _choose would
    // pick a batch in the middle of the refill.
    _filling = true;
    _list->clear();
    for (const StockBatch &b : _results) {
        auto *item = new QListWidgetItem(CleanText::shown(b.itemName()) + u'\n' + ReturnRules::batchLine(b), _list);
        if (_selected && ReturnRules::stockIdOf(b) == ReturnRules::stockIdOf(*_selected))
            StockDialogParts::markPicked(item, 0.15f);
    }
    // The place is restored by row number, not by batch; a shorter list may leave no current row.
    if (current >= 0 && current < _list->count())
        _list->setCurrentRow(current);
    _filling = false;
    _list->setVisible(!_results.isEmpty());
}

void ReturnDialog::_setSaving(bool saving)
{
    _searchField->setEnabled(!saving);
    _list->setEnabled(!saving);
    // Read-only rather than disabled, because a disabled field would lose the focus. The text
    // still cannot drift from the quantity being sent.
    _qty->setReadOnly(saving);
    _reason->setEnabled(!saving);
    _date->setEnabled(!saving);
}

void ReturnDialog::_submit()
{
    // The button, Enter in the quantity and Enter on the reason all lead here, so a second press
    // during a request must be stopped.
    if (isSaving())
        return;
    // An empty refusal also means that a batch is picked and the quantity is above 0, which the
    // lines below rely on when they dereference `_selected`.
    const QString refusal = ReturnRules::refusal(_selected, _qty->text());
    if (!refusal.isEmpty()) {
        showError(this, refusal);
        return;
    }
    const int stockId = ReturnRules::stockIdOf(*_selected);
    const int quantity = ReturnRules::quantityOf(_qty->text());
    const QString reason = _reason->currentData().toString();
    // A fixed pattern, independent of how the field displays the date.
    const QString date = _date->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Made from the four values that are sent, so the sender can know a repeat of the same return
    // from a changed one.
    const QByteArray request
        = StockDialogParts::requestKey({ QString::number(stockId), QString::number(quantity), reason, date });
    // The request holds copies of the values and reads no field later. It uses the unchecked call
    // because the sender has to tell a refusal from an answer that never came.
    _sender->send(request, [=] { return ReturnService().createAnswer(stockId, quantity, reason, date); },
        { .doneText = [](const QJsonObject &answer) { return ReturnRules::debitToast(answer); },
            .done = [this](const QJsonObject &) { accept(); },
            .reload = _reloadList });
}

Future<bool> showReturnDialog(QWidget *parent, std::function<void()> reloadList)
{
    return StockDialogParts::openClosingOutside(
        new ReturnDialog(parent, StockDialogParts::whileAlive(parent, std::move(reloadList))));
}
