/*
 * Drives the stock dialogs for adjusting, counting and editing through real key presses and
 * clicks, and checks the plan and form functions directly with tables of input. A dialog test
 * first scripts the fake backend's answers, then opens the dialog, waits for it with shown(), acts
 * on its named child widgets, and finally checks toasts, labels and the exact requests recorded.
 * Answers have to be registered before the action that triggers the request. Adjusting and editing
 * read the batch again on save and post only if it still fits, so the scripted GET decides whether
 * a POST follows. The tests share just the bench, which is rebuilt around each of them.
 */
#include "stock_fixture.h"

#include "stock/stock_adjust_dialog.h"
#include "stock/stock_adjust_math.h"
#include "stock/stock_count_dialog.h"
#include "stock/stock_edit_dialog.h"
#include "stock/stock_edit_form.h"

#include "month_calendar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace StockFixture;

namespace
{

// Both tests that use this text open a dialog on 25 tabs and let the backend answer 20, so their
// figures and this text have to change together.
const QString kChanged
    = QStringLiteral("Stock of this batch changed from 25 to 20 tabs meanwhile — check and save again");

} // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which wrap them, and the
// _data slots, which supply rows to the slot of the same name.
class TestStockDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<Bench> bench;

    // The two lists are joined by endpoint, not by time, so the result suits a check that nothing
    // was sent but says nothing about the order of requests.
    QList<FakeBackend::Request> stockRequests() const
    {
        return bench->backend.requestsTo(kInventory) + bench->backend.requestsTo(kActions);
    }

    // Gives back the open dialog of type D once it is on screen. It ends the run with qFatal on a
    // timeout, because callers use the pointer straight away and QVERIFY cannot return from a
    // function that has a result.
    template <typename D> D *shown()
    {
        D *d = nullptr;
        // The lambda stores what it finds in d, so the pointer outlives the polling. The exposure
        // check comes second because it needs a non-null d.
        if (!QTest::qWaitFor([&d] { return (d = openTop<D>()) != nullptr; }, TestWait::acrossProcessMs)
            || !QTest::qWaitForWindowExposed(d))
            qFatal("dialog not shown");
        return d;
    }

    /// Types `text` into the counted cell of `row`, as a clerk does: the first
    /// key replaces the figure, Enter commits it.
    static void typeCount(QTableWidget *table, int row, const QString &text)
    {
        table->setFocus();
        table->setCurrentCell(row, 1);
        // The first key goes to the table itself, which opens the cell editor. For "20" the table
        // gets "2" and the editor gets "0"; for "0" the editor gets nothing but Enter.
        QTest::keyClicks(table, text.left(1));
        // The editor exists only after the first key, so it has to be looked up here and not
        // before.
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so no scripted
    // answer, recorded request or window carries over to the next.
    void init() { bench = std::make_unique<Bench>(); }
    void cleanup() { bench.reset(); }

    // ---- adjustment

    void adjustment_plan_data()
    {
        // Every row starts from 25 tabs, the stock that adjustment_plan() passes in. The target is
        // the new absolute stock in tabs, not the change.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("unitsPerPack");
        QTest::addColumn<bool>("strips");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QString>("error");
        // Two strips of 10 are 20 tabs, so 25 - 20 leaves 5.
        QTest::newRow("-2 strips of 10") << "-2" << 10 << true << qint64(5) << "";
        // The plan still reports its target when it refuses: 25 - 30 = -5.
        QTest::newRow("-3 strips below zero")
            << "-3" << 10 << true << qint64(-5) << "Cannot reduce below zero (current: 25 tabs)";
        QTest::newRow("-25 tabs to nothing") << "-25" << 10 << false << qint64(0) << "";
        // With one unit per pack the strips flag makes no difference: 25 - 2 = 23.
        QTest::newRow("a bottle counts tabs whatever the unit") << "-2" << 1 << true << qint64(23) << "";
        // For this row and the next two the target is a filler, as adjustment_plan() does not
        // compare it when there is no usable quantity.
        QTest::newRow("lone minus") << "-" << 10 << false << qint64(0)
                                    << "Enter adjustment quantity (negative to reduce)";
        QTest::newRow("zero") << "0" << 10 << false << qint64(0) << "Enter adjustment quantity (negative to reduce)";
        QTest::newRow("empty") << "" << 10 << false << qint64(0) << "Enter adjustment quantity (negative to reduce)";
        // 999999999999 * 1000 + 25 fits in 64 bits but far exceeds 32, so the row fails if any
        // step of the sum is done in a narrower type.
        QTest::newRow("twelve digits of strips, no wrap")
            << "999999999999" << 1000 << true << qint64(999999999999000LL + 25) << "Stock cannot exceed 10000000 tabs";
        // 25 + 9999975 is exactly 10000000, which shows that the bound itself is still allowed.
        QTest::newRow("just at the bound") << "9999975" << 10 << false << qint64(10000000) << "";
    }
    void adjustment_plan()
    {
        QFETCH(QString, typed);
        QFETCH(int, unitsPerPack);
        QFETCH(bool, strips);
        QFETCH(qint64, target);
        QFETCH(QString, error);
        const StockAdjustPlan plan = planStockAdjustment(typed, 25, unitsPerPack, strips);
        QCOMPARE(plan.error, error);
        // The target is compared for accepted input and for the two range errors, since those are
        // reached only after a target was worked out. The "Enter adjustment quantity" rows stop
        // before that.
        if (error.isEmpty() || error.startsWith(QLatin1String("Cannot")) || error.startsWith(QLatin1String("Stock")))
            QCOMPARE(plan.target, target);
    }

    void adjustment_inStrips_sendsTheNewAbsoluteQuantity()
    {
        // The answer repeats the 25 tabs the dialog is opened with, so the read on save finds no
        // change and the POST goes ahead.
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 25, 10) }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockAdjustDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockAdjustDialog>();
        QCOMPARE(child<QLabel>(d, "adjustCurrent")->text(),
            QStringLiteral("Current: 25 tabs (2 strips + 5 tabs) • 1 strip = 10 tabs"));
        QVERIFY(!child<QWidget>(d, "adjustResults")->isVisible());
        QTest::mouseClick(child<QPushButton>(d, "stripsChip"), Qt::LeftButton);
        auto *qty = child<QLineEdit>(d, "adjustQty");
        qty->setFocus();
        // The plus sign and the letter are dropped as they are typed, while the minus and the
        // digit stay.
        QTest::keyClicks(qty, QStringLiteral("+-2x"));
        QCOMPARE(qty->text(), QStringLiteral("-2"));
        auto *reason = child<QComboBox>(d, "adjustReason");
        // Index 3 is the entry that is sent as "expiry" in the body below, so reordering the
        // reasons breaks this test.
        reason->setCurrentIndex(3);
        QTest::keyClicks(child<QLineEdit>(d, "adjustNote"), QStringLiteral(" rack fell "));
        // Enter in the quantity field saves, even though the note was the last field typed into.
        QTest::keyClick(qty, Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        QVERIFY(result.value());
        // Saving reads the batch again exactly once, searching by its name, before it posts.
        const auto reread = calls(bench->backend, kInventory, "stock_list");
        QCOMPARE(reread.size(), 1);
        QCOMPARE(reread.first().query("search"), QStringLiteral("Dolo 650"));
        const auto posts = bench->backend.requestsTo(kActions);
        QCOMPARE(posts.size(), 1);
        // The body carries the counted result and not the difference: 25 - 2 * 10 = 5. The note
        // arrives without its outer spaces. Bytes are compared, so the order of the keys matters
        // too.
        QCOMPARE(posts.first().body,
            QByteArray(
                R"({"action":"adjust_stock","changes":[{"stock_id":1,"counted_qty":5,"reason":"expiry","note":"rack fell"}]})"));
        // The toast gives the change in tabs, -20, although it was entered as -2 strips.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Stock adjusted: -20 tabs")));
    }

    void adjustment_refusedBelowZero_sendsNothing()
    {
        // No answer is scripted, because this save has to stop before it reaches the backend: -3
        // strips would take 30 of 25 tabs.
        Future<bool> result = showStockAdjustDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockAdjustDialog>();
        QTest::mouseClick(child<QPushButton>(d, "stripsChip"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(d, "adjustQty"), QStringLiteral("-3"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Cannot reduce below zero (current: 25 tabs)")));
        // The toast may come before a request would be recorded, so the short wait gives a wrongly
        // sent one time to show up.
        QTest::qWait(50);
        // Not even the read that precedes a save may have happened, as the figure on screen is
        // enough to refuse.
        QVERIFY(stockRequests().isEmpty());
        QVERIFY(d->isVisible());
    }

    void adjustment_whenTheBatchChangedMeanwhile_refusesAndShowsTheNewFigure()
    {
        // The dialog is opened with 25 tabs but the backend now says 20, as if someone else had
        // sold five in between.
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 20, 10) }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockAdjustDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockAdjustDialog>();
        QTest::keyClicks(child<QLineEdit>(d, "adjustQty"), QStringLiteral("-5"));
        QTest::keyClick(child<QLineEdit>(d, "adjustQty"), Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(kChanged));
        QVERIFY(bench->backend.requestsTo(kActions).isEmpty());
        // Twenty tabs are two whole strips, so the label leaves out the part for loose tabs.
        QCOMPARE(child<QLabel>(d, "adjustCurrent")->text(),
            QStringLiteral("Current: 20 tabs (2 strips) • 1 strip = 10 tabs"));
        // A second save works from the figure just read.
        QTest::keyClick(child<QLineEdit>(d, "adjustQty"), Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        // The -5 stayed in the field and now applies to the figure that was read: 20 - 5 = 15.
        // Working from the old figure would have sent 20.
        QCOMPARE(bench->backend.requestsTo(kActions).first().json()["changes"][0]["counted_qty"].toInt(), 15);
    }

    void adjustment_whenTheStripSizeChangedMeanwhile_refusesWhatNoLongerFits()
    {
        // Same 25 tabs, but the batch now holds 20 tabs a strip: -2 strips would take 40.
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 25, 20) }));
        bench->backend.on("POST", kActions, ok());
        showStockAdjustDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockAdjustDialog>();
        QTest::mouseClick(child<QPushButton>(d, "stripsChip"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>(d, "adjustQty"), QStringLiteral("-2"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        // With 10 tabs a strip the input passes the first check, 25 - 20 = 5. The refusal can
        // therefore come only from the second check with the strip size just read: 25 - 40 = -15.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Cannot reduce below zero (current: 25 tabs)")));
        QTest::qWait(50);
        QVERIFY(bench->backend.requestsTo(kActions).isEmpty());
        QVERIFY(d->isVisible());
        // The new strip size is on screen after the refusal, so the clerk can see why two strips
        // no longer fit: 25 tabs are now 1 strip of 20 and 5 tabs.
        QCOMPARE(child<QLabel>(d, "adjustCurrent")->text(),
            QStringLiteral("Current: 25 tabs (1 strips + 5 tabs) • 1 strip = 20 tabs"));
        // Save has to be usable again after a refusal, or the clerk could not correct the quantity
        // and retry.
        QVERIFY(child<QPushButton>(d, "saveButton")->isEnabled());
    }

    void adjustment_searchReplacesThePreselectedBatch()
    {
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 25, 10), batch(2, "Dolo 250", 12, 1) }));
        Future<bool> result = showStockAdjustDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockAdjustDialog>();
        // This amount is meant for the preselected batch, and the test checks below that it does
        // not carry over to another one.
        QTest::keyClicks(child<QLineEdit>(d, "adjustQty"), QStringLiteral("-1"));
        QTest::keyClick(child<QLineEdit>(d, "searchField"), Qt::Key_Return);
        auto *list = child<QListWidget>(d, "adjustResults");
        QTRY_COMPARE(list->count(), 2);
        // A new search drops the chosen batch together with the typed amount, so -1 cannot be
        // applied to a batch it was not meant for.
        QVERIFY(!d->selected().has_value());
        QCOMPARE(child<QLineEdit>(d, "adjustQty")->text(), QString());
        QCOMPARE(list->item(1)->text(), QStringLiteral("Dolo 250\nBatch: B2 • Exp: 2028-06-30 • Stock: 12 tabs"));
        // Arrows and Enter pick a batch; a bottle shows no unit chips.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(d->selected()->stockId(), 2);
        QVERIFY(!child<QWidget>(d, "stripsChip")->isVisible());
        // With one unit per pack there are no strips to break the figure into, so the label ends
        // after the tabs.
        QCOMPARE(child<QLabel>(d, "adjustCurrent")->text(), QStringLiteral("Current: 12 tabs"));
        // The picked row carries a true value under UserRole, which marks it in the list.
        QVERIFY(list->item(1)->data(Qt::UserRole).toBool());
    }

    // ---- count

    void count_sendsEveryChangedBatchInOneRequest()
    {
        // Para B and Para D have one unit per pack, so the list covers both the label with strips
        // and the one without.
        bench->backend.on("GET", kInventory,
            items({ batch(1, "Para A", 25, 10), batch(2, "Para B", 12, 1), batch(3, "Para C", 40, 10),
                batch(4, "Para D", 7, 1) }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockCountDialog(bench->window.get());
        auto *d = shown<StockCountDialog>();
        QTest::keyClicks(child<QLineEdit>(d, "searchField"), QStringLiteral("para"));
        QTest::keyClick(child<QLineEdit>(d, "searchField"), Qt::Key_Return);
        auto *table = child<QTableWidget>(d, "countTable");
        QTRY_COMPARE(table->rowCount(), 4);
        QCOMPARE(table->item(0, 0)->text(),
            QStringLiteral(
                "Para A\nBatch: B1 • Exp: 2028-06-30 • System: 25 tabs (2 strips + 5 tabs) • 1 strip = 10 tabs"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Para B\nBatch: B2 • Exp: 2028-06-30 • System: 12 tabs"));
        // Rows count from 0 while stock ids start at 1, so row 3 is batch 4. Para C in row 2 is
        // left alone and must not appear in the request.
        typeCount(table, 0, QStringLiteral("20"));
        // Zero is a real count, meaning the shelf is empty, and has to be sent like any other
        // figure.
        typeCount(table, 1, QStringLiteral("0"));
        typeCount(table, 3, QStringLiteral("9"));
        // countText() takes a stock id, not a row: id 1 is the batch in row 0.
        QCOMPARE(d->countText(1), std::optional<QString>(QStringLiteral("20")));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QVERIFY(result.value());
        const auto posts = bench->backend.requestsTo(kActions);
        QCOMPARE(posts.size(), 1);
        // All three changes travel in one POST, in list order, each with the counted figure and a
        // fixed reason.
        QCOMPARE(posts.first().body,
            QByteArray(
                R"({"action":"adjust_stock","changes":[{"stock_id":1,"counted_qty":20,"reason":"Physical count"},)"
                R"({"stock_id":2,"counted_qty":0,"reason":"Physical count"},)"
                R"({"stock_id":4,"counted_qty":9,"reason":"Physical count"}]})"));
        // The toast counts batches, not tabs.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("3 batch(es) adjusted")));
    }

    void count_withoutAChange_savesNothing()
    {
        // Opened with a batch, the dialog lists it at once, without a search.
        Future<bool> result = showStockCountDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockCountDialog>();
        auto *table = child<QTableWidget>(d, "countTable");
        // The counted cell starts out with the system figure, so an untouched row equals the stock
        // and counts as unchanged.
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("25"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("No changes to save")));
        QVERIFY(stockRequests().isEmpty());
        QVERIFY(d->isVisible());
    }

    void count_sendsOnlyTheBatchesListed_anEarlierCountComesBackWithItsBatch()
    {
        // Two different answers are queued because each search needs its own: the first serves
        // "para", the second "dolo".
        bench->backend.queue("GET", kInventory, items({ batch(1, "Para A", 25, 10), batch(2, "Para B", 12, 1) }));
        bench->backend.queue("GET", kInventory, items({ batch(3, "Dolo", 40, 10) }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockCountDialog(bench->window.get());
        auto *d = shown<StockCountDialog>();
        auto *search = child<QLineEdit>(d, "searchField");
        auto *table = child<QTableWidget>(d, "countTable");
        QTest::keyClicks(search, QStringLiteral("para"));
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(table->rowCount(), 2);
        typeCount(table, 0, QStringLiteral("10"));
        search->clear();
        QTest::keyClicks(search, QStringLiteral("dolo"));
        QTest::keyClick(search, Qt::Key_Return);
        // The first line of the cell is the item name. Waiting for it makes sure the next count is
        // typed into the new list and not into the old one, whose row 0 is Para A.
        QTRY_COMPARE(table->item(0, 0)->text().section(u'\n', 0, 0), QStringLiteral("Dolo"));
        typeCount(table, 0, QStringLiteral("38"));
        // Para A keeps its count for when a search lists it again.
        QCOMPARE(d->countText(1), std::optional<QString>(QStringLiteral("10")));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        // Para A's 10 was typed under "para", which the list no longer shows: it is not sent.
        QCOMPARE(bench->backend.requestsTo(kActions).first().body,
            QByteArray(
                R"({"action":"adjust_stock","changes":[{"stock_id":3,"counted_qty":38,"reason":"Physical count"}]})"));
    }

    void count_untouchedFieldsFollowTheLatestSearch_typedOnesStay()
    {
        // Both answers list the same two batches, but the second has new stock: 25 becomes 30 and
        // 12 becomes 10.
        bench->backend.queue("GET", kInventory, items({ batch(1, "Para A", 25, 10), batch(2, "Para B", 12, 1) }));
        bench->backend.queue("GET", kInventory, items({ batch(1, "Para A", 30, 10), batch(2, "Para B", 10, 1) }));
        Future<bool> result = showStockCountDialog(bench->window.get());
        auto *d = shown<StockCountDialog>();
        auto *search = child<QLineEdit>(d, "searchField");
        auto *table = child<QTableWidget>(d, "countTable");
        QTest::keyClicks(search, QStringLiteral("para"));
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(table->rowCount(), 2);
        // Only Para B gets a typed count, so the second search can show how a typed cell and an
        // untouched one differ.
        typeCount(table, 1, QStringLiteral("11"));
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Return);
        // The untouched cell follows the system figure from 25 to 30. Had it kept 25, saving would
        // report a difference nobody counted.
        QTRY_COMPARE(table->item(0, 1)->text(), QStringLiteral("30"));
        // The typed 11 stays although the system figure is now 10, because it is what the clerk
        // found on the shelf.
        QCOMPARE(table->item(1, 1)->text(), QStringLiteral("11"));
        // A search of one letter empties the list but keeps the counts.
        search->setText(QStringLiteral(" p "));
        QTest::keyClick(search, Qt::Key_Return);
        // This is checked without waiting, so the list has to disappear while Enter is being
        // handled, not after an answer from the backend.
        QVERIFY(!table->isVisible());
        QCOMPARE(d->countText(2), std::optional<QString>(QStringLiteral("11")));
    }

    void count_refusesAQuantityBeyondTheBound_andLeavesEmptiedFieldsOut()
    {
        bench->backend.on("GET", kInventory, items({ batch(1, "Para A", 25, 10), batch(2, "Para B", 12, 1) }));
        Future<bool> result = showStockCountDialog(bench->window.get());
        auto *d = shown<StockCountDialog>();
        QTest::keyClicks(child<QLineEdit>(d, "searchField"), QStringLiteral("para"));
        QTest::keyClick(child<QLineEdit>(d, "searchField"), Qt::Key_Return);
        auto *table = child<QTableWidget>(d, "countTable");
        QTRY_COMPARE(table->rowCount(), 2);
        // One tab past the bound of 10000000.
        typeCount(table, 0, QStringLiteral("10000001"));
        // An emptied cell means "not counted", unlike a typed 0, so Para B must drop out of the
        // save.
        table->item(1, 1)->setText(QString());
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Counted quantity of Para A cannot exceed 10000000 tabs")));
        // Typing the system figure back makes Para A unchanged again. With Para B empty nothing is
        // left to save, hence the other toast below.
        typeCount(table, 0, QStringLiteral("25"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("No changes to save")));
        // This covers both attempts: neither the refused count nor the save without changes may
        // post.
        QVERIFY(bench->backend.requestsTo(kActions).isEmpty());
    }

    // ---- edit

    void edit_checksItsFields_data()
    {
        // The field column holds the short keys that edit_checksItsFields() maps to a member. An
        // empty error means the value is accepted.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank name") << "name"
                                    << "   "
                                    << "Medicine name is required";
        QTest::newRow("empty quantity") << "quantity"
                                        << ""
                                        << "Enter a valid quantity (in TABS)";
        QTest::newRow("negative quantity") << "quantity"
                                           << "-3"
                                           << "Enter a valid quantity (in TABS)";
        // Zero is a valid quantity here, whereas a quantity left empty is an error.
        QTest::newRow("quantity 0") << "quantity"
                                    << "0"
                                    << "";
        // The bound is inclusive: 10000000 passes and the next row's 10000001 does not.
        QTest::newRow("quantity at the bound") << "quantity"
                                               << "10000000"
                                               << "";
        QTest::newRow("quantity past the bound") << "quantity"
                                                 << "10000001"
                                                 << "Quantity cannot exceed 10000000 tabs";
        QTest::newRow("tabs/strip 0") << "units"
                                      << "0"
                                      << "Tabs/Strip must be 1–1000 (1 = bottle/syrup)";
        QTest::newRow("tabs/strip 1001") << "units"
                                         << "1001"
                                         << "Tabs/Strip must be 1–1000 (1 = bottle/syrup)";
        QTest::newRow("tabs/strip 1") << "units"
                                      << "1"
                                      << "";
        QTest::newRow("tabs/strip 1000") << "units"
                                         << "1000"
                                         << "";
        // A comma is refused as the decimal separator and not read as 125 or 12.5, so the message
        // shows the expected form.
        QTest::newRow("rate with a decimal comma") << "rate"
                                                   << "12,5"
                                                   << "Rate/strip must be a number of 0 or more, such as 12.50";
        QTest::newRow("negative MRP") << "mrp"
                                      << "-3"
                                      << "MRP/strip must be a number of 0 or more, such as 12.50";
        QTest::newRow("GST over 100") << "gst"
                                      << "101"
                                      << "GST % must be a number from 0 to 100";
        QTest::newRow("GST letters") << "gst"
                                     << "twelve"
                                     << "GST % must be a number from 0 to 100";
        QTest::newRow("GST 100") << "gst"
                                 << "100"
                                 << "";
    }
    void edit_checksItsFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        StockEditInput in;
        // The other fields start out valid, so an error can come only from the value under test.
        // Rate, MRP and GST stay empty, which the form accepts.
        in.stockId = 1;
        in.name = QStringLiteral("Dolo");
        in.quantity = QStringLiteral("25");
        in.unitsPerPack = QStringLiteral("10");
        // A key that matches no branch ends up at gst, so a row for a new field needs its own
        // branch here.
        QString *target = field == "name" ? &in.name
            : field == "quantity"         ? &in.quantity
            : field == "units"            ? &in.unitsPerPack
            : field == "rate"             ? &in.rate
            : field == "mrp"              ? &in.mrp
                                          : &in.gst;
        *target = value;
        const StockEditOutcome out = buildStockEdit(in);
        QCOMPARE(out.error, error);
    }

    void edit_sendsOnlyTheFieldsThatHoldAValue()
    {
        // The record mixes real values with the ways a field can be blank: zero numbers, empty
        // strings and the text "null" as a date.
        const QJsonObject stored = batch(1, "Dolo 650", 25, 10,
            { { "purchase_rate", 0 }, { "sales_price", 12.5 }, { "gst_percent", 0 }, { "manufacturer", "Micro" },
                { "category", "" }, { "pack_size", "10x10" }, { "barcode", "" }, { "expiry_date", "null" } });
        bench->backend.on("GET", kInventory, items({ stored }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockEditDialog(bench->window.get(), StockBatch(stored));
        auto *d = shown<StockEditDialog>();
        // A stored rate of 0 shows as an empty field, as does the GST below, while the MRP of 12.5
        // is shown with two decimals.
        QCOMPARE(child<QLineEdit>(d, "rateField")->text(), QString());
        QCOMPARE(child<QLineEdit>(d, "mrpField")->text(), QStringLiteral("12.50"));
        QCOMPARE(child<QLineEdit>(d, "gstField")->text(), QString());
        QCOMPARE(child<QPushButton>(d, "expiryBox")->text(), QStringLiteral("—"));
        QCOMPARE(child<QLabel>(d, "unitsHint")->text(), QStringLiteral("25 tabs (2 strips + 5 tabs)"));
        // This blanks a field that had a value; the body below shows that it is then left out and
        // not sent as an empty string.
        child<QLineEdit>(d, "makerField")->clear();
        auto *units = child<QLineEdit>(d, "unitsField");
        // Selecting everything first lets the typed 1 replace the stored 10 instead of being added
        // to it.
        units->selectAll();
        QTest::keyClicks(units, QStringLiteral("1"));
        // The hint follows the typing, before anything is saved.
        QCOMPARE(
            child<QLabel>(d, "unitsHint")->text(), QStringLiteral("N = 1: quantity is pieces/bottles (sold whole)."));
        QTest::keyClick(units, Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        QVERIFY(result.value());
        // The quantity stays 25 when the strip size goes from 10 to 1, since it is held in tabs.
        // Rate, GST, maker, category, barcode and expiry are absent because their fields are
        // blank.
        QCOMPARE(bench->backend.requestsTo(kActions).first().body,
            QByteArray(R"({"action":"update_stock","stock_id":1,"item_name":"Dolo 650","batch_number":"B1",)"
                       R"("current_quantity":25,"units_per_pack":1,"sales_price":12.5,"pack_size":"10x10"})"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Stock updated")));
    }

    void edit_aBadNumber_refusesTheSaveWithItsMessage()
    {
        Future<bool> result = showStockEditDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockEditDialog>();
        auto *rate = child<QLineEdit>(d, "rateField");
        rate->selectAll();
        QTest::keyClicks(rate, QStringLiteral("12,5"));
        QTest::keyClick(rate, Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Rate/strip must be a number of 0 or more, such as 12.50")));
        QTest::qWait(50);
        // The form is checked before the batch is read again, so a bad number causes no request at
        // all.
        QVERIFY(stockRequests().isEmpty());
        QVERIFY(!toastTexts().contains(QStringLiteral("Stock updated")));
    }

    void edit_pickedExpiry_isSentAsADate()
    {
        const QJsonObject stored = batch(1, "Dolo 650", 25, 10, { { "expiry_date", "" } });
        bench->backend.on("GET", kInventory, items({ stored }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockEditDialog(bench->window.get(), StockBatch(stored));
        auto *d = shown<StockEditDialog>();
        QTest::mouseClick(child<QPushButton>(d, "expiryBox"), Qt::LeftButton);
        MonthCalendar *calendar = nullptr;
        QTRY_VERIFY((calendar = d->findChild<MonthCalendar *>("expiryCalendar")) != nullptr);
        // With no stored expiry the calendar still opens on a day, and the key presses below count
        // from it.
        QCOMPARE(calendar->selectedDate(), QDate(2027, 12, 16));
        QCOMPARE(calendar->first(), QDate(2025, 1, 1));
        QCOMPARE(calendar->last(), QDate(2036, 1, 1));
        // The keys go to whichever widget has the focus, so the selected day's button must hold it
        // before the first one is pressed.
        QTRY_VERIFY(calendar->selectedButton() && QApplication::focusWidget() == calendar->selectedButton());
        // By keys: a year back, nine months back, a week up and two days left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ShiftModifier);
        // The year back gives 2026-12-16 and nine months more give 2026-03-16; a week up is the
        // 9th and two days left the 7th. The focus widget is asked for each time because the focus
        // can move with the selected day.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 7));
        QCOMPARE(child<QPushButton>(d, "expiryBox")->text(), QStringLiteral("—")); // moving is not picking
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(child<QPushButton>(d, "expiryBox")->text(), QStringLiteral("07/03/2026"));
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        // The button shows day/month/year, but the request carries the ISO form.
        QCOMPARE(bench->backend.requestsTo(kActions).first().json().value("expiry_date").toString(),
            QStringLiteral("2026-03-07"));
    }

    void edit_whenTheBatchChangedMeanwhile_refusesAndShowsTheNewQuantity()
    {
        // The stock has dropped from 25 to 20 since the dialog was given its batch, so saving the
        // form as it stands would write back the old 25.
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 20, 10) }));
        bench->backend.on("POST", kActions, ok());
        Future<bool> result = showStockEditDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockEditDialog>();
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(kChanged));
        QVERIFY(bench->backend.requestsTo(kActions).isEmpty());
        // The field takes over the figure just read, so a second save would start from 20.
        QCOMPARE(child<QLineEdit>(d, "qtyField")->text(), QStringLiteral("20"));
        QVERIFY(!result.isFinished());
    }

    void edit_aRefusedUpdate_showsTheBackendsMessageAndStaysOpen()
    {
        // The same figures come back as the dialog was opened with, so the save gets past the
        // check for changes and reaches the POST, which is what gets refused.
        bench->backend.on("GET", kInventory, items({ batch(1, "Dolo 650", 25, 10) }));
        bench->backend.on("POST", kActions, ok(R"({"success":false,"message":"Batch locked"})"));
        Future<bool> result = showStockEditDialog(bench->window.get(), StockBatch(batch(1, "Dolo 650", 25, 10)));
        auto *d = shown<StockEditDialog>();
        QTest::mouseClick(child<QPushButton>(d, "saveButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Batch locked")));
        QVERIFY(d->isVisible());
        // The button may come back a moment after the toast, so this waits instead of checking
        // once.
        QTRY_VERIFY(child<QPushButton>(d, "saveButton")->isEnabled());
        // The caller's future stays open after a refusal, as the dialog is still there for another
        // try.
        QVERIFY(!result.isFinished());
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStockDialogs)
#include "test_stock_dialogs.moc"
