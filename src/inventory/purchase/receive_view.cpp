/*
 * Joins the purchase editor and the stored bills as two pages of a stack under one toolbar.
 * `setView` chooses the page, and `_refreshBar` derives the toolbar from that page, the editor's
 * state and the phone link. The view works alone or inside an InventorySection: once `attachTo`
 * has run, clearing the form, replacing entries and announcing a save go through the section. The
 * editor can outlive the view, being taken from a keeper at the start and parked there at the end.
 */
#include "receive_view.h"
#include "app_theme.h"
#include "choice_accessible.h"
#include "formats.h"

#include "connect_mobile_dialog.h"
#include "purchase_bills_panel.h"
#include "purchase_editor.h"
#include "purchase_editor_keeper.h"

#include "app_context.h"
#include "busy_spinner.h"
#include "confirm_question.h"
#include "divider_line.h"
#include "flow_layout.h"
#include "material_icons.h"
#include "mobile_link_provider.h"
#include "section/inventory_section.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// Makes one of the two page buttons. It takes no focus, so a click leaves the keyboard where it
// was, in a field of the bill for example.
QToolButton *segment(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setCheckable(true);
    ChoiceAccessible::install();
    b->setFocusPolicy(Qt::NoFocus);
    AppTheme::setSheet(b,
        QStringLiteral("QToolButton { border: 1px solid @borderStrong; padding: 4px 14px; }"
                       "QToolButton:checked { background: @primary:0.14; color: @primary;"
                       " font-weight: 700; }"));
    return b;
}

