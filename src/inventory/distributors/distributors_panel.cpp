/*
 * Lists distributors as cards and starts the actions on them. reload fetches the list into _read,
 * and _show filters and sorts it into _shown and builds one row per entry, so a row number is also
 * an index into _shown. Clicks, keys and the card menu look up a distributor by that index and end
 * in _run, which opens the matching dialog or begins a delete. Changes are never patched into the
 * list: after a write it is read again.
 */
#include "distributors_panel.h"
#include "app_theme.h"
#include "clean_text.h"

#include "card_item_delegate.h"
#include "distributor_form_dialog.h"

#include "distributor_ledger_dialog.h"
#include "distributor_purchases_dialog.h"
#include "distributor_rules.h"
#include "pay_dialog.h"

#include "confirm_question.h"
#include "material_icons.h"

#include "formats.h"
#include "load_state_view.h"
#include "material_icons.h"
#include "outside_click_closer.h"
#include "toast.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

DistributorsPanel::DistributorsPanel(QWidget *parent)
    : CardListPanel(
        { QStringLiteral("Distributors"), QStringLiteral("No distributors yet"), QStringLiteral("Distributors"),
            { QStringLiteral("distributorsPanel"), QStringLiteral("totalPayable"), QStringLiteral("distributorsBody"),
                QStringLiteral("distributorsError"), QStringLiteral("noDistributors"),
                QStringLiteral("distributorList") } },
        parent)
{
    auto *add
        = new QPushButton(MaterialIcons::icon(MaterialIcons::Glyph::add, Qt::white, 18), QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("addDistributorButton"));
    // The form runs this callback after a save, so the new distributor appears through a fresh
    // read and is not inserted by hand.
    connect(add, &QPushButton::clicked, this,
        [this] { showDistributorFormDialog(this, std::nullopt, [this] { reload(); }); });
    addHeaderButton(add);

    _search = addSearch(QStringLiteral("distributorSearch"), QStringLiteral("Search name or phone"),
        QStringLiteral("Search name or phone\u2026"));
    _search->setClearButtonEnabled(true);
    // Typing only filters the list already loaded; no request is sent.
    connect(_search, &QLineEdit::textChanged, this, &DistributorsPanel::_show);

    _list = cardList();
    auto *cards = new CardItemDelegate(CardItemDelegate::Badge::circle, MaterialIcons::Glyph::moreVert, _list);
    // A phone line or none: every card keeps the height of one with it.
    cards->setMinimumLines(3);
    _list->setItemDelegate(cards);
    _list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses reach the list itself but mouse events go to its viewport, so eventFilter has to
    // watch both.
    _list->installEventFilter(this);
    _list->viewport()->installEventFilter(this);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        const int row = _list->row(item);
        // Rows and _shown are matched by index, so the row is checked against _shown before it is
        // used.
        if (row >= 0 && row < _shown.size())
            _run(Action::purchaseBills, _shown.at(row));
    });
    connect(_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = _list->indexAt(pos);
        // The position arrives in viewport coordinates, which is why both the lookup and the
        // mapping to the screen go through the viewport.
        if (index.isValid())
            _openMenu(index.row(), _list->viewport()->mapToGlobal(pos));
    });

    // Down from the search moves into the list, as a clerk expects.
    _search->installEventFilter(this);
    setFocusProxy(_search);
    // The first read starts here and not in showEvent, which skips the first show for that reason.
    reload();
}

DistributorsPanel::~DistributorsPanel() = default;

void DistributorsPanel::showEvent(QShowEvent *event)
{
    CardListPanel::showEvent(event);
    // A purchase, a return or a payment made on another tab changes what is
    // owed: the dues are read again each time the list comes back, even with
    // a read still on its way, which may have left before that write.
    if (_shownBefore && !event->spontaneous())
        reload();
    // Set after the test above, so the first show doesn't repeat the constructor's read.
    // Spontaneous shows, such as restoring a minimized window, do not reload either.
    _shownBefore = true;
}

// The callback is _show, which takes value, loading state and error from _read, so every outcome
// is drawn in one place.
void DistributorsPanel::reload()
{
    _read.start(
        this, [this] { return _service.list(); }, QStringLiteral("Failed to load distributors"), [this] { _show(); });
}

