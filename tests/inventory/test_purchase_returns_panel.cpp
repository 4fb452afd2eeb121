/*
 * Drives the purchase returns panel and its dialog through real key presses and clicks against a
 * scripted backend, then checks both what is shown and which requests went out. ReturnsDesk loads
 * the panel, opens the dialog, searches and picks a batch; the tests go on from there to type a
 * quantity and submit. Replies have to be registered before the action that asks for them. Where
 * nothing should happen, a test waits a short fixed time first, since there is no event to wait
 * for.
 */
#include "supplier_fixture.h"
#include "write_answers.h"

#include "returns/return_dialog.h"
#include "returns/return_rules.h"
#include "returns/returns_panel.h"
#include "stock/busy_button.h"

#include "card_item_delegate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace SupplierFixture;

namespace
{

// The rows get poorer on purpose: the first has every field, the second an empty batch number and
// a null date, the third lacks both keys. The amounts add up to 301.2, though rounded one by one
// they would give 300.
const QByteArray kThreeReturns = R"({"success":true,"returns":[
  {"return_id":9,"distributor_name":"Acme Pharma","item_name":"Dolo 650","batch_number":"DL1","qty":12,"rate":4.5,
   "amount":100.4,"reason":"expired","return_date":"2026-12-01"},
  {"return_id":8,"distributor_name":"Bharat Drug House","item_name":"Azee 500","batch_number":"","qty":10,"rate":45,
   "amount":200.4,"reason":"damaged","return_date":null},
  {"return_id":7,"distributor_name":"City Pharma","item_name":"Pan 40","qty":1,"rate":0.4,"amount":0.4,"reason":"lost"}]})";

QStringList names(const QList<StockBatch> &batches)
{
    QStringList out;
    for (const StockBatch &b : batches)
        out << b.itemName();
    return out;
}

/// The returns panel in the bench's window, loaded, and its dialog opened by Ctrl+N.
struct ReturnsDesk : Desk {
    ReturnsPanel *panel = nullptr;

    // The list reply is registered before the panel exists, so its first load finds an answer. A
    // failed load also ends the wait, which lets a test pass in an error reply. qFatal stops the
    // run because QVERIFY would merely return from the helper and let the test go on with a
    // half-ready desk.
    explicit ReturnsDesk(const QByteArray &list = kThreeReturns)
    {
        backend.on("POST", kReturns, Reply::json(list));
        panel = new ReturnsPanel(window.get());
        panel->resize(900, 600);
        panel->show();
        if (!QTest::qWaitFor([this] { return !panel->isLoading(); }, TestWait::acrossProcessMs))
            qFatal("returns not loaded");
    }
    // Counts the list requests since the desk was made, the first load included, so 2 means one
    // reload.
    int listLoads() const { return int(calls(backend, kReturns, QStringLiteral("list")).size()); }
    // The shortcut is sent to the focused list inside the activated window, as a user would press
    // it. The dialog is then polled for, and the lambda leaves the found pointer in d.
    ReturnDialog *openDialog()
    {
        panel->activateWindow();
        child<QListWidget>(panel, "returnList")->setFocus();
        QTest::keyClick(child<QListWidget>(panel, "returnList"), Qt::Key_N, Qt::ControlModifier);
        ReturnDialog *d = nullptr;
        if (!QTest::qWaitFor([&] { return (d = openTop<ReturnDialog>()) != nullptr; }, TestWait::acrossProcessMs))
            qFatal("no return dialog");
        return d;
    }
    /// Searches `text` by Enter and waits for the answer to be shown.
    void search(ReturnDialog *d, const QString &text, int expectedSearches)
    {
        auto *field = child<QLineEdit>(d, "returnSearch");
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        if (!QTest::qWaitFor(
                [&] {
                    // The call count runs over the whole life of the desk, so a second search has
                    // to pass 2. When the text is too short to send, the count from an earlier
                    // search already satisfies this and the wait ends without a new request.
                    return calls(backend, kInventory, "stock_list").size() >= expectedSearches && !d->isSearching();
                },
                TestWait::acrossProcessMs))
            qFatal("search not answered");
    }
    /// Picks the result at `row` with the keyboard.
    void pick(ReturnDialog *d, int row)
    {
        // The row is made current before Return is pressed, because the key acts on the current
        // item. Row numbers refer to the sorted results, not to the order of the reply.
        auto *list = child<QListWidget>(d, "returnResults");
        list->setFocus();
        list->setCurrentRow(row);
        QTest::keyClick(list, Qt::Key_Return);
    }
};