QPushButton *toolButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setProperty("variant", QStringLiteral("outlined"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ReceiveView::ReceiveView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receiveView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout();
    top->setContentsMargins(12, 6, 12, 6);
    _bar = new QWidget(this);
    _bar->setObjectName(QStringLiteral("receiveToolbar"));
    // On a narrow screen the buttons wrap onto a second line rather than be cut.
    auto *bar = new FlowLayout(_bar, 6);
    _newView = segment(QStringLiteral("New"), QStringLiteral("newViewButton"), _bar);
    _billsView = segment(QStringLiteral("Bills"), QStringLiteral("billsViewButton"), _bar);
    // A click toggles a checkable button by itself, even the one already checked; `setView` then
    // sets both buttons to match the page.
    connect(_newView, &QToolButton::clicked, this, [this] { setView(0); });
    connect(_billsView, &QToolButton::clicked, this, [this] { setView(1); });
    bar->addWidget(_newView);
    bar->addWidget(_billsView);
    _newGrn = toolButton(QStringLiteral("New GRN"), QStringLiteral("newGrnButton"), _bar);
    _newGrn->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::add, AppTheme::current().primary, 18));
    connect(_newGrn, &QPushButton::clicked, this, &ReceiveView::_newBlankBill);
    bar->addWidget(_newGrn);

    _connect = toolButton(QStringLiteral("Connect"), QStringLiteral("connectButton"), _bar);
    _connect->setIcon(MaterialIcons::icon(MaterialIcons::Glyph::phonelink, AppTheme::current().primary, 18));
    // The provider is looked up at the click, and without one the button does nothing.
    connect(_connect, &QPushButton::clicked, this, [this] {
        AppContext &ctx = AppContext::instance();
        if (ctx.hasProvider<MobileLinkProvider>())
            showConnectMobileDialog(this, ctx.provider<MobileLinkProvider>());
    });
    _addRow = toolButton(QStringLiteral("Add Row"), QStringLiteral("addRowButton"), _bar);
    _saveDraft = toolButton(QStringLiteral("Save Draft"), QStringLiteral("saveDraftButton"), _bar);
    _loadDraft = toolButton(QStringLiteral("Load Draft"), QStringLiteral("loadDraftButton"), _bar);
    _clear = MaterialIcons::iconButton(MaterialIcons::Glyph::deleteOutline, AppTheme::current().mutedText,
        QStringLiteral("Clear form (blank new bill)"), QStringLiteral("clearFormButton"), _bar);
    connect(_clear, &QToolButton::clicked, this, &ReceiveView::_newBlankBill);
    _save = new QPushButton(_bar);
    _save->setObjectName(QStringLiteral("saveButton"));
    _save->setFocusPolicy(Qt::NoFocus);
    // The layout inside the button holds the spinner at its left edge, beside the text the button
    // draws itself.
    auto *saveLayout = new QHBoxLayout(_save);
    saveLayout->setContentsMargins(8, 0, 0, 0);
    _spinner = new BusySpinner(_save);
    _spinner->setColor(Qt::white);
    _spinner->setDiameter(14, 2);
    _spinner->hide();
    saveLayout->addWidget(_spinner);
    saveLayout->addStretch(1);
    // These are shown and hidden together, as they act on the editor; New GRN is left out because
    // it shows on the bills page instead.
    _editorTools = { _connect, _addRow, _saveDraft, _loadDraft, _clear, _save };
    for (QWidget *w : _editorTools)
        bar->addWidget(w);
    _totalsBox = new QWidget(this);
    auto *totalsLayout = new QHBoxLayout(_totalsBox);
    totalsLayout->setContentsMargins(0, 0, 0, 0);
    _totals = new QLabel(_totalsBox);
    _totals->setObjectName(QStringLiteral("receiveTotals"));
    _totals->setTextFormat(Qt::PlainText);
    AppTheme::setSheet(_totals, QStringLiteral("color: @primary; font-weight: 700;"));
    totalsLayout->addWidget(_totals);
    top->addWidget(_bar, 1);
    top->addWidget(_totalsBox);
    layout->addLayout(top);

    layout->addWidget(DividerLine::create(this));

    _stack = new QStackedWidget(this);
    AppContext &context = AppContext::instance();
    // A parked editor brings back the bill left unfinished on the last visit; otherwise a blank
    // one is made.
    _editor = context.hasProvider<PurchaseEditorKeeper>() ? context.provider<PurchaseEditorKeeper>().take(_stack)
                                                          : new PurchaseEditor(_stack);
    // The editor has to be page 0 before `_makeBills` inserts the bills at index 1, since
    // `setView` uses those numbers directly.
    _stack->addWidget(_editor);
    layout->addWidget(_stack, 1);
    _makeBills();

    connect(_addRow, &QPushButton::clicked, _editor, &PurchaseEditor::addRow);
    connect(_saveDraft, &QPushButton::clicked, _editor, &PurchaseEditor::saveAsDraft);
    connect(_loadDraft, &QPushButton::clicked, _editor, &PurchaseEditor::showManageDraftsDialog);
    // The button's enabled state dates from the last refresh, so `canSave` is asked again at the
    // moment of the click.
    connect(_save, &QPushButton::clicked, _editor, [this] {
        if (_editor->canSave())
            _editor->save();
    });
    connect(_editor, &PurchaseEditor::changed, this, &ReceiveView::_refreshBar);
    // In a section the follow-up to a save is the section's task; alone, the view rebuilds its own
    // bills list. `saved` is emitted in both cases.
    connect(_editor, &PurchaseEditor::saved, this, [this] {
        if (_section)
            _section->purchaseSaved();
        else
            _makeBills();
        emit saved();
    });
    // The bill may be stored: the lists that would show it are read again.
    connect(_editor, &PurchaseEditor::mayHaveBeenSaved, this, [this] {
        _makeBills();
        if (_section)
            _section->reloadStock();
    });
    AppContext &ctx = AppContext::instance();
    // The link can change without any change in the editor, so it needs its own refresh.
    if (ctx.hasProvider<MobileLinkProvider>())
        connect(&ctx.provider<MobileLinkProvider>(), &MobileLinkProvider::changed, this, &ReceiveView::_refreshBar);
    // Comes last because it refreshes the bar, which reads the editor and touches nearly every
    // widget made above.
    setView(0);
}

ReceiveView::~ReceiveView()
{
    // Leaving the section must not lose a half-entered bill: the editor waits for the next visit.
    AppContext *context = AppContext::installed();
    // This must happen in the destructor's body: afterwards the QWidget base deletes the remaining
    // children, and an editor still among them would go too. Without an installed context or a
    // keeper that is what happens.
    if (_editor && context && context->hasProvider<PurchaseEditorKeeper>()) {
        _stack->removeWidget(_editor);
        context->provider<PurchaseEditorKeeper>().park(_editor);
    }
}

// Replaces the bills page with a new panel rather than updating the old one, so whatever was
// selected or scrolled there starts afresh. It serves both the first build and later reloads.
void ReceiveView::_makeBills()
{
    auto *fresh = new PurchaseBillsPanel(_stack);
    connect(fresh, &PurchaseBillsPanel::editBill, this, &ReceiveView::_onEditBill);
    if (_bills) {
        _stack->removeWidget(_bills);
        // Deleted later, so that the old panel can finish a signal it may still be handling.
        _bills->deleteLater();
    }
    _bills = fresh;
    _stack->insertWidget(1, _bills);
    // Removing the page on show makes the stack switch to another; this returns to the chosen one.
    _stack->setCurrentIndex(_view);
}

void ReceiveView::setView(int view)
{
    // Any number other than 1 means the editor page, so `_view` is only ever set to 0 or 1 here.
    _view = view == 1 ? 1 : 0;
    _newView->setChecked(_view == 0);
    _billsView->setChecked(_view == 1);
    _stack->setCurrentIndex(_view);
    _refreshBar();
}

