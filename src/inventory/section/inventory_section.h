#pragma once

#include "future.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QHBoxLayout;
class StockPanel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

/// The Inventory section: the tabs "Receive", "Stock Control", "Returns" and
/// "Masters" under a header of tab pills. Every tab's page is built when the
/// section opens, so each panel loads at once whatever tab is shown, and
/// switching tabs keeps each page's state.
///
/// The section owns the Stock Control page (the stock panel and its
/// buttons). The other pages come from the parts of the inventory that build
/// them: a factory set once at registration (`setPageFactory`), or a page
/// handed over later (`setTabPage`). A tab without one shows an empty page.
class InventorySection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InventorySection)

public:
    enum class Tab { receive = 0, stockControl = 1, returns = 2, masters = 3 };
    static constexpr int tabCount = 4;

    /// Builds a tab's page for a new section; `section` lets the page drive
    /// the section (its header widgets, the Receive editor's hooks).
    using PageFactory = std::function<QWidget *(InventorySection &section, QWidget *parent)>;
    /// Sets the factory used by every section made from now on (pass an
    /// empty one to go back to the empty page). Not for the Stock Control tab.
    static void setPageFactory(Tab tab, PageFactory factory);

    /// What the section needs of the Receive tab's purchase editor to ask
    /// before its entries are replaced.
    struct ReceiveEditor {
        /// True when the editor holds no entry worth keeping.
        std::function<bool()> isEmptyForm;
        /// Empties the editor (a blank new bill).
        std::function<void()> clearForm;
        /// Shows the editor (the Receive tab's "New" view).
        std::function<void()> showEditor;
    };

    explicit InventorySection(QWidget *parent = nullptr);
    ~InventorySection() override;

    Tab currentTab() const { return _tab; }
    void setTab(Tab tab);

    /// Replaces the tab's page; the section owns it from then on.
    void setTabPage(Tab tab, QWidget *page);
    QWidget *tabPage(Tab tab) const;
    /// Widgets of the header shown only while `tab` is selected: `right`
    /// beside the pills, `secondRow` as a second header row. Either may be
    /// null; the section owns them.
    void setTabHeader(Tab tab, QWidget *right, QWidget *secondRow = nullptr);

    void setReceiveEditor(ReceiveEditor editor);

    /// "New GRN" and the clear icon: with an empty editor it only shows the
    /// editor; otherwise it asks "Start new bill?" first. True when the
    /// editor was cleared or shown.
    Future<bool> newBlankBill();
    /// "Edit in Purchase" and "Duplicate": asks the same question before a
    /// stored bill replaces an editor that holds entries, then shows the
    /// editor and runs `prefill`. True when the prefill ran.
    Future<bool> replaceEditorEntries(std::function<void()> prefill);
    /// After a purchase bill was stored: the stock and the bills are loaded
    /// anew and the Stock Control tab is shown with the received batches.
    void purchaseSaved();

    /// The stock panel; replaced by a fresh one on `reloadStock`.
    StockPanel *stockPanel() const;
    /// A fresh stock page, with an empty search and the filter "All".
    void reloadStock();
    /// Raised on every `reloadStock`.
    int stockVersion() const { return _stockVersion; }

signals:
    void tabChanged(InventorySection::Tab tab);
    /// The bills list should load anew (after a purchase bill was stored).
    void billsReloadRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *_makeStockPage();
    QWidget *_makeStockButtons();
    void _placePage(Tab tab, QWidget *page);
    void _refreshHeader();
    void _reloadTab();
    void _openStockDialog(Future<bool> result);

    Tab _tab = Tab::receive;
    int _stockVersion = 0;
    ReceiveEditor _editor;
    QStackedWidget *_stack = nullptr;
    QHBoxLayout *_rightArea = nullptr;
    QVBoxLayout *_secondRowArea = nullptr;
    std::array<QToolButton *, tabCount> _pills {};
    std::array<QPointer<QWidget>, tabCount> _pages {};
    std::array<QPointer<QWidget>, tabCount> _headerRight {};
    std::array<QPointer<QWidget>, tabCount> _headerSecondRow {};
};