// Deliberately out of expiry order, with a null, an empty text and a date with a time among them.
// Once sorted the rows are 0 "Dolo blank", 1 "Dolo soon", 2 "Dolo late", 3 "Dolo none"; the picks
// by row number below rely on this.
const QList<QJsonObject> kBatches = { batch(31, "Dolo late", 40, 10, { { "expiry_date", "2028-06-30" } }),
    batch(32, "Dolo none", 5, 10, { { "expiry_date", QJsonValue::Null } }),
    batch(33, "Dolo soon", 25, 10, { { "expiry_date", "2027-01-31 00:00:00" } }),
    batch(34, "Dolo blank", 7, 10, { { "expiry_date", "" } }) };

} // namespace

class TestPurchaseReturnsPanel : public QObject
{
    Q_OBJECT

private slots:
    void list_inTheOrderReceivedWithCountAndValue()
    {
        ReturnsDesk desk;
        // The amounts are added first and rounded once: 100.4 + 200.4 + 0.4 = 301.2 shows as 301.
        QCOMPARE(
            child<QLabel>(desk.panel, "returnsSummary")->text(), QStringLiteral("3 debit note(s) \u2022 \u20B9301"));
        auto *list = child<QListWidget>(desk.panel, "returnList");
        QCOMPARE(rowTexts(list), QStringList({ "Dolo 650", "Azee 500", "Pan 40" }));
        QStringList details;
        for (int i = 0; i < list->count(); ++i)
            details << list->item(i)->data(CardItemDelegate::LinesRole).toStringList().join(u'|');
        // A missing, empty or null part is left out together with its bullet, so the last two rows
        // show the distributor alone. Dates turn from 2026-12-01 into 01/12/2026.
        QCOMPARE(details,
            QStringList({ QStringLiteral("Acme Pharma \u2022 B:DL1 \u2022 01/12/2026"),
                QStringLiteral("Bharat Drug House"), QStringLiteral("City Pharma") }));
        // Rates show two decimals unless they are whole: 4.5 becomes 4.50, but 45 stays 45.
        QCOMPARE(rowTexts(list, CardItemDelegate::SideCaptionRole),
            QStringList({ QStringLiteral("12 \u00D7 \u20B94.50"), QStringLiteral("10 \u00D7 \u20B945"),
                QStringLiteral("1 \u00D7 \u20B90.40") }));
        // The amount of each row is rounded to whole rupees, so 0.4 shows as 0 although it still
        // counts in the summary.
        QCOMPARE(rowTexts(list, CardItemDelegate::SideValueRole), QStringList({ "\u20B9100", "\u20B9200", "\u20B90" }));
        QCOMPARE(ReturnRules::reasonColor(QStringLiteral("lost")), QColor(0x6B, 0x72, 0x80));
        QCOMPARE(bodies(desk.backend, kReturns, "list").first(), QByteArray(R"({"action":"list"})"));
    }

    void list_failureAndEmpty()
    {
        ReturnsDesk desk(R"({"success":false,"message":"Returns are down"})");
        QTRY_VERIFY(child<QLabel>(desk.panel, "returnsError")->isVisible());
        QCOMPARE(child<QLabel>(desk.panel, "returnsError")->text(), QStringLiteral("Returns are down"));
        // This replaces the failing reply before retry is clicked. A successful answer without a
        // "returns" key has to count as an empty list, not as an error.
        desk.backend.on("POST", kReturns, Reply::json(QByteArray(R"({"success":true})")));
        child<QPushButton>(desk.panel, "retryButton")->click();
        QTRY_VERIFY(child<QLabel>(desk.panel, "noReturns")->isVisible());
        QCOMPARE(child<QLabel>(desk.panel, "returnsSummary")->text(), QStringLiteral("0 debit note(s) \u2022 \u20B90"));
    }

