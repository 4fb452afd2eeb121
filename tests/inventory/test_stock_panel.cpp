/*
 * Drives the stock list, its row menu and the inventory section around it as a clerk would, by
 * keys and clicks, against a backend with prepared replies. A test first sets the reply, then
 * opens a StockPanel or an InventorySection, which sends its own stock_list request, waits for the
 * answer and compares the model, the table, the labels and the requests sent. The Bench made
 * before each test holds the backend, the window and the context. Sticker hooks and page factories
 * lie outside it and are cleared after each test. Later tests follow a purchase bill through
 * editing, phone scans, leaving the section and logout.
 */
#include "stock_fixture.h"

#include "inventory_registration.h"
#include "mobile_link_provider.h"
#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_bills_panel.h"
#include "purchase/purchase_editor.h"
#include "purchase/purchase_editor_keeper.h"
#include "purchase/receive_view.h"
#include "purchase_row.h"
#include "section/inventory_section.h"
#include "stock/stock_adjust_dialog.h"
#include "stock/stock_panel.h"
#include "stock/stock_sticker_hooks.h"
#include "stock/stock_table_model.h"

#include "full_width_table.h"
#include "full_width_table_delegate.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using namespace StockFixture;

namespace
{

// Ids in row order, of the rows the model shows now; batches hidden by a chip or the search are
// absent, so one comparison covers both filter and order.
QList<int> shownIds(const StockTableModel *model)
{
    QList<int> ids;
    for (int r = 0; r < model->rowCount(); ++r)
        ids.append(model->batchAt(r).stockId());
    return ids;
}

/// Ten batches around every limit of the filter chips (the clock stands at 16/12/2026 10:00).
QList<QJsonObject> limitBatches()
{
    // The numbers are quantity and units per pack. 90 at 10 is nine strips and 100 at 10 is ten,
    // while the syrups reach the same limit at 9 and 10 with one unit per pack. The expiry batches
    // hold 500 so that they stay clear of the low limit. 16/03/2027 10:00 is exactly 90 days after
    // the clock: 15 days in December, 31, 28 and 16.
    return {
        batch(1, "Nine strips", 90, 10),
        batch(2, "Ten strips", 100, 10),
        batch(3, "Nothing left", 0, 10),
        batch(4, "Syrup nine", 9, 1),
        batch(5, "Syrup ten", 10, 1),
        batch(6, "Expired last year", 500, 10, { { "expiry_date", "2025-12-01" } }),
        batch(7, "Ninety days", 500, 10, { { "expiry_date", "2027-03-16 10:00:00" } }),
        batch(8, "Ninety-one days", 500, 10, { { "expiry_date", "2027-03-17 10:00:00" } }),
        batch(9, "No expiry", 500, 10, { { "expiry_date", "" } }),
        batch(10, "Below zero", -5, 10),
    };
}

// One call of the sticker hook, so the length of a list of these is the number of prints.
struct PrintRecord {
    int purchaseId;
    QString code;
};

// Each of `columns` holds the text of the shown row `row` whole, in its font.
void checkColumnsHold(StockPanel *panel, int row, const QList<int> &columns)
{
    QTableView *view = panel->table()->view();
    for (const int column : columns) {
        // Asks the view's own model, since `row` counts the rows as the table shows them.
        const QModelIndex cell = view->model()->index(row, column);
        // The font comes from the cell because it differs by column: the quantity is bold and
        // therefore wider than the same text in the plain font.
        const QFont font = cell.data(Qt::FontRole).value<QFont>();
        // The delegate's padding is needed on both sides of the text, so a column exactly as wide
        // as the text would still be too narrow.
        const int needs
            = QFontMetrics(font).horizontalAdvance(cell.data().toString()) + 2 * FullWidthTableDelegate::cellPadding;
        // A failure returns from this helper only; the calling test runs on but is already marked
        // as failed.
        QVERIFY2(panel->table()->columnWidths().at(column) >= needs,
            qPrintable(QStringLiteral("column %1: %2 < %3")
                           .arg(column)
                           .arg(panel->table()->columnWidths().at(column))
                           .arg(needs)));
    }
}

} // namespace

