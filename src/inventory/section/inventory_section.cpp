/*
 * Lays out a header of tab pills above a stack of four pages, where a tab's number is also its
 * index in the pills, the pages, the header widgets and the stack. The constructor fills the stack
 * with placeholders, then swaps in the stock page and whatever the registered factories build.
 * `_tab` is the one record of the shown tab: `setTab` writes it, and the page and header code
 * reads it to restore what is visible. Stock changes arrive through dialogs or a saved purchase
 * and end in `reloadStock`, which replaces the whole stock page.
 */
#include "inventory_section.h"
#include "app_theme.h"

#include "flow_layout.h"

#include "confirm_question.h"
#include "material_icons.h"
#include "stock/expiry_dashboard_dialog.h"
#include "stock/stock_adjust_dialog.h"
#include "stock/stock_count_dialog.h"
#include "stock/stock_panel.h"

#include "card_list_panel.h"
#include "divider_line.h"
#include "material_icons.h"
#include "section_focus.h"
#include "section_tab.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// One table for the whole program, held inside the function so that it is built on first use, even
// when a registration runs during static initialisation.
std::array<InventorySection::PageFactory, InventorySection::tabCount> &factories()
{
    static std::array<InventorySection::PageFactory, InventorySection::tabCount> f;
    return f;
}

QWidget *emptyPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("emptyTabPage"));
    return page;
}

} // namespace

// The constructor reads the table once, so a change here leaves sections already open as they are.
// A call for Stock Control is silently ignored, as the section builds that page itself.
void InventorySection::setPageFactory(Tab tab, PageFactory factory)
{
    if (tab != Tab::stockControl)
        factories()[int(tab)] = std::move(factory);
}

// The order matters: the header areas and the placeholders must exist before any factory runs,
// because a factory receives this section and may at once call `setTabHeader` or
// `setReceiveEditor`.
InventorySection::InventorySection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("inventorySection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("inventoryHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(12, 6, 12, 6);
    headerLayout->setSpacing(6);

    // The pills and the tab's own buttons share a line; on a narrow screen
    // the buttons drop under the pills rather than squeeze them.
    auto *firstRowHost = new QWidget(header);
    auto *firstRow = new FlowLayout(firstRowHost, 8);
    firstRow->setLastAtEnd(true);
    auto *pillsHost = new QWidget(firstRowHost);
    pillsHost->setObjectName(QStringLiteral("tabPills"));
    auto *pills = new QHBoxLayout(pillsHost);
    pills->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<QString, char32_t>, tabCount> tabs { {
        { tr("Receive"), MaterialIcons::Glyph::localShipping },
        { tr("Stock Control"), MaterialIcons::Glyph::inventory2 },
        { tr("Returns"), MaterialIcons::Glyph::assignmentReturn },
        { tr("Masters"), MaterialIcons::Glyph::people },
    } };
    const std::array<QString, tabCount> names { QStringLiteral("tabReceive"), QStringLiteral("tabStockControl"),
        QStringLiteral("tabReturns"), QStringLiteral("tabMasters") };
    for (int i = 0; i < tabCount; ++i) {
        _pills[i] = SectionTab::create(tabs[i].first, tabs[i].second, names[i], Qt::NoFocus, pillsHost);
        // For the first pill `i` is 0, so the tip reads "Receive (Alt+1)", the same digit that
        // `Key_1 + i` binds below.
        _pills[i]->setToolTip(tr("%1 (Alt+%2)").arg(tabs[i].first).arg(i + 1));
        pills->addWidget(_pills[i]);
        connect(_pills[i], &QToolButton::clicked, this, [this, i] { setTab(Tab(i)); });
        // The pills take no focus; the clerk switches tabs by Alt+1 … Alt+4
        // (Ctrl+1 … Ctrl+8 are the sidebar's sections).
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), this);
        // The shortcut works only while the focus is in this section or a widget inside it, so the
        // same keys stay free elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] { setTab(Tab(i)); });
    }
    // F5 reads the shown tab's list anew, as in every section with a list.
    auto *reload = new QShortcut(QKeySequence::Refresh, this);
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, &InventorySection::_reloadTab);
    firstRow->addWidget(pillsHost);
    auto *rightHost = new QWidget(firstRowHost);
    _rightArea = new QHBoxLayout(rightHost);
    _rightArea->setContentsMargins(0, 0, 0, 0);
    firstRow->addWidget(rightHost);
    headerLayout->addWidget(firstRowHost);
    _secondRowArea = new QVBoxLayout();
    _secondRowArea->setContentsMargins(0, 0, 0, 0);
    // The area has to join the header's layout before `setTabHeader` is used, since that asks the
    // area for its parent widget.
    headerLayout->addLayout(_secondRowArea);
    layout->addWidget(header);

    layout->addWidget(DividerLine::create(this));

    _stack = new QStackedWidget(this);
    _stack->setObjectName(QStringLiteral("inventoryStack"));
    layout->addWidget(_stack, 1);
    // Four placeholders go in first, because `_placePage` inserts at the tab's own index and takes
    // the old widget from there.
    for (int i = 0; i < tabCount; ++i) {
        _pages[i] = emptyPage(_stack);
        _stack->addWidget(_pages[i]);
    }

    // Every page is made now, so each one starts loading while the Receive tab shows.
    setTabHeader(Tab::stockControl, _makeStockButtons());
    _placePage(Tab::stockControl, _makeStockPage());
    for (int i = 0; i < tabCount; ++i) {
        if (i == int(Tab::stockControl) || !factories()[i])
            continue;
        // A factory may return null, and then whatever page the tab already has stays in place.
        if (QWidget *page = factories()[i](*this, _stack))
            _placePage(Tab(i), page);
    }
    // The section is not visible yet, so this checks the pill and sets the landing page without
    // moving the keyboard focus.
    setTab(Tab::receive);
}

