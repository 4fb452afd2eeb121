/*
 * Lists the batches a search finds, or the one the dialog was opened with, and sends the counts
 * that differ from the system quantity as one write. Found batches pass through _remember, which
 * merges them into two maps keyed by stock id, and then through _fillTable, which draws the rows;
 * edits flow back into _counted by way of itemChanged. _known holds the batch as last read and
 * _counted the text of its cell, so committed counts outlive a rebuilt table. _save works from
 * these maps, not from the cells.
 */
#include "stock_count_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "busy_button.h"
#include "stock_dialog_parts.h"
#include "stock_rules.h"
#include "stock_search_field.h"

#include "inventory_service.h"
#include "pack_units.h"

#include "json_read.h"
#include "toast.h"
#include "write_sender.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kCountBatchColumn = 0;
constexpr int kCountColumn = 1;

/// Counted tabs: digits only, right-aligned.
class CountDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("countEditor"));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Nine digits at most keep the number inside an int (999999999 is below 2147483647).
        // Nothing at all is allowed too, since an emptied cell leaves its batch out of the save.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        // _fillTable stores the system quantity under this role; it shows through once the clerk
        // empties the editor.
        edit->setPlaceholderText(index.data(Qt::UserRole + 1).toString());
        return edit;
    }
};

// Below two tabs per pack strips mean nothing, so a quantity of 30 reads "30 tabs". From two up
// formatStockLong words the quantity and the strip size follows it.
QString systemText(const StockBatch &b)
{
    const int upp = b.unitsPerPack();
    const int qty = b.currentQuantity();
    QString text = upp < 2 ? QStringLiteral("%1 tabs").arg(qty) : formatStockLong(qty, upp);
    if (upp >= 2)
        text += QStringLiteral(" • 1 strip = %1 tabs").arg(upp);
    return text;
}

} // namespace

StockCountDialog::StockCountDialog(const std::optional<StockBatch> &batch, QWidget *parent)
    : QDialog(parent)
{
    using namespace StockDialogParts;
    setObjectName(QStringLiteral("stockCountDialog"));
    setWindowTitle(tr("Physical Stock Count"));

    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *layout = addColumn(this, outer, 600);
    QWidget *content = layout->parentWidget();
    layout->addWidget(hint(tr("Search medicine → enter counted qty per batch (in TABS) → Save."), content));
    _searchField = addBatchSearch(layout, tr("Search medicine (name or batch)"), this,
        [this](const QList<StockBatch> &found) { _showFound(found); });
    _searchField->setText(batch ? CleanText::shown(batch->itemName()) : QString());

    _table = new QTableWidget(0, 2, content);
    _table->setObjectName(QStringLiteral("countTable"));
    _table->setAccessibleName(tr("Batches to count"));
    _table->setHorizontalHeaderLabels({ tr("Batch"), tr("Counted (tabs)") });
    _table->verticalHeader()->hide();
    _table->horizontalHeader()->setSectionResizeMode(kCountBatchColumn, QHeaderView::Stretch);
    _table->horizontalHeader()->setSectionResizeMode(kCountColumn, QHeaderView::Fixed);
    _table->setColumnWidth(kCountColumn, 110);
    _table->verticalHeader()->setDefaultSectionSize(48);
    // A batch's long line wraps onto a third line rather than being cut.
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _table->setWordWrap(true);
    _table->setMaximumHeight(360);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key opens the editor, so once the count cell is current and the table has focus the
    // clerk can type without a click.
    _table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    _table->setItemDelegateForColumn(kCountColumn, new CountDelegate(_table));
    // Tab leaves the table for the next control instead of walking through its cells.
    _table->setTabKeyNavigation(false);
    _table->setProperty("results", true);
    _table->hide();
    layout->addWidget(_table, 1);
    // Also raised by writes from code, hence the _filling check. The text is filed under the stock
    // id, not the row, because rows are rebuilt by the next search.
    connect(_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (_filling || item->column() != kCountColumn)
            return;
        const int id = item->data(Qt::UserRole).toInt();
        _counted[id] = item->text();
        // Another listed row of the same batch shows the same count.
        _filling = true;
        // setText on a twin row raises itemChanged again; with _filling set, that nested call
        // returns at once instead of starting another round.
        for (int r = 0; r < _table->rowCount(); ++r) {
            QTableWidgetItem *other = _table->item(r, kCountColumn);
            if (other && other != item && other->data(Qt::UserRole).toInt() == id)
                other->setText(item->text());
        }
        _filling = false;
    });

    _actions = addActionRow(this, outer, tr("Save Count"), QStringLiteral("saveButton"));
    // Needs the finished action row, whose buttons it holds, and must be there before openModal
    // looks for a sender in the dialog.
    _sender = addSender(
        this, _actions, { tr("the count"), tr("saved"), tr("the stock list"), tr("saving"), tr("Request failed") });
    // No line edit is handed over, so Enter in the search field does not save.
    submitOn(_actions, {}, this, [this] { _save(); });

    // The given batch takes the same path as a search answer, but without asking the backend: its
    // quantity is the one the caller passed in.
    if (batch) {
        _rows = { *batch };
        _remember(_rows);
        _fillTable();
        _table->setFocus();
        _table->setCurrentCell(0, kCountColumn);
    } else {
        _searchField->setFocus();
    }
    resize(660, 560);
}