// Qt Test runs init and cleanup around each test and each data row, so no row sees the replies,
// requests or widgets of another. Panels are children of the bench's window and are deleted with
// it.
class TestStockPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<Bench> bench;

    // Gives back a panel whose list has arrived, so callers can check rows at once. The reply has
    // to be set before the panel is made, because making it already starts the load. The fixed
    // size gives the width and scroll bar tests the same room on each run.
    StockPanel *openPanel(const QList<QJsonObject> &batches)
    {
        bench->backend.on("GET", kInventory, items(batches));
        auto *panel = new StockPanel(bench->window.get());
        panel->resize(1000, 700);
        panel->show();
        QSignalSpy loaded(panel, &StockPanel::loaded);
        // The helper returns a pointer, so QVERIFY, which returns without a value, cannot be used
        // here; qFatal ends the run instead.
        if (!loaded.wait(5000))
            qFatal("stock not loaded");
        return panel;
    }

    /// Focus in the search field, Down into the table to `row`, Enter opens the row menu.
    QMenu *openMenuByKeys(StockPanel *panel, int row)
    {
        panel->searchField()->setFocus();
        QTest::keyClick(panel->searchField(), Qt::Key_Down);
        QTableView *view = panel->table()->view();
        // The Down from the search field already lands on row 0, so row 1 needs one further press
        // and row 0 none.
        for (int i = 0; i < row; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QMenu *menu = panel->findChild<QMenu *>(QStringLiteral("stockRowMenu"));
        // The menu may exist before it is on screen, and keys sent too early would miss it, so
        // wait until it is visible.
        if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, TestWait::acrossProcessMs))
            qFatal("no row menu");
        return menu;
    }

    // `entry` is the number of Down presses before Return: the tests below reach the reprint with
    // 1 and the adjustment with 2. A new menu entry above these shifts both.
    static void chooseInMenu(QMenu *menu, int entry)
    {
        for (int i = 0; i < entry; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

private slots:
    void init() { bench = std::make_unique<Bench>(); }
    // The hooks and factories are shared by the whole program and would reach the next test. The
    // reprint test's hook even refers to a local list that is gone by now.
    void cleanup()
    {
        setStockStickerHooks({});
        for (int i = 0; i < InventorySection::tabCount; ++i)
            InventorySection::setPageFactory(InventorySection::Tab(i), {});
        bench.reset();
    }

    // The stock is requested while the Receive tab is in front, so the list is already on its way
    // when the clerk turns to Stock Control.
    void openingTheSection_loadsTheStockAndBuildsEveryPageAtOnce()
    {
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 30) }));
        // Must be set before the section is made, since the section builds its pages at once.
        // Masters gets no factory here and shows the placeholder page instead.
        InventorySection::setPageFactory(InventorySection::Tab::returns, [](InventorySection &, QWidget *parent) {
            auto *page = new QWidget(parent);
            page->setObjectName(QStringLiteral("returnsPage"));
            return page;
        });
        InventorySection section(bench->window.get());
        section.show();
        QCOMPARE(section.currentTab(), InventorySection::Tab::receive);
        QCOMPARE(section.tabPage(InventorySection::Tab::returns)->objectName(), QStringLiteral("returnsPage"));
        QCOMPARE(section.tabPage(InventorySection::Tab::masters)->objectName(), QStringLiteral("emptyTabPage"));
        QVERIFY(bench->backend.waitForRequestsTo(kInventory, 1));
        const auto loads = calls(bench->backend, kInventory, "stock_list");
        // Building all pages must not send the list request more than once.
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads.first().rawQuery, QByteArray("action=stock_list"));
        QVERIFY(!child<QWidget>(&section, "stockControlButtons")->isVisible());
        // Alt+2 goes to the second tab; the buttons of Stock Control are hidden before it and
        // visible after it.
        QTest::keyClick(&section, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(section.currentTab(), InventorySection::Tab::stockControl);
        QVERIFY(child<QWidget>(&section, "stockControlButtons")->isVisible());
        QTRY_COMPARE(section.stockPanel()->model()->loadedCount(), 1);
    }

    void filterChips_keepTheirBatches_whileTheTitleCountsAll_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QList<int>>("ids");
        // Batch 10 with its -5 pieces is in this row alone: it is neither low, which needs more
        // than 0, nor out, which needs exactly 0.
        QTest::newRow("All") << "chipAll" << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
        QTest::newRow("Low: under ten strips' worth, above 0") << "chipLow" << QList<int> { 1, 4 };
        QTest::newRow("Out: exactly 0") << "chipOut" << QList<int> { 3 };
        // Batch 8 is due one day too late, and batch 9 without an expiry date does not count as
        // expiring. Batch 6 shows that expired stock stays in.
        QTest::newRow("Expiring: expired, and 90 days to the minute") << "chipExpiring" << QList<int> { 6, 7 };
    }
    void filterChips_keepTheirBatches_whileTheTitleCountsAll()
    {
        QFETCH(QString, chip);
        QFETCH(QList<int>, ids);
        StockPanel *panel = openPanel(limitBatches());
        // Checks the model's signals and indexes while the chip changes the rows, and reports a
        // broken rule as a failure of this test.
        QAbstractItemModelTester tester(panel->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTest::mouseClick(child<QPushButton>(panel, chip.toUtf8().constData()), Qt::LeftButton);
        QCOMPARE(shownIds(panel->model()), ids);
        QCOMPARE(panel->table()->visibleRowCount(), ids.size());
        // The title counts the loaded batches, not the shown ones, so it stays at 10 under each
        // chip.
        QCOMPARE(child<QLabel>(panel, "stockTitle")->text(), QStringLiteral("Stock (10)"));
    }

    // The list is read and prepared away from the window; what the clerk
    // typed and chose meanwhile holds once it is shown.
    void aSearchAndAChipChosenWhileTheListLoads_holdOnceItIsShown_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QList<int>>("ids");
        // "ni" is found in the names of batches 1, 4, 7 and 8, whatever the case of the letters.
        QTest::newRow("All, \"ni\"") << "ni"
                                     << "chipAll" << QList<int> { 1, 4, 7, 8 };
        QTest::newRow("Low, \"syrup\"") << "syrup"
                                        << "chipLow" << QList<int> { 4 };
        // The blanks around the word are dropped and the case is ignored, so the search alone
        // keeps batches 7 and 8. The chip then drops 8, which is 91 days away.
        QTest::newRow("Expiring, \" DAYS \"") << " DAYS "
                                              << "chipExpiring" << QList<int> { 7 };
        QTest::newRow("Out, nothing typed") << ""
                                            << "chipOut" << QList<int> { 3 };
    }
    void aSearchAndAChipChosenWhileTheListLoads_holdOnceItIsShown()
    {
        QFETCH(QString, search);
        QFETCH(QString, chip);
        QFETCH(QList<int>, ids);
        bench->backend.on("GET", kInventory, items(limitBatches()));
        auto *panel = new StockPanel(bench->window.get());
        panel->resize(1000, 700);
        panel->show();
        // Attached before any events are processed, so the signal for the list cannot slip past.
        QSignalSpy loaded(panel, &StockPanel::loaded);
        QVERIFY(panel->isLoading());
        QTest::keyClicks(panel->searchField(), search);
        QTest::mouseClick(child<QPushButton>(panel, chip.toUtf8().constData()), Qt::LeftButton);
        // Still loading after the keys and the click: this shows that both came before the list.
        // Without it the test could pass on an ordinary search of a finished list.
        QVERIFY(panel->isLoading());
        QVERIFY(loaded.wait(5000));
        QCOMPARE(shownIds(panel->model()), ids);
        QCOMPARE(panel->table()->visibleRowCount(), ids.size());
        QCOMPARE(child<QLabel>(panel, "stockTitle")->text(), QStringLiteral("Stock (10)"));
        // The shown rows are the prepared list's own: each keeps its cells.
        for (int r = 0; r < panel->model()->rowCount(); ++r)
            QCOMPARE(panel->model()->index(r, StockTableModel::medicine).data().toString(),
                panel->model()->batchAt(r).itemName());
    }

    void cells_showQuantityMrpAndExpiry_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QColor>("qtyColor");
        QTest::addColumn<QColor>("expiryColor");
        const QColor dark(0x1F, 0x29, 0x37), red(0xEF, 0x44, 0x44), amber(0xF5, 0x9E, 0x0B), green(0x10, 0xB9, 0x81);
        // 25 pieces at 10 a strip make 2 strips and 5 over, written 2s+5. Two and a half strips
        // are under ten, hence amber; the expiry lies before the clock's date, hence red.
        QTest::newRow("strips and rest, grouped MRP")
            << batch(1, "Dolo 650", 25, 10, { { "sales_price", 1234.5 }, { "expiry_date", "2025-03-07 00:00:00" } })
            << QStringList { "Dolo 650", "B1", "07/03/2025", "₹1,234.50", "25 (2s+5)" } << amber << red;
        // The price comes as a text and is shown with two decimals all the same. With no rest the
        // strips are written out, and 14/02/2027 is 60 days away, within the 90 that give amber.
        QTest::newRow("whole strips, price as text, 60 days out")
            << batch(2, "Azee", 20, 10, { { "sales_price", "45" }, { "expiry_date", "2027-02-14" } })
            << QStringList { "Azee", "B2", "14/02/2027", "₹45.00", "20 (2 strips)" } << amber << amber;
        // An expiry of the form 03/2025 is shown as a dash in the dark colour, like no date, and
        // not as expired. A quantity of 0 has no strips part and is red.
        QTest::newRow("no price, no batch, short expiry, nothing left") << QJsonObject {
            { "stock_id", 3 }, { "item_name", "Gauze" }, { "current_quantity", 0 }, { "expiry_date", "03/2025" }
        } << QStringList { "Gauze", "—", "—", "₹0.00", "0" } << red << dark;
        // With one unit per pack the quantity stands alone, without strips in brackets.
        QTest::newRow("plenty, far expiry")
            << batch(4, "ORS", 500, 1, { { "expiry_date", "2029-01-01" } })
            << QStringList { "ORS", "B4", "01/01/2029", "₹45.50", "500" } << green << dark;
    }
    void cells_showQuantityMrpAndExpiry()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, texts);
        QFETCH(QColor, qtyColor);
        QFETCH(QColor, expiryColor);
        StockPanel *panel = openPanel({ json });
        const StockTableModel *m = panel->model();
        QStringList shown;
        // Stops before the actions column, which leaves the five text columns in the order of the
        // expected texts.
        for (int c = 0; c < StockTableModel::actions; ++c)
            shown << m->index(0, c).data().toString();
        QCOMPARE(shown, texts);
        QCOMPARE(m->index(0, StockTableModel::qty).data(Qt::ForegroundRole).value<QColor>(), qtyColor);
        QCOMPARE(m->index(0, StockTableModel::expiry).data(Qt::ForegroundRole).value<QColor>(), expiryColor);
        // Bold text is wider, so the column must be measured in this font; checkColumnsHold relies
        // on the same role.
        QVERIFY(m->index(0, StockTableModel::qty).data(Qt::FontRole).value<QFont>().bold());
    }

    void typingInTheSearch_findsNameOrBatchIgnoringCase()
    {
        StockPanel *panel = openPanel({ batch(1, "Dolo 650", 30, 10, { { "batch_number", "AB12X" } }),
            batch(2, "Crocin", 30), batch(3, "Paracetamol AB", 30) });
        // Matches only the batch number, typed in the other case; no name holds it.
        QTest::keyClicks(panel->searchField(), QStringLiteral("ab12"));
        QCOMPARE(shownIds(panel->model()), QList<int> { 1 });
        panel->searchField()->clear();
        // The blanks around the word are ignored. Batch 1 matches by its batch number and batch 3
        // by its name.
        QTest::keyClicks(panel->searchField(), QStringLiteral(" AB "));
        QCOMPARE(shownIds(panel->model()), (QList<int> { 1, 3 }));
        // Typed on behind the former search, so the whole text matches nothing. The empty notice
        // appears, and the title still counts the three loaded batches.
        QTest::keyClicks(panel->searchField(), QStringLiteral("zz"));
        QVERIFY(child<QLabel>(panel, "stockEmpty")->isVisible());
        QCOMPARE(child<QLabel>(panel, "stockTitle")->text(), QStringLiteral("Stock (3)"));
    }

    // The clerk is on a row, goes back to the search and types on: the row
    // the keyboard was on stays current wherever it moved, until the search
    // drops it; the model is never reset and the chip keeps limiting.
    void typingOn_keepsTheKeyboardsRow_andNeverResets()
    {
        // Batches 2 and 4 hold 5 and 4 pieces and are the low ones; the others have 300. Batches
        // 2, 3 and 4 share the first four letters of their names.
        StockPanel *panel = openPanel({ batch(1, "Crocin", 300), batch(2, "Dolo 500", 5), batch(3, "Dolo 650", 300),
            batch(4, "Dolonex", 4), batch(5, "Azee", 300) });
        QAbstractItemModelTester tester(panel->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The view has its model checked too, as the table may stand between it and the panel's
        // model.
        QAbstractItemModelTester shownTester(
            panel->table()->view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A reset would throw away the view's current row and scroll position, so the count must
        // still be 0 at the end.
        QSignalSpy resets(panel->model(), &QAbstractItemModel::modelReset);
        QTableView *view = panel->table()->view();
        panel->searchField()->setFocus();
        // The first Down enters the table at row 0, and the two after it lead to row 2, which is
        // batch 3.
        QTest::keyClick(panel->searchField(), Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("Dolo 650"));
        QTest::keyClick(view, Qt::Key_Up, Qt::NoModifier); // stays in the table
        QTest::keyClick(view, Qt::Key_Down);
        panel->searchField()->setFocus();
        QTest::keyClicks(panel->searchField(), QStringLiteral("dolo"));
        QCOMPARE(shownIds(panel->model()), (QList<int> { 2, 3, 4 }));
        // Batch 1 is gone from above it, so the same batch now sits in row 1 instead of row 2.
        QCOMPARE(view->currentIndex().row(), 1);
        QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("Dolo 650"));
        // The search now ends in " 5", which batch 2 has in its name and batch 3 does not. The
        // current row is dropped, not handed to a neighbour.
        QTest::keyClicks(panel->searchField(), QStringLiteral(" 5"));
        QCOMPARE(shownIds(panel->model()), QList<int> { 2 });
        QVERIFY(!view->currentIndex().isValid());
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
        QCOMPARE(shownIds(panel->model()), (QList<int> { 2, 3, 4 }));
        QTest::mouseClick(child<QPushButton>(panel, "chipLow"), Qt::LeftButton);
        QCOMPARE(shownIds(panel->model()), (QList<int> { 2, 4 }));
        // One more letter leaves batch 4 alone: search and chip limit together.
        QTest::keyClicks(panel->searchField(), QStringLiteral("n"));
        QCOMPARE(shownIds(panel->model()), QList<int> { 4 });
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
        QCOMPARE(shownIds(panel->model()), (QList<int> { 2, 4 }));
        // Emptying the search must not release the chip, so the two low batches stay until All is
        // clicked.
        panel->searchField()->clear();
        QCOMPARE(shownIds(panel->model()), (QList<int> { 2, 4 }));
        QTest::mouseClick(child<QPushButton>(panel, "chipAll"), Qt::LeftButton);
        QCOMPARE(shownIds(panel->model()), (QList<int> { 1, 2, 3, 4, 5 }));
        QCOMPARE(resets.size(), 0);
    }

    // A key that leaves the same batches shown changes nothing on screen:
    // no layout change and no repaint of the table.
    void aKeyThatKeepsTheSameRows_repaintsNothing()
    {
        StockPanel *panel = openPanel({ batch(1, "Dolo 650", 30), batch(2, "Crocin", 30) });
        QTest::keyClicks(panel->searchField(), QStringLiteral("dolo"));
        QCOMPARE(shownIds(panel->model()), QList<int> { 1 });
        // Paints left over from opening would be counted below, so the table has to be on screen
        // and at rest before the filter goes in.
        QVERIFY(QTest::qWaitFor(
            [panel] { return panel->table()->view()->viewport()->isVisible(); }, TestWait::acrossProcessMs));
        QTest::qWait(50);
        QSignalSpy layouts(panel->model(), &QAbstractItemModel::layoutChanged);
        // Counts paint events and returns false, so the viewport still gets them. It sits on the
        // stack; Qt drops an event filter when the filter object is destroyed.
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } count;
        panel->table()->view()->viewport()->installEventFilter(&count);
        // Two keys, a blank and a 6, and after each the same single batch still matches.
        QTest::keyClicks(panel->searchField(), QStringLiteral(" 6"));
        QTest::qWait(50);
        QCOMPARE(shownIds(panel->model()), QList<int> { 1 });
        QCOMPARE(layouts.size(), 0);
        QCOMPARE(count.paints, 0);
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace); // "dolo " reads as "dolo": same rows again
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
        QTest::qWait(50);
        QCOMPARE(shownIds(panel->model()), (QList<int> { 1 }));
        QCOMPARE(layouts.size(), 0);
        panel->searchField()->clear();
        QCOMPARE(shownIds(panel->model()), (QList<int> { 1, 2 }));
        // Exactly one, and it belongs to the clearing, which brings the second batch back.
        QCOMPARE(layouts.size(), 1);
        // Shows that the counter does see paints, so the 0 above was no accident of a filter that
        // never ran.
        QTRY_VERIFY(count.paints > 0);
    }

    // A key that shows few enough rows to hide the scroll bar widens the
    // columns with the rows: the table is painted once for it, and once for
    // the Backspace that brings the scroll bar back.
    void aKeyThatHidesTheScrollBar_paintsTheTableOnce()
    {
        QList<QJsonObject> batches;
        // Forty rows are too many for the panel's height, so the scroll bar shows at first; each
        // batch number starts with BT, so typing that hides none.
        for (int i = 0; i < 40; ++i)
            batches.append(batch(i + 1, QStringLiteral("Medicine %1").arg(i), 30, 10,
                { { "batch_number", QStringLiteral("BT%1X").arg(i) } }));
        StockPanel *panel = openPanel(batches);
        QTableView *view = panel->table()->view();
        // A window that is not exposed gets no paint events, and the counts below would stay at 0.
        QVERIFY(QTest::qWaitForWindowExposed(panel->window()));
        // Every event the key leaves behind, timers due at once included; nothing waits.
        const auto settle = [] {
            // Ends as soon as a pass finds nothing to do; the limit of 50 keeps a timer that
            // always fires again from hanging the test.
            for (int pass = 0; pass < 50; ++pass) {
                QCoreApplication::sendPostedEvents();
                if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
                    break;
            }
        };
        QTest::keyClicks(panel->searchField(), QStringLiteral("bt"));
        settle();
        QVERIFY(view->verticalScrollBar()->isVisible());
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } count;
        view->viewport()->installEventFilter(&count);
        // Taken with the scroll bar showing, so they can be compared again once it has come back.
        const QList<int> before = panel->table()->columnWidths();
        QTest::keyClick(panel->searchField(), Qt::Key_3);
        settle();
        QCOMPARE(panel->model()->rowCount(), 11); // BT3X and BT30X to BT39X
        QVERIFY(!view->verticalScrollBar()->isVisible());
        QVERIFY(panel->table()->columnWidths() != before);
        // The rows change and then the columns widen; painting after each step would give 2.
        QCOMPARE(count.paints, 1);
        QTest::keyClick(panel->searchField(), Qt::Key_Backspace);
        settle();
        QVERIFY(view->verticalScrollBar()->isVisible());
        // The columns return to exactly the former widths, without drifting by a pixel on each
        // change.
        QCOMPARE(panel->table()->columnWidths(), before);
        // The counter runs on from the key before, so this is one paint for each of the two keys.
        QCOMPARE(count.paints, 2);
    }

    // Hiding rows never changes a column's widest text, so the clerk's keys
    // over 20,000 batches measure no text again: not the first key, not a key
    // that changes the rows, not the last Backspace, not a chip.
    void searchingTwentyThousandBatches_measuresNoTextAgain()
    {
        QList<QJsonObject> batches;
        for (int i = 0; i < 20000; ++i)
            batches.append(batch(i + 1, QStringLiteral("Medicine %1").arg(i), i * 7 % 900, 10,
                { { "batch_number", QStringLiteral("BT%1X").arg(i) } }));
        StockPanel *panel = openPanel(batches);
        QCOMPARE(panel->model()->rowCount(), 20000);
        // Measured while the list was prepared, away from the window.
        const qint64 measured = panel->table()->measuredTextCount();
        // The table has measured nothing itself: the widths arrived together with the prepared
        // list.
        QCOMPARE(measured, 0);
        const QList<int> widths = panel->table()->columnWidths();
        int changes = 0;
        int shown = panel->model()->rowCount();
        // Sends one key, notes whether the number of rows changed, and compares the measuring
        // count after it, so a failure belongs to a single key.
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(panel->searchField(), k);
            changes += panel->model()->rowCount() != shown ? 1 : 0;
            shown = panel->model()->rowCount();
            QCOMPARE(panel->table()->measuredTextCount(), measured);
        };
        for (const Qt::Key k : { Qt::Key_B, Qt::Key_T, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4 })
            key(k);
        QCOMPARE(panel->model()->rowCount(), 11); // BT1234X and BT12340X to BT12349X
        for (int i = 0; i < 6; ++i)
            key(Qt::Key_Backspace);
        QCOMPARE(panel->model()->rowCount(), 20000);
        // Typing 1, 2, 3 and 4 changes the rows each time, and so do the four Backspaces that lead
        // back to "bt": 4 + 4 = 8.
        QCOMPARE(changes, 8); // "b", "bt" and their Backspaces keep every batch
        QTest::mouseClick(child<QPushButton>(panel, "chipLow"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(panel, "chipAll"), Qt::LeftButton);
        // The chips go through the same rule as the search: hiding and showing rows measures
        // nothing and leaves the widths as they were.
        QCOMPARE(panel->table()->measuredTextCount(), measured);
        QCOMPARE(panel->table()->columnWidths(), widths);
    }

    // A reload while a search hides most batches still sizes the columns by
    // every batch: erasing the search shows the widest quantity whole.
    void aReloadUnderASearch_sizesColumnsByEveryBatch()
    {
        StockPanel *panel = openPanel({ batch(1, "Dolo 650", 30), batch(2, "Crocin", 30) });
        QTest::keyClicks(panel->searchField(), QStringLiteral("dolo"));
        QCOMPARE(shownIds(panel->model()), QList<int> { 1 });
        // The second batch, hidden by the search, now has the widest texts. Widths taken from the
        // shown rows alone would be too small for it.
        bench->backend.on("GET", kInventory,
            items({ batch(1, "Dolo 650", 30),
                batch(2, "Crocin", 1234567, 15, { { "batch_number", "WWWWWWWWWWWWWWWW" } }) }));
        // Attached after the first load, so what it sees can only be the reload.
        QSignalSpy loaded(panel, &StockPanel::loaded);
        panel->load();
        QVERIFY(loaded.wait(5000));
        // The search stays in force over the reload, and the wide batch is still hidden when the
        // columns get their widths.
        QCOMPARE(shownIds(panel->model()), QList<int> { 1 });
        panel->searchField()->clear();
        QCOMPARE(shownIds(panel->model()), (QList<int> { 1, 2 }));
        // Row 1 is the wide batch, visible for the first time since the reload.
        checkColumnsHold(panel, 1, { StockTableModel::batch, StockTableModel::qty });
    }

    // The texts are measured while the list is prepared, in the fonts of
    // that time: a larger font has the table measure them again, and the
    // columns hold them whole in it.
    void aLargerFont_measuresTheTextsAgain()
    {
        StockPanel *panel = openPanel(
            { batch(1, "Dolo 650", 30), batch(2, "Crocin", 1234567, 15, { { "batch_number", "WWWWWWWWWWWWWWWW" } }) });
        QCOMPARE(panel->table()->measuredTextCount(), 0);
        const QList<int> columns { StockTableModel::batch, StockTableModel::expiry, StockTableModel::mrp,
            StockTableModel::qty };
        // Checks the widths prepared in the first font, so that a failure further down is due to
        // the change of font alone.
        checkColumnsHold(panel, 1, columns);
        QFont larger = panel->model()->baseFont();
        // Twice the size makes the texts clearly wider, and columns left at the old widths could
        // not pass.
        larger.setPointSizeF(larger.pointSizeF() * 2);
        panel->model()->setBaseFont(larger);
        // The prepared widths hold for the old font only, so this time the table has to measure
        // for itself.
        QVERIFY(panel->table()->measuredTextCount() > 0);
        checkColumnsHold(panel, 1, columns);
    }

    // Only the newest load may fill the list, in whatever order the answers come in.
    void aLoadOvertakenByANewerOne_isDropped()
    {
        // The first load answers last; the list must be the second load's.
        bench->backend.queue(
            "GET", kInventory, items({ batch(1, "Old", 1), batch(2, "Old", 2), batch(3, "Old", 3) }, 600));
        bench->backend.queue("GET", kInventory, items({ batch(9, "Fresh", 9) }));
        auto *panel = new StockPanel(bench->window.get());
        // The first request must have taken the slow reply before load() sends the second, or the
        // two queued replies would be swapped.
        QVERIFY(bench->backend.waitForRequestsTo(kInventory, 1));
        panel->load();
        QVERIFY(bench->backend.waitForRequestsTo(kInventory, 2));
        // The panel counts as loaded once the newer answer is in; it does not wait for the
        // overtaken one.
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(shownIds(panel->model()), QList<int> { 9 });
        // Has to outlast the 600 given to the first reply above, otherwise the old answer would
        // come after the last check.
        QTest::qWait(800); // the overtaken answer has arrived meanwhile
        QCOMPARE(shownIds(panel->model()), QList<int> { 9 });
        QCOMPARE(child<QLabel>(panel, "stockTitle")->text(), QStringLiteral("Stock (1)"));
    }

    void aFailedLoad_showsTheMessageAndRetry()
    {
        bench->backend.on("GET", kInventory, FakeBackend::Reply::json(QByteArray(R"({"message":"Down"})"), 500));
        auto *panel = new StockPanel(bench->window.get());
        panel->show();
        QTRY_VERIFY(!panel->isLoading());
        QVERIFY(panel->error().has_value());
        QVERIFY(child<QLabel>(panel, "stockError")->isVisible());
        // Replaces the failing reply before the click, as the retry sends its request to the same
        // address.
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo", 5) }));
        QTest::mouseClick(child<QPushButton>(panel, "stockRetry"), Qt::LeftButton);
        QTRY_COMPARE(panel->model()->loadedCount(), 1);
        // The table takes the place of the error message again once a load succeeds.
        QVERIFY(panel->table()->isVisible());
    }

    void quickReprint_paths_data()
    {
        QTest::addColumn<int>("purchaseId");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<QString>("savedBody");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("toast");
        // Without a purchase line there is nothing to store a code under, so the clerk gets a
        // message and neither a save nor a print happens.
        QTest::newRow("no purchase line") << 0 << "" << true << ""
                                          << ""
                                          << "No purchase link — open Edit to fix this batch";
        // The code is made from the purchase id, P12- followed by 507. It is stored first and
        // printed only once the backend has agreed.
        QTest::newRow("missing code: stored, then printed")
            << 507 << "" << true << R"({"action":"save_barcode","items":[{"purchase_id":507,"barcode":"P12-507"}]})"
            << "P12-507"
            << "";
        // A barcode of blanks counts as none, so a save is tried. The refusal must stop the print,
        // or a sticker would carry a code the backend does not know.
        QTest::newRow("code refused: nothing printed")
            << 507 << "  " << false << R"({"action":"save_barcode","items":[{"purchase_id":507,"barcode":"P12-507"}]})"
            << ""
            << "Could not save code";
        QTest::newRow("existing code printed at once") << 507 << "P12-77" << true << ""
                                                       << "P12-77"
                                                       << "";
    }
    void quickReprint_paths()
    {
        QFETCH(int, purchaseId);
        QFETCH(QString, barcode);
        QFETCH(bool, saveSucceeds);
        QFETCH(QString, savedBody);
        QFETCH(QString, printed);
        QFETCH(QString, toast);
        QList<PrintRecord> prints;
        // Stands in for the printer: it notes the code and answers at once that the print is done.
        // It refers to the local list, which is why cleanup takes it out again.
        setStockStickerHooks({ [&prints](QWidget *, const StockBatch &b, const QString &code) {
                                  prints.append({ b.purchaseId(), code });
                                  return Future<Done>::resolved({});
                              },
            {} });
        bench->backend.on("POST", kInventory, ok(saveSucceeds ? R"({"success":true})" : R"({"success":false})"));
        StockPanel *panel
            = openPanel({ batch(7, "Dolo 650", 30, 10, { { "purchase_id", purchaseId }, { "barcode", barcode } }) });
        // Counted before the menu is used, so the check at the end sees only the loads the reprint
        // causes.
        const int loadsBefore = int(calls(bench->backend, kInventory, "stock_list").size());
        chooseInMenu(openMenuByKeys(panel, 0), 1);

        // Waits for whichever outcome the row expects, the print or the message.
        if (!printed.isEmpty())
            QTRY_COMPARE(prints.size(), 1);
        else if (!toast.isEmpty())
            QTRY_VERIFY(toastTexts().contains(toast));
        // Time for a second print or an unexpected save to show up, since the checks below are for
        // exact counts.
        QTest::qWait(100);
        QCOMPARE(prints.size(), printed.isEmpty() ? 0 : 1);
        if (!printed.isEmpty())
            QCOMPARE(prints.first().code, printed);
        const auto saves = calls(bench->backend, kInventory, "save_barcode");
        // A batch that already has a code, and one without a purchase line, must not send a save
        // at all.
        QCOMPARE(saves.size(), savedBody.isEmpty() ? 0 : 1);
        if (!savedBody.isEmpty())
            QCOMPARE(saves.first().body, savedBody.toUtf8());
        // A stored code reloads the list so the row shows it.
        const bool stored = !savedBody.isEmpty() && saveSucceeds;
        // One more load when the code was stored and none after a refusal, where the row has
        // nothing new to show. The load starts by itself afterwards, hence the waiting check.
        QTRY_COMPARE(int(calls(bench->backend, kInventory, "stock_list").size()), loadsBefore + (stored ? 1 : 0));
    }

    void rowMenu_opensTheAdjustmentForThatBatch_andCancelDoesNotReload()
    {
        StockPanel *panel = openPanel({ batch(1, "Dolo 650", 30), batch(2, "Crocin", 25) });
        // Row 1 and not row 0, so a dialog that simply took the first batch would fail.
        chooseInMenu(openMenuByKeys(panel, 1), 2);
        StockAdjustDialog *d = nullptr;
        // The dialog comes up some time after the key, so the search for it is repeated, and `d`
        // keeps the one found.
        QTRY_VERIFY((d = openTop<StockAdjustDialog>()) != nullptr);
        QCOMPARE(d->selected()->stockId(), 2);
        QCOMPARE(child<QLineEdit>(d, "searchField")->text(), QStringLiteral("Crocin"));
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!openTop<StockAdjustDialog>());
        // A reload after closing would come late; the wait gives it time to be counted.
        QTest::qWait(100);
        // The one call is the load from openPanel.
        QCOMPARE(calls(bench->backend, kInventory, "stock_list").size(), 1);
    }

    // View 1 is chosen before the edit. Cancel stays there with the typed invoice, while Clear
    // goes to view 0 with the stored one.
    void editInPurchase_asksBeforeAStoredBillReplacesTheEntries_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("invoiceAfter");
        QTest::addColumn<int>("viewAfter");
        QTest::newRow("Cancel keeps the entries") << "cancelButton"
                                                  << "INV-1" << 1;
        QTest::newRow("Clear loads the stored bill") << "confirmButton"
                                                     << "INV-7" << 0;
    }
    void editInPurchase_asksBeforeAStoredBillReplacesTheEntries()
    {
        QFETCH(QString, answer);
        QFETCH(QString, invoiceAfter);
        QFETCH(int, viewAfter);
        // Comes before the section is made, since the pages are built with it and the Receive page
        // has to be a ReceiveView.
        registerInventory(bench->context);
        bench->backend.on("GET", kInventory, items({}));
        InventorySection section(bench->window.get());
        section.show();
        auto *receive = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
        QVERIFY(receive);
        auto *invoice = child<QLineEdit>(receive->editor(), "invoiceNoField");
        // The typed invoice number makes the form more than empty, so there is something to lose
        // and the question is asked.
        QTest::keyClicks(invoice, QStringLiteral("INV-1"));
        receive->setView(1);
        const QList<QJsonObject> lines { QJsonObject { { "purchase_id", 41 }, { "item_name", "Dolo 650" },
            { "batch_number", "DL1" }, { "quantity", 2 }, { "purchase_rate", 20 }, { "sales_price", 30 } } };
        // Sends the panel's signal directly instead of clicking through the bills. The call has to
        // return before the box is looked for, so the question must not block until it is
        // answered.
        emit receive->billsPanel()->editBill(
            QStringLiteral("Acme"), QStringLiteral("INV-7"), QStringLiteral("2024-06-01"), lines, false);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = openTop<QMessageBox>()) != nullptr);
        QCOMPARE(box->windowTitle(), QStringLiteral("Start new bill?"));
        QTest::mouseClick(child<QPushButton>(box, answer.toUtf8().constData()), Qt::LeftButton);
        QTRY_COMPARE(invoice->text(), invoiceAfter);
        // On Cancel the invoice matches from the start, so the check above passes at once. The
        // wait and the second check catch a bill that is loaded late.
        QTest::qWait(50);
        QCOMPARE(invoice->text(), invoiceAfter);
        QCOMPARE(receive->view(), viewAfter);
    }

    void phoneScan_whileAnotherInventoryPageIsShown_reachesThePurchaseEditor()
    {
        registerInventory(bench->context);
        bench->backend.on("GET", kInventory, items({}));
        const QString link = QStringLiteral("/mobile_link.php");
        // Queued for the request that creates the session; the later polls get the reply set with
        // on() further down.
        bench->backend.queue("POST", link,
            FakeBackend::Reply::json(
                QByteArray(R"({"success":true,"session_id":"s-1","code":"K7P2QX","expires_in":300})")));
        InventorySection section(bench->window.get());
        section.show();
        auto *receive = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
        QVERIFY(receive);
        MobileLinkProvider &phone = bench->context.provider<MobileLinkProvider>();
        // The editor signs up for scans some time after the page is built, and a scan sent before
        // that would reach nobody.
        QTRY_VERIFY(phone.hasPurchaseScanHandler());
        // After a save the clerk is on Stock Control and scans the first pack of the next bill.
        section.setTab(InventorySection::Tab::stockControl);
        // Makes sure the case is the intended one: the editor is out of sight and must take the
        // scan nevertheless.
        QVERIFY(!receive->editor()->isVisible());
        // Polls quickly so that the scan arrives within the time the waiting check allows.
        phone.setPollIntervalForTesting(30);
        phone.create();
        bench->backend.on("POST", link,
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"session_status":"active","scans":[)"
                                                R"({"scan_id":1,"target":"purchase","barcode":"8901234","qty":3}]})")));
        PurchaseEditor *editor = receive->editor();
        // Looks through all rows, as the test does not lay down which row takes the scan, and
        // gives null until one has the barcode.
        const auto scanned = [editor]() -> PurchaseRow * {
            for (int i = 0; i < editor->rowCount(); ++i)
                if (editor->rowAt(i)->barcodeText() == QLatin1String("8901234"))
                    return editor->rowAt(i);
            return nullptr;
        };
        QTRY_VERIFY(scanned());
        QCOMPARE(scanned()->qtyText(), QStringLiteral("3"));
        phone.disconnect();
    }

    void leavingTheSection_keepsAHalfEnteredBill_andALogoutDropsIt()
    {
        registerInventory(bench->context);
        bench->backend.on("GET", kInventory, items({}));
        // Turns null by itself when the editor is deleted, so it tells a kept editor from a
        // destroyed one.
        QPointer<PurchaseEditor> kept;
        auto &keeper = bench->context.provider<PurchaseEditorKeeper>();
        {
            // The inner block ends the section's life, which is how leaving it is played here; the
            // editor has to outlive its page.
            InventorySection section(bench->window.get());
            section.show();
            auto *receive = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
            kept = receive->editor();
            QTest::keyClicks(child<QLineEdit>(kept, "invoiceNoField"), QStringLiteral("INV-9"));
            QTest::keyClicks(child<QLineEdit>(kept->rowEditorAt(0), "nameField"), QStringLiteral("Dolo 650"));
        }
        QVERIFY(kept);
        // The keeper owns the editor only between two sections, while no page shows it.
        QVERIFY(keeper.holdsEditor());
        {
            InventorySection back(bench->window.get());
            back.show();
            auto *receive = qobject_cast<ReceiveView *>(back.tabPage(InventorySection::Tab::receive));
            // The very same editor comes back, not a new one filled with copied texts.
            QCOMPARE(receive->editor(), kept.data());
            // The keeper has handed the editor over, so the page and the keeper do not both hold
            // it.
            QVERIFY(!keeper.holdsEditor());
            QTRY_VERIFY(receive->editor()->isVisible());
            QCOMPARE(child<QLineEdit>(receive->editor(), "invoiceNoField")->text(), QStringLiteral("INV-9"));
            QCOMPARE(receive->editor()->rowAt(0)->nameText(), QStringLiteral("Dolo 650"));
        }
        // A session's end drops the kept bill: the next login starts blank.
        QVERIFY(keeper.holdsEditor());
        // The editor must be gone when the signal returns: the checks below run without any event
        // processing, so a deletion put off until later would fail them.
        emit bench->context.sessionEnded();
        QVERIFY(!keeper.holdsEditor());
        QVERIFY(!kept);
        {
            InventorySection fresh(bench->window.get());
            auto *receive = qobject_cast<ReceiveView *>(fresh.tabPage(InventorySection::Tab::receive));
            // The session's end leaves no trace of the dropped bill in the next editor.
            QVERIFY(receive->editor()->isEmptyForm());
        }
        // An empty form is not kept.
        QVERIFY(!keeper.holdsEditor());
    }

    // A purchase changes the stock, so the section goes to Stock Control with a new panel instead
    // of reloading the one in use.
    void aSavedPurchase_showsStockControlWithAFreshList()
    {
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo", 5) }));
        InventorySection section(bench->window.get());
        section.show();
        // The first list has to be in before the reply is changed, or the old panel could be the
        // one that gets the two batches.
        QTRY_COMPARE(section.stockPanel()->model()->loadedCount(), 1);
        QTest::keyClicks(section.stockPanel()->searchField(), QStringLiteral("do"));
        // Becomes null if the old panel is deleted, so a new panel placed at the same memory
        // address is not taken for the old one.
        QPointer<StockPanel> old = section.stockPanel();
        QSignalSpy bills(&section, &InventorySection::billsReloadRequested);
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo", 5), batch(2, "New batch", 50) }));
        section.purchaseSaved();
        QCOMPARE(section.currentTab(), InventorySection::Tab::stockControl);
        // The stored bills are out of date as well; one request to reload them is enough.
        QCOMPARE(bills.count(), 1);
        QVERIFY(section.stockPanel() != old.data());
        QTRY_COMPARE(section.stockPanel()->model()->loadedCount(), 2);
        // The old search would hide the new batch, whose name does not hold the typed letters, so
        // the new panel starts with an empty field.
        QCOMPARE(section.stockPanel()->searchField()->text(), QString());
        // One load for each of the two panels.
        QCOMPARE(calls(bench->backend, kInventory, "stock_list").size(), 2);
    }
};

// Unlike the reader's tests, these need a full application object with a window system behind it,
// for widgets, focus and painting.
QTEST_MAIN(TestStockPanel)
#include "test_stock_panel.moc"