InventorySection::~InventorySection() = default;

// Safe to repeat for the tab already shown: it sets the same state again, and `tabChanged` is
// emitted each time, not just on a change.
void InventorySection::setTab(Tab tab)
{
    _tab = tab;
    for (int i = 0; i < tabCount; ++i)
        _pills[i]->setChecked(i == int(tab));
    _stack->setCurrentIndex(int(tab));
    _refreshHeader();
    // The keyboard follows the tab: its page's first working field, unless
    // the clerk is elsewhere in the window.
    SectionFocus::setLanding(this, _pages[int(tab)]->objectName());
    QWidget *focus = QApplication::focusWidget();
    // `isAncestorOf` is false for the widget itself, hence the separate test for `this`. With the
    // focus in, say, the sidebar, the tab changes but the focus stays there.
    if (isVisible() && (!focus || focus == this || isAncestorOf(focus)))
        SectionFocus::land(this);
    emit tabChanged(tab);
}

void InventorySection::_reloadTab()
{
    QWidget *page = _pages[int(_tab)];
    // The stock panel is loaded in place here, so F5 keeps the panel object, unlike `reloadStock`,
    // which builds a new one.
    if (StockPanel *stock = stockPanel(); stock && page == stock) {
        stock->load();
        return;
    }
    // The list panels the page shows (the Receive tab's bills, the returns, the distributors).
    QList<CardListPanel *> lists = page->findChildren<CardListPanel *>();
    // `findChildren` leaves out the page itself, so a page that is a list panel is added by hand.
    if (auto *self = qobject_cast<CardListPanel *>(page))
        lists.prepend(self);
    for (CardListPanel *list : std::as_const(lists))
        if (list->isVisible())
            list->reload();
}

// Null puts the empty page back. The previous page is deleted, so callers must not keep pointers
// into it.
void InventorySection::setTabPage(Tab tab, QWidget *page)
{
    _placePage(tab, page ? page : emptyPage(_stack));
}

QWidget *InventorySection::tabPage(Tab tab) const
{
    return _pages[int(tab)];
}

// Puts `page` at the tab's index and disposes of the one before it. `page` must not be null;
// `setTabPage` and the constructor see to that.
void InventorySection::_placePage(Tab tab, QWidget *page)
{
    const int i = int(tab);
    QWidget *old = _stack->widget(i);
    page->setParent(_stack);
    // Inserting pushes the old page one place on: for tab 1 the new page takes index 1 and the old
    // one sits at 2 until it is removed, which brings the later tabs back to their own numbers.
    _stack->insertWidget(i, page);
    if (old && old != page) {
        _stack->removeWidget(old);
        // Deletion waits for the event loop, so a handler of the old page that led here can still
        // return.
        old->deleteLater();
    }
    _pages[i] = page;
    // Inserting and removing can both move the stack's current index, so the selected tab is set
    // again, also when another tab's page was replaced.
    _stack->setCurrentIndex(int(_tab));
}

// Both slots are replaced on each call. Leaving `secondRow` out therefore deletes a second row set
// earlier, so pass the existing one to keep it.
void InventorySection::setTabHeader(Tab tab, QWidget *right, QWidget *secondRow)
{
    const int i = int(tab);
    const auto swap = [](QPointer<QWidget> &slot, QWidget *next, QLayout *area) {
        if (slot && slot != next)
            slot->deleteLater();
        slot = next;
        if (next) {
            next->setParent(area->parentWidget());
            area->addWidget(next);
        }
    };
    swap(_headerRight[i], right, _rightArea);
    swap(_headerSecondRow[i], secondRow, _secondRowArea);
    // Hides the new widgets at once when their tab is not the selected one.
    _refreshHeader();
}