    void search_sortsByExpiryAndAShortOneEmptiesTheList()
    {
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items(kBatches));
        ReturnDialog *d = desk.openDialog();
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "returnSearch"));
        // The blanks are trimmed before sending, and the two letters left are enough for a search.
        desk.search(d, QStringLiteral(" do "), 1);
        QCOMPARE(calls(desk.backend, kInventory, "stock_list").first().query(QStringLiteral("search")),
            QStringLiteral("do"));
        // An empty expiry text sorts before the dates and a null one after them.
        QCOMPARE(names(d->results()), QStringList({ "Dolo blank", "Dolo soon", "Dolo late", "Dolo none" }));
        auto *list = child<QListWidget>(d, "returnResults");
        // The time part of "2027-01-31 00:00:00" is cut off for display. With 10 tabs to a strip,
        // 25 tabs read as 2 strips + 5 tabs.
        QCOMPARE(list->item(1)->text(),
            QStringLiteral("Dolo soon\nB:B33 \u2022 Qty 25 tabs (2 strips + 5 tabs) \u2022 Exp 2027-01-31"));
        desk.pick(d, 1);
        QCOMPARE(d->selected()->stockId(), 33);
        QCOMPARE(child<QLineEdit>(d, "returnQty")->text(), QStringLiteral("25"));
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "returnQty"));
        QCOMPARE(child<QLabel>(d, "returnQtyUnits")->text(), QStringLiteral("25 tabs (2 strips + 5 tabs)"));

        // One letter sends nothing, empties the list and drops the batch no longer shown.
        desk.search(d, QStringLiteral("d"), 1);
        // The search helper returns at once here, so this gives a wrongly sent request time to
        // reach the backend before the count is checked.
        QTest::qWait(100);
        QCOMPARE(calls(desk.backend, kInventory, "stock_list").size(), 1);
        QVERIFY(list->isHidden());
        QVERIFY(!d->selected());
        // With the selection gone, Return must stop at the toast and send no create request.
        QTest::keyClick(child<QLineEdit>(d, "returnQty"), Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Pick a stock batch first")));
        QVERIFY(calls(desk.backend, kReturns, "create").isEmpty());
    }

    void pickedBatch_prefillsItsTabsSelected_soTypingReplacesThem()
    {
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items(kBatches));
        ReturnDialog *d = desk.openDialog();
        desk.search(d, QStringLiteral("dolo"), 1);
        // Row 2 is "Dolo late" with 40 tabs. visualItemRect() gives viewport coordinates, so the
        // click goes to the viewport and not to the list itself.
        auto *list = child<QListWidget>(d, "returnResults");
        // Picked with the mouse, as a clerk does most often.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        auto *qty = child<QLineEdit>(d, "returnQty");
        QTRY_COMPARE(QApplication::focusWidget(), qty);
        QCOMPARE(qty->text(), QStringLiteral("40"));
        // If the prefilled 40 were not selected, these keys would add to it and give a text such
        // as 4010. A whole number of strips also drops the "+ tabs" part of the label.
        QTest::keyClicks(qty, QStringLiteral("10"));
        QCOMPARE(qty->text(), QStringLiteral("10"));
        QCOMPARE(child<QLabel>(d, "returnQtyUnits")->text(), QStringLiteral("10 tabs (1 strips)"));
    }

    void newResults_dropTheSelection_andChooseTheFirstFound()
    {
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items(kBatches));
        ReturnDialog *d = desk.openDialog();
        desk.search(d, QStringLiteral("dolo"), 1);
        desk.pick(d, 0);
        QVERIFY(d->selected());
        // The new reply must be in place before the second search, which then waits for a total of
        // two stock_list calls.
        desk.backend.on("GET", kInventory, items({ batch(40, "Azee 500", 9) }));
        desk.search(d, QStringLiteral("azee"), 2);
        QCOMPARE(names(d->results()), QStringList { "Azee 500" });
        // The batch picked before is gone; the first one found is the one the clerk stands on, and is chosen.
        QVERIFY(d->selected());
        QCOMPARE(d->selected()->itemName(), QStringLiteral("Azee 500"));
    }

    void overtakenSearch_isDropped()
    {
        ReturnsDesk desk;
        ReturnDialog *d = desk.openDialog();
        // Queued replies are used up in order: the first search gets the slow answer, the second
        // the quick one, so the older answer arrives last.
        desk.backend.queue("GET", kInventory, items({ batch(50, "Old answer", 3) }, 600));
        desk.backend.queue("GET", kInventory, items({ batch(51, "New answer", 4) }));
        auto *field = child<QLineEdit>(d, "returnSearch");
        field->setText(QStringLiteral("old"));
        QTest::keyClick(field, Qt::Key_Return);
        // The first request has to reach the backend before the second is sent; otherwise the two
        // could take each other's reply.
        QVERIFY(desk.backend.waitForRequestsTo(kInventory, 1));
        field->setText(QStringLiteral("new"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(names(d->results()), QStringList { "New answer" });
        // Longer than the 600 given to the old answer, so that it has come in by now and would
        // have replaced the list if it were not dropped.
        QTest::qWait(900);
        QCOMPARE(names(d->results()), QStringList { "New answer" });
        QVERIFY(!d->isSearching());
    }

    // Each row names the stock batch, the keys typed as quantity and the toast expected. All of
    // them must be stopped in the dialog, before a create request is sent.
    void submit_refusesWhatCannotBeReturned_data()
    {
        QTest::addColumn<QJsonObject>("theBatch");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("26 of 25") << batch(33, "Dolo", 25) << "26"
                                  << "Only 25 in stock";
        QTest::newRow("2.5") << batch(33, "Dolo", 25) << "2.5"
                             << "Enter return quantity";
        QTest::newRow("zero") << batch(33, "Dolo", 25) << "0"
                              << "Enter return quantity";
        QTest::newRow("empty") << batch(33, "Dolo", 25) << ""
                               << "Enter return quantity";
        // The number does not fit an int, so it counts as no quantity at all instead of being
        // compared with the stock of 25.
        QTest::newRow("past any int") << batch(33, "Dolo", 25) << "99999999999"
                                      << "Enter return quantity";
        // The extra field overrides the 0 passed as id. A stock id has to be a JSON number; the
        // text "33" is refused even though it could be converted.
        QTest::newRow("stock id as text") << batch(0, "Dolo", 25, 10, { { "stock_id", "33" } }) << "5"
                                          << "Invalid stock row";
    }
    void submit_refusesWhatCannotBeReturned()
    {
        QFETCH(QJsonObject, theBatch);
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items({ theBatch }));
        ReturnDialog *d = desk.openDialog();
        desk.search(d, QStringLiteral("dolo"), 1);
        desk.pick(d, 0);
        auto *qty = child<QLineEdit>(d, "returnQty");
        // Picking has filled in the stock quantity, so the field is emptied first; for the row
        // with nothing typed it then stays empty.
        qty->clear();
        QTest::keyClicks(qty, typed);
        QTest::keyClick(qty, Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(toast));
        QTest::qWait(100);
        QVERIFY(calls(desk.backend, kReturns, "create").isEmpty());
        QVERIFY(d->isVisible());
    }

    void enterOnTheReason_returnsAsOnTheQuantity()
    {
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items(kBatches));
        ReturnDialog *d = desk.openDialog();
        desk.search(d, QStringLiteral("dolo"), 1);
        desk.pick(d, 1);
        child<QDateEdit>(d, "returnDate")->setDate(QDate(2026, 12, 5));
        // The delay keeps the request open long enough for isSaving() to be seen as true right
        // after the key press.
        desk.backend.queue("POST", kReturns, delayed(R"({"success":true,"return_id":10,"amount":1199.5})", 100));
        auto *reason = child<QComboBox>(d, "returnReason");
        reason->setFocus();
        QTRY_VERIFY(reason->hasFocus());
        QTest::keyClick(reason, Qt::Key_Return);
        QVERIFY(d->isSaving());
        QTRY_VERIFY(!openTop<ReturnDialog>());
        QCOMPARE(bodies(desk.backend, kReturns, "create").size(), 1);
    }

    void submit_sendsOnceToastsTheDebitAndReloads()
    {
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items(kBatches));
        ReturnDialog *d = desk.openDialog();
        desk.search(d, QStringLiteral("dolo"), 1);
        desk.pick(d, 1);
        // Index 1 is the reason sent as "damaged" in the body checked below.
        child<QComboBox>(d, "returnReason")->setCurrentIndex(1);
        child<QDateEdit>(d, "returnDate")->setDate(QDate(2026, 12, 5));
        desk.backend.queue("POST", kReturns, delayed(R"({"success":true,"return_id":10,"amount":1199.5})", 400));
        QTest::keyClick(child<QLineEdit>(d, "returnQty"), Qt::Key_Return);
        QVERIFY(d->isSaving());
        QVERIFY(WriteAnswers::triesToLeaveFail(d));
        // A second Return during the save must not book the return twice; the single body compared
        // below proves it.
        QTest::keyClick(child<QLineEdit>(d, "returnQty"), Qt::Key_Return);
        QVERIFY(!child<QPushButton>(d, "cancelButton")->isEnabled());
        QVERIFY(d->isVisible());
        // The amount is the one in the server's reply, shown with digit grouping and two decimals:
        // 1199.5 becomes 1,199.50.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Returned \u2014 debit \u20B91,199.50")));
        QTRY_VERIFY(!openTop<ReturnDialog>());
        // The bodies are compared as raw bytes, so key order counts as well as values. The
        // quantity of 25 is the prefilled one, left untouched.
        QCOMPARE(bodies(desk.backend, kReturns, "create"),
            QList<QByteArray> {
                R"({"action":"create","stock_id":33,"qty":25,"reason":"damaged","return_date":"2026-12-05"})" });
        // One load when the panel opened and one after the booked return.
        QTRY_COMPARE(desk.listLoads(), 2);
    }

    // A refusal is a definite no, so the list stays as it is; a lost answer leaves the outcome
    // open, so the list is read again. In both cases the dialog keeps what was typed.
    void submit_refusedOrUnanswered_staysOpenAsTyped_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("refused") << true;
        QTest::newRow("no answer") << false;
    }
    void submit_refusedOrUnanswered_staysOpenAsTyped()
    {
        QFETCH(bool, answered);
        ReturnsDesk desk;
        desk.backend.on("GET", kInventory, items(kBatches));
        ReturnDialog *d = desk.openDialog();
        desk.search(d, QStringLiteral("dolo"), 1);
        desk.pick(d, 1);
        desk.backend.queue("POST", kReturns,
            answered ? Reply::json(QByteArray(R"({"success":false,"message":"Batch already returned"})")) : dropped());
        child<BusyButton>(d, "returnStockButton")->click();
        if (answered) {
            QTRY_VERIFY(toastTexts().contains(QStringLiteral("Batch already returned")));
            // Gives an unwanted reload time to show up before the count is checked.
            QTest::qWait(150);
            QCOMPARE(desk.listLoads(), 1);
        } else {
            // It may be booked: the list behind is read again, and nothing goes twice by itself.
            QTRY_VERIFY(toastTexts().contains(QStringLiteral("No clear answer from the server: the return may have "
                                                             "been recorded. Check the returns list before returning "
                                                             "again.")));
            QTRY_COMPARE(desk.listLoads(), 2);
        }
        QVERIFY(d->isVisible());
        QVERIFY(!d->isSaving());
        QCOMPARE(child<QLineEdit>(d, "returnQty")->text(), QStringLiteral("25"));
        // Leaves time for an automatic retry, which must not happen because the first request may
        // already have been booked.
        QTest::qWait(150);
        QCOMPARE(calls(desk.backend, kReturns, "create").size(), 1);
    }
};

// The tests use real widgets, so a full QApplication is needed here.
QTEST_MAIN(TestPurchaseReturnsPanel)
#include "test_purchase_returns_panel.moc"
