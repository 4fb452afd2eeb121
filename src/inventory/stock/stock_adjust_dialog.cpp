/*
 * Corrects the stock count of one batch by a signed quantity with a reason. The batch comes from
 * the caller or from a search: _showFound fills the results, _select takes one, and
 * _refreshSelected shows the box for it. _save checks the input against the batch as loaded, reads
 * the batch again, and goes on to _send only when the count is unchanged; _send writes the new
 * total and closes the dialog on success. _selected and _inStrips are shared by these steps, so a
 * change to either has to be followed by _refreshSelected.
 */
#include "stock_adjust_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "batch_reread.h"
#include "busy_button.h"
#include "stock_adjust_math.h"
#include "stock_dialog_parts.h"
#include "stock_rules.h"
#include "stock_search_field.h"

#include "inventory_service.h"
#include "pack_units.h"

#include "choice_chip.h"
#include "divider_line.h"
#include "tab_chain.h"
#include "toast.h"
#include "write_sender.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace
{

// The first of each pair is the value sent, the second the text shown. The combo box keeps this
// order, so the first pair is the default.
const QList<std::pair<QString, QString>> &reasons()
{
    static const QList<std::pair<QString, QString>> r {
        { QStringLiteral("damage"), QStringLiteral("Damage / Breakage") },
        { QStringLiteral("loss"), QStringLiteral("Loss / Shrinkage") },
        { QStringLiteral("theft"), QStringLiteral("Theft") },
        { QStringLiteral("expiry"), QStringLiteral("Expiry Write-off") },
        { QStringLiteral("other"), QStringLiteral("Other (specify in note)") },
    };
    return r;
}

QPushButton *unitChip(const QString &text, const QString &name, QWidget *parent)
{
    auto *chip = new ChoiceChip(text, parent);
    chip->setObjectName(name);
    chip->setProperty("filter", true);
    return chip;
}

} // namespace

StockAdjustDialog::StockAdjustDialog(const std::optional<StockBatch> &batch, QWidget *parent)
    : QDialog(parent)
    , _selected(batch)
{
    using namespace StockDialogParts;
    setObjectName(QStringLiteral("stockAdjustDialog"));
    setWindowTitle(tr("Stock Adjustment"));

    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *layout = addScrolledColumn(this, outer, 520);
    QWidget *content = layout->parentWidget();

    layout->addWidget(hint(tr("Search batch → pick → enter +/- qty → reason → Save."), content));
    _searchField = addBatchSearch(layout, tr("Search medicine (name or batch)"), this,
        [this](const QList<StockBatch> &found) { _showFound(found); });
    _searchField->setText(batch ? CleanText::shown(batch->itemName()) : QString());

    _list = addResultsList(layout, QStringLiteral("adjustResults"), 200);
    const auto pick = [this](QListWidgetItem *item) {
        // Rows and _results share their order, as _showResults adds one item per batch; the bounds
        // test guards the lookup.
        const int row = _list->row(item);
        if (row >= 0 && row < _results.size())
            _select(_results.at(row));
    };
    connect(_list, &QListWidget::itemClicked, this, pick);
    connect(_list, &QListWidget::itemActivated, this, pick);

    _selectedBox = new QWidget(content);
    auto *box = new QVBoxLayout(_selectedBox);
    box->setContentsMargins(0, 4, 0, 0);
    box->addWidget(DividerLine::create(_selectedBox));
    _adjustTitle = label(QString(), QStringLiteral("adjustTitle"), _selectedBox);
    QFont bold = _adjustTitle->font();
    bold.setBold(true);
    _adjustTitle->setFont(bold);
    // A long name and batch read whole, on more lines.
    _adjustTitle->setWordWrap(true);
    box->addWidget(_adjustTitle);
    _currentLine = label(QString(), QStringLiteral("adjustCurrent"), _selectedBox);
    _currentLine->setProperty("tone", "muted");
    box->addWidget(_currentLine);

    _unitChips = new QWidget(_selectedBox);
    auto *chips = new QHBoxLayout(_unitChips);
    chips->setContentsMargins(0, 0, 0, 0);
    _tabsChip = unitChip(tr("Tabs"), QStringLiteral("tabsChip"), _unitChips);
    _stripsChip = unitChip(tr("Strips"), QStringLiteral("stripsChip"), _unitChips);
    auto *group = new QButtonGroup(_unitChips);
    group->addButton(_tabsChip);
    group->addButton(_stripsChip);
    _tabsChip->setChecked(true);
    chips->addWidget(_tabsChip);
    chips->addWidget(_stripsChip);
    chips->addStretch(1);
    box->addWidget(_unitChips);
    // clicked and not toggled: _refreshSelected calls setChecked itself, which can raise toggled
    // but not clicked, so nothing loops back.
    connect(_tabsChip, &QPushButton::clicked, this, [this] {
        _inStrips = false;
        _refreshSelected();
    });
    connect(_stripsChip, &QPushButton::clicked, this, [this] {
        _inStrips = true;
        _refreshSelected();
    });

    auto *fields = new QHBoxLayout();
    auto *qtyColumn = new QVBoxLayout();
    _qtyLabel = caption(QString(), _selectedBox);
    qtyColumn->addWidget(_qtyLabel);
    _qty = new QLineEdit(_selectedBox);
    _qty->setObjectName(QStringLiteral("adjustQty"));
    // Allows an optional minus and up to 12 digits. An empty field and a lone minus pass too, so
    // planStockAdjustment has to deal with them.
    _qty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,12}")), _qty));
    _qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    qtyColumn->addWidget(_qty);
    fields->addLayout(qtyColumn, 1);
    auto *reasonColumn = new QVBoxLayout();
    reasonColumn->addWidget(caption(tr("Reason *"), _selectedBox));
    _reason = new QComboBox(_selectedBox);
    _reason->setObjectName(QStringLiteral("adjustReason"));
    _reason->setAccessibleName(tr("Reason"));
    // The value rides along as item data, and _send reads that, so a translated text does not
    // change what is sent.
    for (const auto &[value, text] : reasons())
        _reason->addItem(tr(text.toUtf8().constData()), value);
    reasonColumn->addWidget(_reason);
    fields->addLayout(reasonColumn, 1);
    box->addLayout(fields);
    box->addWidget(caption(tr("Note (optional)"), _selectedBox));
    _note = new QLineEdit(_selectedBox);
    _note->setObjectName(QStringLiteral("adjustNote"));
    _note->setAccessibleName(tr("Note (optional)"));
    _note->setPlaceholderText(tr("Details for audit trail…"));
    box->addWidget(_note);
    layout->addWidget(_selectedBox);
    layout->addStretch(1);

    _actions = addActionRow(this, outer, tr("Save Adjustment"), QStringLiteral("saveButton"));
    _sender = addSender(this, _actions,
        { tr("the adjustment"), tr("saved"), tr("the stock list"), tr("saving"), tr("Request failed") });
    submitOn(_actions, { _qty, _note }, this, [this] { _save(); });

    TabChain::set({ _searchField->edit(), _list, _tabsChip, _stripsChip, _qty, _reason, _note, _actions.cancel,
        _actions.action });
    resize(580, 560);
    // Sets the first texts, or hides the box when no batch was given; the focus then goes to the
    // first field the user needs.
    _refreshSelected();
    if (_selected)
        _qty->setFocus();
    else
        _searchField->setFocus();
}