void InventorySection::_refreshHeader()
{
    for (int i = 0; i < tabCount; ++i) {
        if (_headerRight[i])
            _headerRight[i]->setVisible(i == int(_tab));
        if (_headerSecondRow[i])
            _headerSecondRow[i]->setVisible(i == int(_tab));
    }
}

// The hooks are replaced as a whole, and each may be empty; the callers below test a hook before
// using it.
void InventorySection::setReceiveEditor(ReceiveEditor editor)
{
    _editor = std::move(editor);
}

// Clearing runs as the prefill, after the editor is shown. An editor that is already empty is
// cleared too, without a question.
Future<bool> InventorySection::newBlankBill()
{
    return replaceEditorEntries(_editor.clearForm ? _editor.clearForm : std::function<void()>());
}

Future<bool> InventorySection::replaceEditorEntries(std::function<void()> prefill)
{
    // Holds its own copy of `prefill`, because the answer to the question comes after this method
    // has returned. The hooks are read from `_editor` when it runs.
    const auto go = [this, prefill] {
        if (_editor.showEditor)
            _editor.showEditor();
        if (prefill)
            prefill();
    };
    // Without an `isEmptyForm` hook the editor counts as empty, so nothing is asked.
    if (!_editor.isEmptyForm || _editor.isEmptyForm()) {
        go();
        return Future<bool>::resolved(true);
    }
    Future<bool> done;
    askConfirmation(this, tr("Start new bill?"), tr("Clear the current entries and start a blank bill?"), tr("Clear"))
        .then(
            this,
            [done, go](const bool &yes) mutable {
                if (yes)
                    go();
                // Resolved after `go`, so a caller that sees true finds the prefill already done.
                // Declining, or a failure of the question, gives false and leaves the entries
                // alone.
                done.resolve(yes);
            },
            [done](const ApiException &) mutable { done.resolve(false); });
    return done;
}

// The stock page is replaced before the tab is shown, so `setTab` takes its focus landing from the
// new page and not from the one about to be deleted.
void InventorySection::purchaseSaved()
{
    reloadStock();
    emit billsReloadRequested();
    setTab(Tab::stockControl);
}

// Pointers from an earlier `stockPanel()` call are stale after this; ask for the panel again.
void InventorySection::reloadStock()
{
    ++_stockVersion;
    _placePage(Tab::stockControl, _makeStockPage());
}

// Null when `setTabPage` has put another kind of widget on this tab, so callers check the result.
StockPanel *InventorySection::stockPanel() const
{
    return qobject_cast<StockPanel *>(_pages[int(Tab::stockControl)].data());
}

QWidget *InventorySection::_makeStockPage()
{
    return new StockPanel(_stack);
}

QWidget *InventorySection::_makeStockButtons()
{
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("stockControlButtons"));
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [host, row](const QString &text, char32_t glyph, const QString &name) {
        auto *b = new QPushButton(text, host);
        b->setObjectName(name);
        b->setProperty("variant", QStringLiteral("outlined"));
        b->setIcon(MaterialIcons::icon(glyph, AppTheme::current().primary, 18));
        row->addWidget(b);
        return b;
    };
    connect(button(tr("Stock Count"), MaterialIcons::Glyph::factCheck, QStringLiteral("stockCountButton")),
        &QPushButton::clicked, this, [this] { _openStockDialog(showStockCountDialog(this)); });
    connect(button(tr("Adjust"), MaterialIcons::Glyph::tune, QStringLiteral("adjustButton")), &QPushButton::clicked,
        this, [this] { _openStockDialog(showStockAdjustDialog(this)); });
    connect(button(tr("Expiry"), MaterialIcons::Glyph::eventBusy, QStringLiteral("expiryButton")),
        &QPushButton::clicked, this, [this] { _openStockDialog(showExpiryDashboardDialog(this)); });
    QToolButton *refresh = MaterialIcons::iconButton(MaterialIcons::Glyph::refresh, AppTheme::current().primary,
        tr("Refresh stock"), QStringLiteral("sectionRefreshStock"), host);
    // Reached by Tab but not focused by a click, so using the mouse here leaves the keyboard where
    // it was.
    refresh->setFocusPolicy(Qt::TabFocus);
    connect(refresh, &QToolButton::clicked, this, &InventorySection::reloadStock);
    row->addWidget(refresh);
    return host;
}

// True from a dialog means that stock was changed and the page must be rebuilt. The expiry dialog
// answers false, so closing it keeps the panel as it is.
void InventorySection::_openStockDialog(Future<bool> result)
{
    result.then(this, [this](const bool &changed) {
        if (changed)
            reloadStock();
    });
}

void InventorySection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Without a focused child the section takes the focus itself, as its shortcuts need the focus
    // somewhere inside it. A child that had the focus before keeps its claim.
    if (!focusWidget())
        setFocus();
}