// Sets the whole bar from the current state and remembers nothing itself, so it can be called at
// any time after construction, and as often as needed. A new toolbar state belongs here rather
// than in the handlers.
void ReceiveView::_refreshBar()
{
    _newGrn->setVisible(_view == 1);
    for (QWidget *w : _editorTools)
        w->setVisible(_view == 0);
    const int n = _editor->validCount();
    // The totals need at least one valid row and the editor page. Three valid rows worth 1019.5
    // read "3 item(s) • ₹1020".
    _totals->setVisible(_view == 0 && n > 0);
    _totals->setText(QStringLiteral("%1 item(s) • ").arg(n) + fmtAmount(_editor->totalAmount()));
    AppContext &ctx = AppContext::instance();
    const bool linked = ctx.hasProvider<MobileLinkProvider>() && ctx.provider<MobileLinkProvider>().isLinked();
    _connect->setText(linked ? QStringLiteral("Linked") : QStringLiteral("Connect"));
    AppTheme::setSheet(
        _connect, linked ? QStringLiteral("QPushButton { background: @primaryTint; color: @primary; }") : QString());
    // A draft can be saved from the first valid row on.
    _saveDraft->setEnabled(n >= 1);
    const bool saving = _editor->isSaving();
    _spinner->setVisible(saving);
    // The leading spaces make room for the spinner at the left of the button, and the icon is
    // removed for the same time. Saving takes precedence over the edit wording.
    _save->setText(saving ? QStringLiteral("     Saving…")
                          : (_editor->isEditing() ? QStringLiteral("Update Bill") : QStringLiteral("Save GRN (F9)")));
    _save->setIcon(saving ? QIcon() : MaterialIcons::icon(MaterialIcons::Glyph::save, Qt::white, 18));
    _save->setEnabled(_editor->canSave());
}

// Hands the toolbar and totals to the section as the header of its receive tab and gives it hooks
// into the editor. `_section` also switches the other methods from acting alone to asking the
// section.
void ReceiveView::attachTo(InventorySection &section)
{
    _section = &section;
    section.setTabHeader(InventorySection::Tab::receive, _totalsBox, _bar);
    InventorySection::ReceiveEditor hooks;
    // The hooks are kept by the section and may be called after the view or editor is gone, so
    // they hold guarded pointers instead of `this`.
    QPointer<PurchaseEditor> editor(_editor);
    QPointer<ReceiveView> self(this);
    // A missing editor counts as empty: there are no entries left to lose.
    hooks.isEmptyForm = [editor] { return !editor || editor->isEmptyForm(); };
    hooks.clearForm = [editor] {
        if (editor)
            editor->clearForm();
    };
    hooks.showEditor = [self] {
        if (self)
            self->setView(0);
    };
    section.setReceiveEditor(hooks);
    connect(&section, &InventorySection::billsReloadRequested, this, &ReceiveView::_makeBills);
}

// Starts a blank bill, leaving the decision to the section if there is one. Alone, the view asks
// only when the form holds entries; answering no changes neither the form nor the page.
void ReceiveView::_newBlankBill()
{
    if (_section) {
        _section->newBlankBill();
        return;
    }
    if (_editor->isEmptyForm()) {
        setView(0);
        return;
    }
    askConfirmation(this, QStringLiteral("Start new bill?"),
        QStringLiteral("Clear the current entries and start a blank bill?"), QStringLiteral("Clear"))
        .then(this, [this](bool yes) {
            if (!yes)
                return;
            _editor->clearForm();
            setView(0);
        });
}

void ReceiveView::_onEditBill(const QString &merchantName, const QString &invoiceNo, const QString &purchaseDate,
    const QList<QJsonObject> &items, bool editing)
{
    // The prefill may run later, after this call has returned, so it holds copies of the bill's
    // data and a guarded pointer to the view.
    QPointer<ReceiveView> self(this);
    const auto prefill = [self, merchantName, invoiceNo, purchaseDate, items, editing] {
        if (!self)
            return;
        self->setView(0);
        // When the editor does not take the bill, the user is returned to the list the bill was
        // picked from.
        if (!self->_editor->prefillFromBill(merchantName, invoiceNo, purchaseDate, items, editing))
            self->setView(1);
        self->_refreshBar();
    };
    // The section decides when the entries are replaced. Alone, the prefill waits for the event
    // loop, so the panel's signal has returned before the page changes.
    if (_section)
        _section->replaceEditorEntries(prefill);
    else
        QTimer::singleShot(0, this, prefill);
}