StockAdjustDialog::~StockAdjustDialog() = default;

// 1 without a batch, so strips do not apply until one is chosen.
int StockAdjustDialog::_unitsPerPack() const
{
    return _selected ? _selected->unitsPerPack() : 1;
}

// _inStrips keeps the user's choice; this tells whether it applies. With strips chosen at 10 tabs
// per strip, a batch of 1 tab per pack is counted in tabs, and a later batch of 10 is in strips
// again.
bool StockAdjustDialog::_inStripsShown() const
{
    return _inStrips && _unitsPerPack() > 1;
}

void StockAdjustDialog::_showFound(const QList<StockBatch> &found)
{
    _results = found;
    // A text too short to search only empties the list: the batch chosen
    // stays in its own box, shown.
    if (_searchField->text().trimmed().size() >= 2) {
        // A real search gives up the chosen batch together with the quantity typed for it. This
        // comes before _showResults, which would otherwise still mark the old batch.
        _selected.reset();
        _qty->clear();
    }
    _showResults();
    _refreshSelected();
    if (!_results.isEmpty()) {
        _list->setFocus();
        _list->setCurrentRow(0);
    }
}

void StockAdjustDialog::_select(const StockBatch &batch)
{
    // The list is rebuilt to move the mark to the new choice. The argument may refer into
    // _results, which _showResults reads but does not change, so it stays valid.
    _selected = batch;
    _showResults();
    _refreshSelected();
    _qty->setFocus();
}

void StockAdjustDialog::_showResults()
{
    _list->clear();
    const int selectedId = _selected ? _selected->stockId() : -1;
    for (const StockBatch &b : _results) {
        const QString line = tr("Batch: %1 • Exp: %2 • Stock: %3 tabs")
                                 .arg(StockRules::batchOrDash(b), StockRules::batchLineExpiry(b.expiryText()))
                                 .arg(b.currentQuantity());
        auto *item = new QListWidgetItem(b.itemName() + u'\n' + line, _list);
        if (_selected && b.stockId() == selectedId)
            StockDialogParts::markPicked(item, 0.12f);
    }
    _list->setVisible(!_results.isEmpty());
}