// Redraws from what _read holds. It runs after reads and on each change of the search text.
void DistributorsPanel::_show()
{
    // The total is taken over all loaded distributors, so a search narrows the cards but not this
    // sum.
    detail()->setText(QStringLiteral("Total payable ") + fmtMoney(DistributorRules::totalPayable(_read.value())));
    // Read before the rows are rebuilt, when the list still knows it. The row number is kept, not
    // the distributor, so after a new search the selection may land on someone else.
    const int keepRow = _list->currentRow();
    showRead(_read.isLoading(), _read.error(), [this, keepRow] {
        // _shown is replaced in the same step that builds the rows; changing one without the other
        // would make a click act on the wrong distributor.
        _shown = DistributorRules::filtered(_read.value(), _search->text());
        for (const DistributorModel &d : _shown) {
            // Passing the list as parent appends the item, so rows come out in the order of
            // _shown.
            auto *item = new QListWidgetItem(_list);
            // The name stays as it came (it is the distributor's key); the
            // list draws it without marks that could turn it around.
            const QString shownName = CleanText::shown(d.name);
            item->setData(Qt::DisplayRole, shownName);
            item->setData(CardItemDelegate::TitleRole, d.name);
            // A name with nothing to show would leave the badge blank, so it gets a fixed letter;
            // "acme" gives "A".
            item->setData(CardItemDelegate::BadgeTextRole,
                shownName.isEmpty() ? QStringLiteral("D") : shownName.left(1).toUpper());
            item->setData(CardItemDelegate::LinesRole,
                QStringList {
                    d.phone, QString::number(d.bills) + QStringLiteral(" bill(s) \u2022 Paid ") + fmtMoney(d.paid) });
            item->setData(CardItemDelegate::SideCaptionRole, QStringLiteral("Due"));
            item->setData(CardItemDelegate::SideValueRole, fmtMoney(d.due));
            item->setData(CardItemDelegate::SideValueToneRole,
                d.due > 0 ? QStringLiteral("error") : QStringLiteral("successText"));
            item->setData(Qt::AccessibleTextRole, QString(d.name + QStringLiteral(", due ") + fmtMoney(d.due)));
        }
        // With 5 rows a kept row of 7 becomes 4, and -1, meaning no selection, becomes 0. The list
        // must not be empty, because clamp is undefined when its upper bound is below the lower
        // one.
        if (!_shown.isEmpty())
            _list->setCurrentRow(std::clamp(keepRow, 0, int(_shown.size()) - 1));
    });
}

