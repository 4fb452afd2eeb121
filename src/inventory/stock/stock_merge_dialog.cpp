/*
 * Lets the clerk gather batches from a search and merge them into one. The state is _found,
 * _ticked and _keep, and the table only mirrors it: a checkbox, a star click or the K key goes
 * through _tick or _star, which change the state and call _sync to redraw the rows and the
 * buttons. A new search result starts over with no ticks. _submit splits the kept batch from the
 * others, asks mergeRefusal and then sends. _filling marks the dialog's own writes to the table,
 * so they are not taken for ticks.
 */
#include "stock_merge_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "busy_button.h"
#include "stock_dialog_parts.h"
#include "stock_search_field.h"

#include "inventory_service.h"
#include "material_icons.h"
#include "pack_units.h"
#include "stock_action_service.h"

#include "json_read.h"
#include "material_icons.h"
#include "toast.h"
#include "write_sender.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Qt::UserRole differs by column: the batch cell holds the batch's id, the star cell whether it is
// drawn as kept.
constexpr int kBatchColumn = 0;
constexpr int kStarColumn = 1;

// The pointer leads into found, so it is good only while that list is left unchanged. Null when no
// batch has the id.
const StockBatch *findBatch(const QList<StockBatch> &found, int id)
{
    for (const StockBatch &b : found)
        if (mergeBatchId(b) == id)
            return &b;
    return nullptr;
}

// "Aspirin " and "aspirin" give the same key. A batch not found and a blank name both give an
// empty key, which mergeRefusal treats as no match.
QString nameKey(const StockBatch *b)
{
    return b ? Json::textForm(b->value(QStringLiteral("item_name"))).trimmed().toLower() : QString();
}

} // namespace

int mergeBatchId(const StockBatch &batch)
{
    return Json::toIntTruncated(batch.value(QStringLiteral("stock_id")));
}

QString mergeQtyLabel(const StockBatch &batch)
{
    return QStringLiteral("Qty %1 tabs").arg(formatStockShort(batch.currentQuantity(), batch.unitsPerPack()));
}

// The order of the checks decides which message shows. All names are compared before any strip
// size, so with one batch of another strip size and a later one of another medicine, the medicine
// message wins. Past the first loop kept cannot be null, since each name was non-empty and equal
// to its name.
QString mergeRefusal(const QList<StockBatch> &found, std::optional<int> keepId, const QList<int> &mergeIds)
{
    if (!keepId)
        return QObject::tr("Pick the batch to KEEP");
    if (mergeIds.isEmpty())
        return QObject::tr("Tick batches to merge");
    const StockBatch *kept = findBatch(found, *keepId);
    const QString keptName = nameKey(kept);
    for (int id : mergeIds) {
        const QString name = nameKey(findBatch(found, id));
        if (name.isEmpty() || name != keptName)
            return QObject::tr("Only batches of the same medicine can merge");
    }
    for (int id : mergeIds) {
        const StockBatch *other = findBatch(found, id);
        if (other && kept && other->unitsPerPack() != kept->unitsPerPack())
            return QObject::tr("Batches with different tabs per strip cannot merge (%1 and %2 per strip)")
                .arg(kept->unitsPerPack())
                .arg(other->unitsPerPack());
    }
    return QString();
}

StockMergeDialog::StockMergeDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace StockDialogParts;
    setObjectName(QStringLiteral("stockMergeDialog"));
    setWindowTitle(tr("Merge Batches"));
    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *layout = addColumn(this, outer, 480);
    QWidget *content = layout->parentWidget();
    layout->addWidget(hint(tr("Tick split batches of ONE medicine, star the row to KEEP."), content));
    _searchField = addBatchSearch(
        layout, tr("Search medicine"), this, [this](const QList<StockBatch> &found) { _showFound(found); });

    _list = new QTableWidget(0, 2, content);
    _list->setObjectName(QStringLiteral("mergeList"));
    _list->setAccessibleName(tr("Batches found"));
    _list->horizontalHeader()->hide();
    _list->verticalHeader()->hide();
    _list->horizontalHeader()->setSectionResizeMode(kBatchColumn, QHeaderView::Stretch);
    _list->horizontalHeader()->setSectionResizeMode(kStarColumn, QHeaderView::Fixed);
    _list->setColumnWidth(kStarColumn, 40);
    _list->verticalHeader()->setDefaultSectionSize(46);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setSelectionBehavior(QAbstractItemView::SelectRows);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setShowGrid(false);
    _list->setMaximumHeight(240);
    _list->setTabKeyNavigation(false);
    _list->setProperty("results", true);
    // A row keeps its two lines: a long name or batch gives way with "…",
    // whole in the row's tooltip.
    _list->setWordWrap(false);
    _list->setTextElideMode(Qt::ElideRight);
    _list->setProperty("elideOkColumns", QVariantList { kBatchColumn });
    _list->installEventFilter(this);
    _list->hide();
    layout->addWidget(_list, 1);
    // itemChanged also fires for text, icon and data changes. Only a change in the batch column
    // outside the dialog's own writes counts as a tick.
    connect(_list, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (_filling || item->column() != kBatchColumn)
            return;
        _tick(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    connect(_list, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == kStarColumn && _list->item(row, kBatchColumn))
            _star(_list->item(row, kBatchColumn)->data(Qt::UserRole).toInt());
    });

    _actions = addActionRow(this, outer, tr("Merge"), QStringLiteral("mergeButton"));
    _sender = addPickSender(this, _actions,
        { tr("the merge"), tr("saved"), tr("the stock list"), tr("merging"), tr("Merge failed") },
        [this] { _refreshButtons(); });
    submitOn(_actions, {}, this, [this] { _submit(); });
    // Needs both _actions and _sender, so it comes after they are made.
    _refreshButtons();
    resize(540, 460);
    _searchField->setFocus();
}