void StockAdjustDialog::_refreshSelected()
{
    _selectedBox->setVisible(_selected.has_value());
    if (!_selected)
        return;
    const int upp = _unitsPerPack();
    const int qty = _selected->currentQuantity();
    _adjustTitle->setText(
        tr("Adjust: %1 • Batch %2").arg(CleanText::shown(_selected->itemName()), StockRules::batchOrDash(*_selected)));
    // Below 2 tabs per pack a strip means nothing, so the line gives tabs alone and the unit chips
    // are hidden.
    _currentLine->setText(upp < 2 ? tr("Current: %1 tabs").arg(qty)
                                  : tr("Current: %1 • 1 strip = %2 tabs").arg(formatStockLong(qty, upp)).arg(upp));
    _unitChips->setVisible(upp > 1);
    // In an exclusive group the checked chip cannot be switched off directly; switching the other
    // one on does it, so the two calls together are right for either value.
    _tabsChip->setChecked(!_inStrips);
    _stripsChip->setChecked(_inStrips);
    const bool strips = _inStripsShown();
    _qtyLabel->setText(tr("Adjustment Qty (%1) *").arg(strips ? tr("strips") : tr("tabs")));
    _qty->setAccessibleName(_qtyLabel->text());
    _qty->setPlaceholderText(
        strips ? tr("e.g. -1 strip (reduce) or +2 strips") : tr("e.g. -5 tabs (reduce) or +3 (increase)"));
}

void StockAdjustDialog::_save()
{
    // _saving covers the second read of the batch and the sender covers the write; another press
    // in either stage does nothing.
    if (_saving || _sender->isSending())
        return;
    if (!_selected) {
        showError(this, tr("Select a batch first"));
        return;
    }
    // A first check on the figures already here, so a wrong input is refused before the batch is
    // read again.
    const StockAdjustPlan plan
        = planStockAdjustment(_qty->text(), _selected->currentQuantity(), _unitsPerPack(), _inStripsShown());
    if (!plan.error.isEmpty()) {
        showError(this, plan.error);
        return;
    }
    _setSaving(true);
    // Copies, because the fields and _selected may change before the answer arrives.
    const StockBatch loaded = *_selected;
    const QString typed = _qty->text();
    const bool strips = _inStripsShown();
    rereadBatch(loaded).then(
        this,
        [this, loaded, typed, strips](const StockBatch &fresh) {
            // The user decided on an outdated count. With 50 loaded and 42 read, nothing is sent:
            // the box shows 42, and the typed quantity waits for another press of Save.
            if (fresh.currentQuantity() != loaded.currentQuantity()) {
                showError(this, quantityChangedMessage(loaded.currentQuantity(), fresh.currentQuantity()));
                _selected = fresh;
                _refreshSelected();
                _setSaving(false);
                return;
            }
            // What was typed when Save was pressed, on the figure just read.
            const StockAdjustPlan now
                = planStockAdjustment(typed, fresh.currentQuantity(), fresh.unitsPerPack(), strips);
            // A strip size changed meanwhile can turn the same typed strips into a refusal.
            if (!now.error.isEmpty()) {
                showError(this, now.error);
                _selected = fresh;
                _refreshSelected();
                _setSaving(false);
                return;
            }
            _send(fresh, now.target, now.delta);
        },
        [this](const ApiException &e) {
            showError(this, e.message);
            _setSaving(false);
        });
}

void StockAdjustDialog::_send(const StockBatch &fresh, qint64 target, qint64 delta)
{
    const QString reason = _reason->currentData().toString();
    // The new total is sent, not the difference: 50 tabs and -5 give a count of 45. The difference
    // serves the closing message alone.
    const StockChange change { fresh.stockId(), int(target), reason, _note->text().trimmed() };
    // Made from the same four values that are sent, with a missing note as empty text.
    const QByteArray request = StockDialogParts::requestKey({ QString::number(change.stockId),
        QString::number(change.countedQty), change.reason, change.note.value_or(QString()) });
    // The re-read is over; from here the sender holds the buttons and the dialog.
    _setSaving(false);
    _sender->send(request,
        [change] {
            // The sender's callbacks take a JSON answer, so the plain Done is turned into one.
            return InventoryService().adjustStock({ change }).map([](const Done &) {
                return WriteSender::doneAnswer();
            });
        },
        { .doneText =
                [delta](const QJsonObject &) {
                    // A negative number brings its own sign: 3 gives "+3" and -5 gives "-5". The
                    // unit is tabs even when strips were typed.
                    return tr("Stock adjusted: %1%2 tabs").arg(delta >= 1 ? QStringLiteral("+") : QString()).arg(delta);
                },
            .done = [this](const QJsonObject &) { accept(); } });
}

void StockAdjustDialog::_setSaving(bool saving)
{
    // The flag and the buttons change together; each way out of the second read has to come back
    // here with false, or Save would stay blocked.
    _saving = saving;
    StockDialogParts::setSending(_actions, saving);
}

Future<bool> showStockAdjustDialog(QWidget *parent, const std::optional<StockBatch> &batch)
{
    return StockDialogParts::openModal(new StockAdjustDialog(batch, parent));
}