StockCountDialog::~StockCountDialog() = default;

std::optional<QString> StockCountDialog::countText(int stockId) const
{
    if (!_counted.contains(stockId))
        return std::nullopt;
    return _counted.value(stockId);
}

void StockCountDialog::_showFound(const QList<StockBatch> &found)
{
    _rows = found;
    _remember(found);
    _fillTable();
    if (!_rows.isEmpty()) {
        _table->setFocus();
        _table->setCurrentCell(0, kCountColumn);
    }
}

// Merges freshly read batches without losing typed counts. With 40 known and "40" in the cell, a
// new reading of 35 turns the cell to "35"; a typed "38" stays "38". A typed count equal to the
// known figure cannot be told from an untouched one, so it follows as well.
void StockCountDialog::_remember(const QList<StockBatch> &batches)
{
    for (const StockBatch &b : batches) {
        const int id = b.stockId();
        const QString system = QString::number(b.currentQuantity());
        if (!_counted.contains(id)) {
            _counted[id] = system;
        } else if (_counted.value(id) == QString::number(_known.value(id).currentQuantity())) {
            // Never touched: it follows the system figure rather than freezing an old one.
            _counted[id] = system;
        }
        // Replaced only after the comparison, which needs the figure the cell was last measured
        // against.
        _known[id] = b;
    }
}

// Rebuilds the table from _rows and _counted. Batches must have gone through _remember first, or
// their count cells would come up empty. _filling stays set throughout, so that half-built rows
// are not taken for the clerk's edits.
void StockCountDialog::_fillTable()
{
    _filling = true;
    _table->setRowCount(0);
    _table->setRowCount(int(_rows.size()));
    for (int r = 0; r < _rows.size(); ++r) {
        const StockBatch &b = _rows.at(r);
        const int id = b.stockId();
        const QString line
            = tr("Batch: %1 • Exp: %2 • System: %3")
                  .arg(StockRules::batchOrDash(b), StockRules::batchLineExpiry(b.expiryText()), systemText(b));
        auto *name = new QTableWidgetItem(CleanText::shown(b.itemName()) + u'\n' + line);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        _table->setItem(r, kCountBatchColumn, name);
        auto *count = new QTableWidgetItem(_counted.value(id));
        // The itemChanged handler reads the id back from this role to find the batch.
        count->setData(Qt::UserRole, id);
        count->setData(Qt::UserRole + 1, QString::number(b.currentQuantity()));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        count->setData(Qt::AccessibleTextRole, tr("Counted (tabs)"));
        _table->setItem(r, kCountColumn, count);
    }
    _table->setVisible(!_rows.isEmpty());
    _filling = false;
}

// Gathers the changed counts of the listed batches and sends them together. One count over the
// limit stops the whole save before anything is sent.
void StockCountDialog::_save()
{
    if (_sender->isSending())
        return;
    // Leaving the cell commits a count still being typed in it.
    _table->setCurrentItem(nullptr);

    // Only what the clerk sees is sent: a count of a batch the list no longer shows waits for that batch to return.
    QList<int> order;
    // A batch listed twice would otherwise give two changes for one id; the first place in the
    // list decides the order.
    for (const StockBatch &b : _rows)
        if (!order.contains(b.stockId()))
            order.append(b.stockId());

    QList<StockChange> changes;
    for (int id : order) {
        const std::optional<int> count = Json::parseIntText(_counted.value(id).trimmed());
        if (!count || *count < 0)
            continue; // an emptied field leaves the batch out
        // Present for each listed id, because rows reach the table only after _remember has stored
        // them.
        const StockBatch &b = _known[id];
        if (*count > StockRules::kMaxStockTabs) {
            showError(this,
                tr("Counted quantity of %1 cannot exceed %2 tabs").arg(b.itemName()).arg(StockRules::kMaxStockTabs));
            return;
        }
        // Measured against the last figure read, with no fresh read before sending. At a system
        // quantity of 40, a count of 40 sends nothing and a count of 38 sends the absolute 38, not
        // -2.
        if (*count != b.currentQuantity())
            changes.append(StockChange { id, *count, QStringLiteral("Physical count"), std::nullopt });
    }
    if (changes.isEmpty()) {
        showInfo(this, tr("No changes to save"));
        return;
    }
    const int n = int(changes.size());
    QStringList request;
    // Counts of 38 for batch 7 and 0 for batch 9 give "7=38,9=0"; changing either count gives a
    // different key.
    for (const StockChange &c : changes)
        request << QString::number(c.stockId) + u'=' + QString::number(c.countedQty);
    // The lambda holds its own copy of the changes, so later edits in the table do not alter what
    // it sends.
    _sender->send(request.join(u',').toUtf8(),
        [changes] {
            return InventoryService().adjustStock(changes).map([](const Done &) { return WriteSender::doneAnswer(); });
        },
        { .doneText = [n](const QJsonObject &) { return tr("%1 batch(es) adjusted").arg(n); },
            .done = [this](const QJsonObject &) { accept(); } });
}

Future<bool> showStockCountDialog(QWidget *parent, const std::optional<StockBatch> &batch)
{
    return StockDialogParts::openModal(new StockCountDialog(batch, parent));
}