StockMergeDialog::~StockMergeDialog() = default;

// Old ticks and the old keep go before _fill, which draws them. They could not be kept:
// mergeRefusal looks ids up in the current result only.
void StockMergeDialog::_showFound(const QList<StockBatch> &found)
{
    _found = found;
    _ticked.clear();
    _keep.reset();
    _fill();
    if (!_found.isEmpty()) {
        _list->setFocus();
        _list->setCurrentCell(0, kBatchColumn);
    }
}

void StockMergeDialog::_fill()
{
    _filling = true;
    _list->setRowCount(0);
    _list->setRowCount(int(_found.size()));
    for (int r = 0; r < _found.size(); ++r) {
        const StockBatch &b = _found.at(r);
        const QString expiry = b.expiryText();
        // An expiry text under ten characters shows as a dash; a longer one is cut to its first
        // ten, so "2026-03-31T00:00" becomes "2026-03-31".
        const QString line = QStringLiteral("B:%1 • %2 • Exp %3")
                                 .arg(b.batchNumber().value_or(QStringLiteral("—")), mergeQtyLabel(b),
                                     expiry.size() < 10 ? QStringLiteral("—") : expiry.left(10));
        auto *item = new QTableWidgetItem(CleanText::shown(b.itemName()) + u'\n' + line);
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, mergeBatchId(b));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        _list->setItem(r, kBatchColumn, item);
        auto *star = new QTableWidgetItem();
        star->setFlags(Qt::ItemIsEnabled);
        star->setToolTip(tr("Keep this batch"));
        _list->setItem(r, kStarColumn, star);
    }
    _list->setVisible(!_found.isEmpty());
    _filling = false;
    _sync();
}

// Writes only what differs from the state. A new star cell has no data, which reads as not kept,
// so the test for a missing icon is what gives fresh rows their outline star.
void StockMergeDialog::_sync()
{
    _filling = true;
    for (int r = 0; r < _list->rowCount(); ++r) {
        QTableWidgetItem *item = _list->item(r, kBatchColumn);
        QTableWidgetItem *star = _list->item(r, kStarColumn);
        const int id = item->data(Qt::UserRole).toInt();
        const Qt::CheckState state = _ticked.contains(id) ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state)
            item->setCheckState(state);
        const bool kept = _keep == id;
        if (star->data(Qt::UserRole).toBool() != kept || star->icon().isNull()) {
            star->setIcon(MaterialIcons::icon(kept ? MaterialIcons::Glyph::star : MaterialIcons::Glyph::starBorder,
                kept ? AppTheme::current().warning : AppTheme::current().faintText, 22));
            star->setData(Qt::UserRole, kept);
            star->setData(Qt::AccessibleTextRole, kept ? tr("Kept batch") : tr("Keep this batch"));
        }
    }
    _filling = false;
    _refreshButtons();
}

// The first tick also picks the batch to keep. Unticking the kept one leaves no keep rather than
// choosing another: tick 7 and 9, untick 7, and 9 stays ticked with no star until the clerk picks
// one.
void StockMergeDialog::_tick(int id, bool on)
{
    if (on) {
        if (!_ticked.contains(id))
            _ticked.append(id);
        if (!_keep)
            _keep = id;
    } else {
        _ticked.removeAll(id);
        if (_keep == id)
            _keep.reset();
    }
    _sync();
}

// Starring also ticks, so the kept batch is always among the ticked ones.
void StockMergeDialog::_star(int id)
{
    _keep = id;
    if (!_ticked.contains(id))
        _ticked.append(id);
    _sync();
}

// Since the kept batch is itself ticked, two ticks mean one batch to keep and at least one to fold
// in.
void StockMergeDialog::_refreshButtons()
{
    StockDialogParts::setPickReady(_actions, _sender->isSending(), _ticked.size() >= 2 && _keep.has_value());
}

void StockMergeDialog::_submit()
{
    if (_sender->isSending())
        return;
    // With 7, 9 and 4 ticked and 9 kept, toMerge is 7, 4 and the request text "9,7,4". Without a
    // keep no id equals _keep, so all are listed and mergeRefusal turns the merge down.
    QList<int> toMerge;
    for (int id : _ticked)
        if (id != _keep)
            toMerge.append(id);
    const QString refusal = mergeRefusal(_found, _keep, toMerge);
    if (!refusal.isEmpty()) {
        showError(this, refusal);
        return;
    }
    // Reading _keep is valid only here, after mergeRefusal has ruled out an empty one. The lambda
    // below takes copies of both values.
    const int keep = *_keep;
    QStringList request { QString::number(keep) };
    for (int id : toMerge)
        request << QString::number(id);
    _sender->send(request.join(u',').toUtf8(),
        [keep, toMerge] {
            return StockDialogParts::countAnswer(
                StockActionService().mergeBatches(keep, toMerge), QStringLiteral("merged"));
        },
        { .doneText =
                [](const QJsonObject &answer) {
                    return tr("Merged — %1 unit(s) combined").arg(answer.value(QStringLiteral("merged")).toInt());
                },
            .done = [this](const QJsonObject &) { accept(); } });
}

// Watches the table because it receives the key first and would use a letter for its own search
// through the rows. Returning true keeps K and * from it; other keys, such as Space for the tick,
// pass on.
bool StockMergeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = _list->currentRow();
        if ((key->key() == Qt::Key_K || key->key() == Qt::Key_Asterisk) && row >= 0) {
            _star(_list->item(row, kBatchColumn)->data(Qt::UserRole).toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

Future<bool> showStockMergeDialog(QWidget *parent)
{
    return StockDialogParts::openModal(new StockMergeDialog(parent));
}