// Handles keys in the search field, keys on the list and mouse releases on the viewport. Returning
// true stops the event there; what is not handled goes on to the widget.
bool DistributorsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The focus moves only while cards are showing; during loading, an error or an empty list
        // the key stays with the search field.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && body()->state() == LoadStateView::State::content) {
            _list->setFocus();
            if (_list->currentRow() < 0)
                _list->setCurrentRow(0);
            return true;
        }
    }
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = _list->currentRow();
        // Without a current distributor the shortcuts have no target, so the list handles the key
        // itself.
        if (row < 0 || row >= _shown.size())
            return false;
        // Ctrl and Alt combinations are left alone; Shift is allowed, so a capital L works like a
        // small one.
        const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() & Qt::ShiftModifier)) {
            // A menu opened by key has no mouse position, so it is placed at the card's trailing
            // area, halfway down, as if the button there had been clicked.
            const QRect rect = _list->visualItemRect(_list->item(row));
            _openMenu(row,
                _list->viewport()->mapToGlobal(
                    QPoint(rect.right() - CardItemDelegate::trailingWidth, rect.center().y())));
            return true;
        }
        const std::pair<int, Action> keys[] = { { Qt::Key_L, Action::ledger }, { Qt::Key_P, Action::recordPayment },
            { Qt::Key_E, Action::edit }, { Qt::Key_Delete, Action::remove } };
        // A match is swallowed, which also keeps the letter from the list's own search by typing.
        for (const auto &[k, action] : keys) {
            if (plainKey && key->key() == k) {
                _run(action, _shown.at(row));
                return true;
            }
        }
    }
    if (watched == _list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = _list->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.row() < _shown.size()) {
            const QRect rect = _list->visualRect(index);
            // The right end of the card opens the menu and the rest opens the bills. If a card
            // ended at x 399 and the trailing width were 40, the menu area would start at 355, as
            // 4 extra pixels are allowed for.
            if (mouse->position().x() >= rect.right() - CardItemDelegate::trailingWidth - 4)
                _openMenu(index.row(), mouse->globalPosition().toPoint());
            else
                _run(Action::purchaseBills, _shown.at(index.row()));
            // The release is kept from the list, which on platforms that activate items by a
            // single click would otherwise run the action a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DistributorsPanel::_openMenu(int row, const QPoint &globalPos)
{
    if (row < 0 || row >= _shown.size())
        return;
    _list->setCurrentRow(row);
    // A copy, because a reload while the menu is open replaces _shown; the chosen action still
    // applies to the distributor the menu was opened on.
    const DistributorModel distributor = _shown.at(row);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("distributorMenu"));
    // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char *, Action> entries[]
        = { { "Purchase Bills", Action::purchaseBills }, { "Ledger", Action::ledger },
              { "Record Payment", Action::recordPayment }, { "Edit", Action::edit }, { "Delete", Action::remove } };
    for (const auto &[text, action] : entries) {
        QAction *a = menu->addAction(QString::fromLatin1(text));
        if (action == Action::remove)
            a->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::deleteOutline, AppTheme::current().error, 18));
        connect(a, &QAction::triggered, this, [this, action, distributor] { _run(action, distributor); });
    }
    menu->popup(globalPos);
}

// The one place where actions start, whether from a click, a shortcut or the menu. It returns
// without waiting for the dialogs, and the writing ones get a callback that reloads the list.
void DistributorsPanel::_run(Action action, const DistributorModel &distributor)
{
    QPointer<DistributorsPanel> self(this);
    switch (action) {
    case Action::purchaseBills: {
        auto *dialog = new DistributorPurchasesDialog(distributor, this);
        // The dialog outlives this call and frees itself on closing. It only reads, and unlike the
        // ledger it triggers no reload.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        openClosingOnClickOutside(dialog);
        return;
    }
    case Action::ledger: {
        auto *dialog = new DistributorLedgerDialog(distributor, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The ledger may show what the list does not yet: read it again on close.
        connect(dialog, &QDialog::finished, this, &DistributorsPanel::reload);
        openClosingOnClickOutside(dialog);
        return;
    }
    case Action::recordPayment:
        showPayDialog(this, distributor, [this] { reload(); });
        return;
    case Action::edit:
        showDistributorFormDialog(this, distributor, [this] { reload(); });
        return;
    case Action::remove:
        _delete(distributor);
        return;
    }
}

// Checks the loaded figures first, then asks, then sends. Those figures can be out of date, so the
// backend may still refuse, and its message is shown.
void DistributorsPanel::_delete(const DistributorModel &distributor)
{
    if (const auto refusal = DistributorRules::deleteRefusal(distributor)) {
        showError(this, *refusal);
        return;
    }
    // The answer to the question comes later, so the distributor is captured by value; the
    // reference may point into _shown, which a reload replaces.
    askConfirmation(this, QStringLiteral("Delete Distributor"),
        QStringLiteral("Delete \"") + distributor.name + QStringLiteral("\"? Only allowed with no payments."),
        QStringLiteral("Delete"))
        .then(this, [this, distributor](const bool &confirmed) {
            if (!confirmed)
                return;
            // The card goes away only through the reload after a success; a failed delete leaves
            // the list as it was.
            _service.remove(distributor.id)
                .then(
                    this,
                    [this](const Done &) {
                        showSuccess(this, QStringLiteral("Distributor deleted"));
                        reload();
                    },
                    [this](const ApiException &e) {
                        // An error without a text would show an empty message, so a general one
                        // takes its place.
                        showError(this, e.message.isEmpty() ? QStringLiteral("Delete failed") : e.message);
                    });
        });
}
