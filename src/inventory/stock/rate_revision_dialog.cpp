/*
 * Lets the user search batches, tick some of them and give the ticked ones one new price. A search
 * result goes through _showFound to _fill, which rebuilds the checkable list; the list's
 * itemChanged signal then keeps _ticked in step with the check boxes, and _submit sends those ids
 * with the price through _sender. _filling mutes that signal during a rebuild. A successful send
 * accepts the dialog, while a refused input leaves it open with a message.
 */
#include "rate_revision_dialog.h"

#include "app_theme.h"
#include "clean_text.h"

#include "busy_button.h"
#include "stock_dialog_parts.h"
#include "stock_merge_dialog.h"
#include "stock_search_field.h"

#include "inventory_service.h"
#include "material_icons.h"
#include "stock_action_service.h"

#include "json_read.h"
#include "material_icons.h"
#include "toast.h"
#include "write_sender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// 0 is a valid price, so the refusal value has to be negative; _submit tests for below 0. The
// comparison also turns a NaN into -1.
double parseNewMrp(const QString &text)
{
    // own number rule: a medicine's price may carry four decimals (a tablet's share of a strip)
    const std::optional<double> v = Json::parseDoubleText(text.trimmed());
    return v && *v >= 0 ? *v : -1;
}

RateRevisionDialog::RateRevisionDialog(QWidget *parent)
    : QDialog(parent)
{
    using namespace StockDialogParts;
    setObjectName(QStringLiteral("rateRevisionDialog"));
    setWindowTitle(tr("Revise MRP"));
    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *layout = addColumn(this, outer, 480);
    QWidget *content = layout->parentWidget();
    _searchField = addBatchSearch(
        layout, tr("Search medicine"), this, [this](const QList<StockBatch> &found) { _showFound(found); });

    _list = addResultsList(layout, QStringLiteral("mrpList"), 200);
    connect(_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // _fill sets data on items already in the list, and that raises itemChanged too; those
        // calls are not the user's ticks.
        if (_filling)
            return;
        const int id = item->data(Qt::UserRole).toInt();
        if (item->checkState() == Qt::Checked) {
            // itemChanged covers more than the check state, so a ticked item may report again; the
            // test keeps its id from being listed twice.
            if (!_ticked.contains(id))
                _ticked.append(id);
        } else {
            _ticked.removeAll(id);
        }
        _refreshButtons();
    });

    _mrpBox = new QWidget(content);
    auto *mrpLayout = new QVBoxLayout(_mrpBox);
    mrpLayout->setContentsMargins(0, 4, 0, 0);
    mrpLayout->addWidget(caption(tr("New MRP ₹ per strip *"), _mrpBox));
    _mrp = new QLineEdit(_mrpBox);
    _mrp->setObjectName(QStringLiteral("newMrpField"));
    _mrp->setAccessibleName(tr("New MRP ₹ per strip"));
    _mrp->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _mrp->addAction(
        MaterialIcons::icon(MaterialIcons::Glyph::localOffer, palette().color(QPalette::PlaceholderText), 18),
        QLineEdit::LeadingPosition);
    mrpLayout->addWidget(_mrp);
    QLabel *explain
        = hint(tr("Per-STRIP price as printed on the pack (server stores purchases.sales_price per strip)"), _mrpBox);
    mrpLayout->addWidget(explain);
    _mrpBox->hide();
    layout->addWidget(_mrpBox);
    layout->addStretch(1);

    _actions = addActionRow(this, outer, tr("Apply"), QStringLiteral("applyButton"));
    _sender = addPickSender(this, _actions,
        { tr("the new MRP"), tr("saved"), tr("the stock list"), tr("updating"), tr("Update failed") },
        [this] { _refreshButtons(); });
    submitOn(_actions, { _mrp }, this, [this] { _submit(); });
    // Reads _sender and _actions, so it has to follow their creation.
    _refreshButtons();
    resize(540, 440);
    _searchField->setFocus();
}

RateRevisionDialog::~RateRevisionDialog() = default;

void RateRevisionDialog::_showFound(const QList<StockBatch> &found)
{
    _found = found;
    // The ticks belong to the former results; if kept, they would reprice batches that are no
    // longer listed.
    _ticked.clear();
    _fill();
    if (!_found.isEmpty()) {
        _list->setFocus();
        _list->setCurrentRow(0);
    }
}

void RateRevisionDialog::_fill()
{
    _filling = true;
    _list->clear();
    for (const StockBatch &b : _found) {
        auto *item = new QListWidgetItem(CleanText::shown(b.itemName()) + u'\n'
                + QStringLiteral("B:%1 • %2").arg(b.batchNumber().value_or(QStringLiteral("—")), mergeQtyLabel(b)),
            _list);
        item->setData(Qt::UserRole, mergeBatchId(b));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Without a stored check state Qt draws no check box, even on an item flagged as
        // checkable.
        item->setCheckState(Qt::Unchecked);
    }
    _list->setVisible(!_found.isEmpty());
    _mrpBox->setVisible(!_found.isEmpty());
    _filling = false;
    _refreshButtons();
}

void RateRevisionDialog::_refreshButtons()
{
    // The price plays no part here, so the button can be ready with none typed; _submit refuses
    // that.
    StockDialogParts::setPickReady(_actions, _sender->isSending(), !_ticked.isEmpty());
}

void RateRevisionDialog::_submit()
{
    if (_sender->isSending())
        return;
    const double mrp = parseNewMrp(_mrp->text());
    if (_ticked.isEmpty()) {
        showError(this, tr("Tick at least one batch"));
        return;
    }
    if (mrp < 0) {
        showError(this, tr("Enter new MRP"));
        return;
    }
    // The send works on its own copy, whatever happens to the ticks while it runs.
    const QList<int> ids = _ticked;
    // Ids in ticking order, then the price: ids 12 and 7 at 45.5 give "12,7,45.50".
    QStringList request;
    for (int id : ids)
        request << QString::number(id);
    request << QString::number(mrp, 'f', 2);
    _sender->send(request.join(u',').toUtf8(),
        [ids, mrp] {
            return StockDialogParts::countAnswer(StockActionService().updatePrice(ids, mrp), QStringLiteral("updated"));
        },
        { .doneText =
                [](const QJsonObject &answer) {
                    // The count comes from the answer, not from the number of ticks.
                    return tr("MRP updated on %1 row(s)").arg(answer.value(QStringLiteral("updated")).toInt());
                },
            .done = [this](const QJsonObject &) { accept(); } });
}

Future<bool> showRateRevisionDialog(QWidget *parent)
{
    return StockDialogParts::openModal(new RateRevisionDialog(parent));
}
