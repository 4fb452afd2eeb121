/*
 * Exercises the distributors panel from its keys and buttons down to the requests it posts and the
 * list it shows. Most tests give the Desk fixture's fake backend a standing answer, build a
 * PanelOnDesk that waits for the first list, work the panel or a dialog it opens, and check
 * request bodies, toasts and how often the list was read. The first test instead runs the whole
 * inventory section against a DistributorLedger, a backend that keeps its own sums. Answers must
 * be in place before a panel is made, since it loads at once.
 */
#include "supplier_fixture.h"
#include "write_answers.h"

#include "distributors/distributor_form_dialog.h"
#include "distributors/distributor_ledger_dialog.h"
#include "distributors/distributor_purchases_dialog.h"
#include "distributors/distributors_panel.h"
#include "distributors/pay_dialog.h"
#include "inventory_registration.h"
#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_editor.h"
#include "purchase/receive_view.h"
#include "purchase_row.h"
#include "returns/return_dialog.h"
#include "section/inventory_section.h"
#include "stock/busy_button.h"

#include "card_item_delegate.h"
#include "dashboard_screen.h"
#include "formats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>

using namespace SupplierFixture;

namespace
{

// The order is kept, so tests can compare sorting and use an index here as a row number.
QStringList names(const QList<DistributorModel> &list)
{
    QStringList out;
    for (const DistributorModel &d : list)
        out << d.name;
    return out;
}

/// A panel in the bench's window with its first list loaded.
struct PanelOnDesk {
    Desk &desk;
    DistributorsPanel *panel;

    // The panel becomes a child of the desk's window, which owns it, so this struct never deletes
    // it. Loading starts without being asked, so the backend needs its list answer before this
    // runs. On return the first list request has been made and answered, which is why the tests
    // count listLoads() from 1.
    explicit PanelOnDesk(Desk &d)
        : desk(d)
        , panel(new DistributorsPanel(d.window.get()))
    {
        panel->resize(900, 600);
        panel->show();
        if (!QTest::qWaitFor([this] { return !panel->isLoading(); }, TestWait::acrossProcessMs))
            qFatal("list not loaded");
    }
    QListWidget *list() const { return child<QListWidget>(panel, "distributorList"); }
    /// Selects the card of `name` and presses `key` on the list.
    void press(const QString &name, int key)
    {
        QListWidget *l = list();
        // The row is found through shown(), which relies on the list widget holding its cards in
        // the same order and without other rows between them.
        const int row = int(names(panel->shown()).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        l->setFocus();
        l->setCurrentRow(row);
        QTest::keyClick(l, Qt::Key(key));
    }
    // Counts the list requests since the desk was made, the first load included; other actions
    // posted to the same path are left out.
    int listLoads() const { return int(calls(desk.backend, kDistributors, QStringLiteral("list")).size()); }
};

// One advance, one due and one settled account, given out of due order, so both the total and the
// sorting have something to show.
const QList<QJsonObject> kThree = { distributor(1, "Alpha Agencies", -200, 0, { { "phone", "9876543210" } }),
    distributor(2, "Bharat Drug House", 500, 3, { { "paid", 12500 } }), distributor(3, "City Pharma", 0) };

/// A backend whose ledger follows the writes sent to it: a purchase adds its
/// bill to what its distributor is owed, a return of one of the distributor's
/// batches takes its value off, a payment its amount; the list answers what
/// the ledger then holds.
class DistributorLedger
{
public:
    // The handlers capture this, so the ledger must neither move nor go away while the backend can
    // still be asked. They change the sums only when a write arrives, and the next list answer is
    // built from those sums.
    explicit DistributorLedger(FakeBackend &backend)
    {
        backend.respond("POST", kDistributors, [this](const FakeBackend::Request &r) -> std::optional<Reply> {
            const QJsonObject body = r.json();
            if (body.value("action").toString() == QLatin1String("pay")) {
                _due -= body.value("amount").toDouble();
                _paid += body.value("amount").toDouble();
                return Reply::json(QByteArray(R"({"success":true})"));
            }
            // Whatever is not a payment gets the list, made from the sums as they are now. Acme
            // Pharma owes nothing, so the total payable equals Bharat's due.
            Reply reply = distributors({ distributor(2, "Bharat Drug House", _due, _bills, { { "paid", _paid } }),
                distributor(3, "Acme Pharma", 0) });
            return reply;
        });
        backend.respond("POST", kInventory, [this](const FakeBackend::Request &r) -> std::optional<Reply> {
            const QJsonObject body = r.json();
            if (body.value("action").toString() != QLatin1String("quick_add"))
                return std::nullopt;
            double bill = 0;
            for (const QJsonValue &v : body.value("items").toArray()) {
                const QJsonObject item = v.toObject();
                // The discount comes off first and GST goes on the reduced price. Ten strips at
                // 246.60 with no discount and 12 % GST make 10 × 246.60 × 1.12 = 2,761.92.
                bill += item.value("quantity").toDouble() * item.value("purchase_rate").toDouble()
                    * (1 - item.value("discount_percent").toDouble() / 100)
                    * (1 + item.value("gst_percent").toDouble() / 100);
            }
            // A bill for another merchant is still accepted but leaves Bharat's due and bill count
            // alone.
            if (body.value("merchant_name").toString() == QLatin1String("Bharat Drug House")) {
                _due += bill;
                ++_bills;
            }
            return Reply::json(QByteArray(R"({"success":true,"imported":1,"purchase_ids":[41]})"));
        });
        // One fixed body answers the different lookups made by GET, with the keys of all of them
        // side by side. The batch is copied into it here, which works because members are
        // initialised before the constructor body runs.
        backend.on("GET", kInventory,
            Reply::json(QJsonObject { { "success", true }, { "found", false }, { "suggestions", QJsonArray {} },
                { "bills", QJsonArray {} }, { "items", QJsonArray { _batch } } }));
        backend.respond("POST", kReturns, [this](const FakeBackend::Request &r) -> std::optional<Reply> {
            const QJsonObject body = r.json();
            if (body.value("action").toString() != QLatin1String("create"))
                return Reply::json(QByteArray(R"({"success":true,"returns":[]})"));
            // Refuses other batches, so a return sent for the wrong stock entry cannot pass as a
            // success.
            if (body.value("stock_id").toInt() != _batch.value("stock_id").toInt())
                return Reply::json(QByteArray(R"({"success":false,"message":"No such batch"})"));
            // No discount is considered for a return. Twenty units come to 672, or 33.60 each with
            // GST.
            const double value = body.value("qty").toDouble() * _batch.value("purchase_rate").toDouble()
                * (1 + _batch.value("gst_percent").toDouble() / 100);
            _due -= value;
            return Reply::json(QJsonObject { { "success", true }, { "return_id", 10 }, { "amount", value } });
        });
    }

    /// What the list's card of Bharat Drug House should read: its due, its bills and what was paid.
    QString shown() const
    {
        // Written in the same form as the test's own reading of the card, with the due first, so
        // that the two strings can be compared directly.
        return QStringLiteral("%1 %2 bill(s) \u2022 Paid %3").arg(fmtMoney(_due)).arg(_bills).arg(fmtMoney(_paid));
    }

private:
    // The sums keep their paise and only the shown text is rounded: 59,700.92 reads as ₹59,701.
    double _due = 56939;
    int _bills = 8;
    double _paid = 0;
    const QJsonObject _batch = batch(
        33, "Dolo 650", 40, 10, { { "distributor_name", "Bharat Drug House" }, { "expiry_date", "2027-06-30" } });
};

} // namespace

class TestDistributorsPanel : public QObject
{
    Q_OBJECT

private slots:
    // A purchase received, a return sent back and a payment recorded, each by
    // keys on its own tab of the section against a backend whose ledger
    // follows those writes: whenever the list shows again it shows the due
    // and the bills the ledger now has, never the ones it read first.
    void dues_followThePurchaseReturnAndPaymentMade_whenTheListShowsAgain()
    {
        Desk desk;
        DistributorLedger ledger(desk.backend);
        registerInventory(desk.context);
        // The empty hook takes the place of the sticker dialog after a received purchase, so the
        // keys that follow go to the section.
        PurchaseEditor::setStickerDialogHook([](QWidget *, const QList<ReceivedLabel> &) {});
        // The hook is static and outlives the editor, so it is cleared on each way out, a failed
        // check's early return included.
        const auto unhook = qScopeGuard([] { PurchaseEditor::setStickerDialogHook({}); });
        // The section as the clerk has it, in the logged-in window that keeps the keyboard with it.
        desk.window.reset();
        // Declared after the desk and the ledger, so it is destroyed before both, while the
        // context and the handlers it uses still exist.
        DashboardScreen screen(desk.context);
        screen.resize(1366, 768);
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.goTo(4);
        auto *section = qobject_cast<InventorySection *>(screen.currentSection());
        QVERIFY(section);
        // Keys go to whatever has the focus and not to a named widget, so each step also tests
        // that the focus is where a user would expect it.
        const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        // Asks the section each time instead of keeping a pointer, so it gives the page the tab
        // has at that moment.
        const auto panel
            = [section] { return qobject_cast<DistributorsPanel *>(section->tabPage(InventorySection::Tab::masters)); };
        // Joins the card's side value, which is the due, and its last line, which holds bills and
        // payments. Without a card for Bharat it returns an empty text, so the retrying compares
        // go on waiting.
        const auto shown = [&panel] {
            const QListWidget *list = panel()->findChild<QListWidget *>(QStringLiteral("distributorList"));
            for (int i = 0; i < list->count(); ++i) {
                const QStringList lines = list->item(i)->data(CardItemDelegate::LinesRole).toStringList();
                if (list->item(i)->data(Qt::DisplayRole).toString() == QLatin1String("Bharat Drug House"))
                    return QString(
                        list->item(i)->data(CardItemDelegate::SideValueRole).toString() + u' ' + lines.constLast());
            }
            return QString();
        };
        // A toast is a window of its own here: read, it goes, and the keyboard is back in the window.
        const auto toastRead = [&screen](const QString &text) {
            QTRY_VERIFY(toastTexts().contains(text));
            for (ToastCard *t : ToastCard::visibleToasts())
                t->dismiss();
            QTRY_VERIFY(toastTexts().isEmpty());
            screen.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&screen));
        };
        const auto listShowsTheLedger = [&](const QString &step) {
            // Counted before the tab is opened: only a request made after this point shows that
            // the list was read again and not just drawn from what the panel had.
            const qsizetype loads = calls(desk.backend, kDistributors, "list").size();
            keys(Qt::Key_4, Qt::AltModifier);
            QTRY_COMPARE(section->currentTab(), InventorySection::Tab::masters);
            QVERIFY2(QTest::qWaitFor([&] { return calls(desk.backend, kDistributors, "list").size() > loads; },
                         TestWait::acrossProcessMs),
                qPrintable(step + QStringLiteral(": the list was not read again")));
            QTRY_COMPARE(shown(), ledger.shown());
        };
        keys(Qt::Key_4, Qt::AltModifier);
        QTRY_VERIFY(!panel()->isLoading());
        QTRY_COMPARE(shown(), ledger.shown());
        // ledger.shown() goes through fmtMoney; the written-out text also fixes the format itself.
        QCOMPARE(shown(), QStringLiteral("₹56,939 8 bill(s) • Paid ₹0"));

        // The purchase: ten strips at ₹246.60 and 12 % GST, saved by F9 and Enter.
        keys(Qt::Key_1, Qt::AltModifier);
        auto *view = qobject_cast<ReceiveView *>(section->tabPage(InventorySection::Tab::receive));
        PurchaseEditor *editor = view->editor();
        // The choice has both distributors only once their answer is in, and the number of key
        // presses below depends on it.
        QTRY_VERIFY(editor->distributors().size() == 2);
        auto *choice = child<QComboBox>(editor, "distributorChoice");
        choice->setFocus();
        // Presses Down once for each row between the current one and Bharat's. A choice that
        // starts with nothing selected is at -1 and takes one press more than one that starts on
        // its first row.
        for (int i = choice->currentIndex(); i < choice->findText(QStringLiteral("Bharat Drug House")); ++i)
            keys(Qt::Key_Down);
        QCOMPARE(editor->distributor()->name, QStringLiteral("Bharat Drug House"));
        MedicineRowEditor *line = editor->rowEditorAt(0);
        for (const auto &[field, text] : { std::pair { "nameField", "Dolo 650" }, std::pair { "qtyField", "10" },
                 std::pair { "rateField", "246.60" } }) {
            child<QLineEdit>(line, field)->setFocus();
            keys(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        }
        child<QComboBox>(line, "gstChoice")->setFocus();
        // Two steps down have to reach 12 %: with another rate the bill, and so the due checked
        // below, would come out different.
        keys(Qt::Key_Down);
        keys(Qt::Key_Down);
        keys(Qt::Key_F9);
        QDialog *summary = nullptr;
        QTRY_VERIFY((summary = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        // F9 only opens the summary; the purchase is posted when Return accepts it.
        QTest::keyClick(summary, Qt::Key_Return);
        QVERIFY(waitForCalls(desk.backend, kInventory, "quick_add", 1));
        QCOMPARE(calls(desk.backend, kInventory, "quick_add").first().json().value("merchant_name").toString(),
            QStringLiteral("Bharat Drug House"));
        toastRead(QStringLiteral("1 medicine(s) added to stock!"));
        listShowsTheLedger(QStringLiteral("after the purchase"));
        // 56,939 + 2,761.92 = 59,700.92, shown rounded, and the bill count goes from 8 to 9.
        QCOMPARE(shown(), QStringLiteral("₹59,701 9 bill(s) • Paid ₹0"));

        // The return: twenty of Bharat's batch, found and sent from the return dialog.
        keys(Qt::Key_3, Qt::AltModifier);
        QTRY_COMPARE(section->currentTab(), InventorySection::Tab::returns);
        // Ctrl+N is sent to the focused widget, so the focus must have reached the returns tab
        // before it is pressed.
        QTRY_VERIFY(section->tabPage(InventorySection::Tab::returns)->isAncestorOf(QApplication::focusWidget()));
        keys(Qt::Key_N, Qt::ControlModifier);
        ReturnDialog *returning = nullptr;
        QTRY_VERIFY((returning = openTop<ReturnDialog>()));
        QTRY_VERIFY(child<QLineEdit>(returning, "returnSearch")->hasFocus());
        // Searches may have been made already, so their number is taken first and the wait below
        // looks for one more.
        const qsizetype searches = calls(desk.backend, kInventory, "stock_list").size();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dolo"));
        keys(Qt::Key_Return);
        // isSearching() alone could be false because the search has not begun; the higher count
        // shows that it was sent, and the flag that it has ended.
        QTRY_VERIFY(!returning->isSearching() && calls(desk.backend, kInventory, "stock_list").size() > searches);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("returnResults"));
        keys(Qt::Key_Tab); // on to the quantity of the first result, chosen, its own selected
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("returnQty"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
        keys(Qt::Key_Return);
        QVERIFY(waitForCalls(desk.backend, kReturns, "create", 1));
        const QJsonObject sentReturn = calls(desk.backend, kReturns, "create").first().json();
        // Both values come from the keys alone: 33 from the first result and 20 from the typed
        // quantity.
        QCOMPARE(sentReturn.value("stock_id").toInt(), 33);
        QCOMPARE(sentReturn.value("qty").toInt(), 20);
        QTRY_VERIFY(!openTop<ReturnDialog>());
        toastRead(QStringLiteral("Returned \u2014 debit \u20B9672"));
        listShowsTheLedger(QStringLiteral("after the return"));
        // 59,700.92 − 672 = 59,028.92. A return lowers the due but is no bill, so the count stays
        // 9.
        QCOMPARE(shown(), QStringLiteral("₹59,029 9 bill(s) • Paid ₹0"));

        // The payment: the rest above ₹50,000, from the card by P.
        auto *list = child<QListWidget>(panel(), "distributorList");
        list->setFocus();
        list->setCurrentRow(int(names(panel()->shown()).indexOf(QStringLiteral("Bharat Drug House"))));
        keys(Qt::Key_P);
        PayDialog *pay = nullptr;
        QTRY_VERIFY((pay = openTop<PayDialog>()));
        QTRY_VERIFY(child<QLineEdit>(pay, "payAmount")->hasFocus());
        // A grouping comma is accepted: this is read as 9028.92.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9,028.92"));
        // Return in the note records the payment, so the date and method stay as the dialog
        // proposed them.
        QTest::keyClick(child<QLineEdit>(pay, "payNote"), Qt::Key_Return);
        QVERIFY(waitForCalls(desk.backend, kDistributors, "pay", 1));
        QCOMPARE(calls(desk.backend, kDistributors, "pay").first().json().value("amount").toDouble(), 9028.92);
        QTRY_VERIFY(!openTop<PayDialog>());
        toastRead(QStringLiteral("Payment recorded"));
        // Leaves the tab first. The panel is still in view after the payment, so without this
        // Alt+4 would not be a return to it.
        keys(Qt::Key_1, Qt::AltModifier);
        QTRY_COMPARE(section->currentTab(), InventorySection::Tab::receive);
        listShowsTheLedger(QStringLiteral("after the payment"));
        // 59,028.92 − 9,028.92 leaves exactly 50,000, and the paid amount is rounded to 9,029.
        QCOMPARE(shown(), QStringLiteral("₹50,000 9 bill(s) • Paid ₹9,029"));
        QCOMPARE(child<QLabel>(panel(), "totalPayable")->text(), QStringLiteral("Total payable ₹50,000"));
    }

    void list_totalsOnlyWhatIsOwedAndSortsByDue()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        // The dues are -200, 500 and 0. The advance is not taken off, so the total is 500 and not
        // 300.
        QCOMPARE(child<QLabel>(p.panel, "totalPayable")->text(), QStringLiteral("Total payable \u20B9500"));
        // Highest due first, so the advance comes after the settled account.
        QCOMPARE(names(p.panel->shown()), QStringList({ "Bharat Drug House", "City Pharma", "Alpha Agencies" }));
        QListWidget *list = p.list();
        QCOMPARE(list->item(0)->data(CardItemDelegate::LinesRole).toStringList().constLast(),
            QStringLiteral("3 bill(s) \u2022 Paid \u20B912,500"));
        QCOMPARE(list->item(2)->data(CardItemDelegate::SideValueRole).toString(), QStringLiteral("-\u20B9200"));
        // An advance shows green, a due red.
        QCOMPARE(list->item(2)->data(CardItemDelegate::SideValueToneRole).toString(), QStringLiteral("successText"));
        QCOMPARE(list->item(0)->data(CardItemDelegate::SideValueToneRole).toString(), QStringLiteral("error"));
        QCOMPARE(calls(desk.backend, kDistributors, "list").first().body, QByteArray(R"({"action":"list"})"));
    }

    void search_isLocalTrimmedAndCaseBlindOnTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Alpha is found by its phone number, 9876543210, as its name has no digits.
        QTest::newRow("phone digits") << "98" << QStringList { "Alpha Agencies" };
        QTest::newRow("name, spaces and capitals") << "  ALPHA " << QStringList { "Alpha Agencies" };
        QTest::newRow("part of a name") << "pharma" << QStringList { "City Pharma" };
        QTest::newRow("nobody") << "zzz" << QStringList {};
    }
    void search_isLocalTrimmedAndCaseBlindOnTheName()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        QTest::keyClicks(child<QLineEdit>(p.panel, "distributorSearch"), typed);
        QCOMPARE(names(p.panel->shown()), found);
        QCOMPARE(child<QLabel>(p.panel, "noDistributors")->isVisible(), found.isEmpty());
        // The total counts every distributor loaded, whatever the search.
        QCOMPARE(child<QLabel>(p.panel, "totalPayable")->text(), QStringLiteral("Total payable \u20B9500"));
        // Typing makes no request; the one counted is the first load.
        QCOMPARE(p.listLoads(), 1);
    }

    void overtakenList_isDropped()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        // Queued answers are used in order, so the first reload gets the one held back for 600 ms
        // and the second gets the quick one.
        desk.backend.queue("POST", kDistributors, distributors({ distributor(7, "Old Answer", 10) }, 600));
        desk.backend.queue("POST", kDistributors, distributors({ distributor(8, "New Answer", 20) }));
        p.panel->reload();
        // Waits until the slow request is in before the next is sent, or the two could take each
        // other's answer.
        QVERIFY(desk.backend.waitForRequestsTo(kDistributors, 2));
        p.panel->reload();
        QVERIFY(desk.backend.waitForRequestsTo(kDistributors, 3));
        // The quick answer ends the loading even though the older request may still be open.
        QTRY_VERIFY(!p.panel->isLoading());
        QCOMPARE(names(p.panel->shown()), QStringList { "New Answer" });
        QTest::qWait(900); // past the slow answer
        QCOMPARE(names(p.panel->shown()), QStringList { "New Answer" });
        QCOMPARE(child<QLabel>(p.panel, "totalPayable")->text(), QStringLiteral("Total payable \u20B920"));
    }

    void failedLoad_showsTheMessageKeepsTheTotalAndRetries()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        // Queued once, so only this reload fails; the retry gets the standing answer with three
        // distributors again.
        desk.backend.queue("POST", kDistributors, Reply::json(QByteArray(R"({"success":false})")));
        child<QToolButton>(p.panel, "refreshButton")->click();
        QTRY_VERIFY(child<QLabel>(p.panel, "distributorsError")->isVisible());
        QCOMPARE(child<QLabel>(p.panel, "distributorsError")->text(), QStringLiteral("Request failed"));
        // The last good total stays on show while the list gives way to the error.
        QCOMPARE(child<QLabel>(p.panel, "totalPayable")->text(), QStringLiteral("Total payable \u20B9500"));
        child<QPushButton>(p.panel, "retryButton")->click();
        QTRY_VERIFY(p.list()->isVisible());
        QCOMPARE(p.panel->shown().size(), 3);
    }

    void delete_refusedLocallyWithBillsOrADue_data()
    {
        QTest::addColumn<int>("bills");
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("toast");
        // The toast shows paise when there are any: 4500.5 becomes 4,500.50, while a due of 0 is
        // written without them.
        QTest::newRow("due of 4500.5") << 0 << 4500.5
                                       << QStringLiteral(
                                              "Cannot delete \"Zed\" \u2014 0 bill(s), \u20B94,500.50 due. Clear "
                                              "dues first.");
        QTest::newRow("bills, nothing due")
            << 2 << 0.0 << QStringLiteral("Cannot delete \"Zed\" \u2014 2 bill(s), \u20B90 due. Clear dues first.");
        // A due of 0.4 would round to nothing, yet it still blocks the delete, and the toast names
        // it as 0.40.
        QTest::newRow("a due under a rupee")
            << 0 << 0.4 << QStringLiteral("Cannot delete \"Zed\" \u2014 0 bill(s), \u20B90.40 due. Clear dues first.");
    }
    void delete_refusedLocallyWithBillsOrADue()
    {
        QFETCH(int, bills);
        QFETCH(double, due);
        QFETCH(QString, toast);
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors({ distributor(5, "Zed", due, bills) }));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Zed"), Qt::Key_Delete);
        QTRY_VERIFY(toastTexts().contains(toast));
        // Refused before any question is asked, so no dialog may be open.
        QVERIFY(!QApplication::activeModalWidget());
        QTest::qWait(100);
        QVERIFY(calls(desk.backend, kDistributors, "delete").isEmpty());
    }

    void delete_asksThenSendsOnlyOnDelete_data()
    {
        QTest::addColumn<QString>("answerWith");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reloads");
        // An empty reply marks the row in which nothing may be sent.
        QTest::newRow("Cancel") << "cancelButton" << QByteArray() << QString() << false;
        QTest::newRow("deleted") << "confirmButton" << QByteArray(R"({"success":true})")
                                 << QStringLiteral("Distributor deleted") << true;
        QTest::newRow("refused by the backend")
            << "confirmButton" << QByteArray(R"({"success":false,"message":"Distributor has payments"})")
            << QStringLiteral("Distributor has payments") << false;
    }
    void delete_asksThenSendsOnlyOnDelete()
    {
        QFETCH(QString, answerWith);
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        QFETCH(bool, reloads);
        Desk desk;
        // A due below zero and no bills pass the local check, so the panel goes on to ask.
        desk.backend.on("POST", kDistributors, distributors({ distributor(5, "Zed", -50) }));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Zed"), Qt::Key_Delete);
        QDialog *ask = nullptr;
        QTRY_VERIFY((ask = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QCOMPARE(ask->objectName(), QStringLiteral("confirmQuestion"));
        QCOMPARE(static_cast<QMessageBox *>(ask)->informativeText(),
            QStringLiteral("Delete \"Zed\"? Only allowed with no payments."));
        // Queued only after the first list has loaded, or that load would take the answer meant
        // for the delete.
        if (!reply.isEmpty())
            desk.backend.queue("POST", kDistributors, Reply::json(reply));
        child<QPushButton>(ask, answerWith.toLatin1().constData())->click();
        if (reply.isEmpty()) {
            QTest::qWait(150);
            QVERIFY(calls(desk.backend, kDistributors, "delete").isEmpty());
            return;
        }
        QVERIFY(waitForCalls(desk.backend, kDistributors, "delete", 1));
        QCOMPARE(bodies(desk.backend, kDistributors, "delete").first(),
            QByteArray(R"({"action":"delete","distributor_id":5})"));
        QTRY_VERIFY(toastTexts().contains(toast));
        if (reloads)
            QTRY_COMPARE(p.listLoads(), 2);
        // Where a reload is expected this wait would reveal a second one; where none is expected,
        // it would reveal the first.
        QTest::qWait(150);
        QCOMPARE(p.listLoads(), reloads ? 2 : 1);
    }

    void payment_validatesTheAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0"
                              << "Enter a valid amount";
        // A number below zero gets its own text, apart from the one for zero or nothing typed.
        QTest::newRow("negative") << "-5"
                                  << "Enter an amount of 0 or more";
        // The field takes the application's money rule: letters never get in.
        QTest::newRow("letters") << "abc"
                                 << "Enter a valid amount";
        QTest::newRow("empty") << ""
                               << "Enter a valid amount";
        QTest::newRow("a comma that groups nothing") << "1,00"
                                                     << "Enter the amount as a number, such as 500 or 1,000";
        // Its commas group correctly, so only the size is left to refuse it.
        QTest::newRow("past the bound") << "2,000,000,000"
                                        << "Amount is too large";
    }
    void payment_validatesTheAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Bharat Drug House"), Qt::Key_P);
        PayDialog *pay = nullptr;
        QTRY_VERIFY((pay = openTop<PayDialog>()));
        QCOMPARE(pay->windowTitle(), QStringLiteral("Pay \u2014 Bharat Drug House"));
        QCOMPARE(child<QLabel>(pay, "payDue")->text(), QStringLiteral("Due: \u20B9500"));
        auto *amount = child<QLineEdit>(pay, "payAmount");
        QTRY_COMPARE(QApplication::focusWidget(), amount);
        QTest::keyClicks(amount, typed);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(child<QLabel>(pay, "payAmountError")->text(), message);
        QVERIFY(!child<QLabel>(pay, "payAmountError")->isHidden());
        QTest::qWait(100);
        QVERIFY(calls(desk.backend, kDistributors, "pay").isEmpty());
        QVERIFY(pay->isVisible());
    }

    void payment_isSentWithItsExactBody_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("note");
        // The test never picks a date, yet the body holds a fixed one, so the day the dialog
        // proposes must not follow the real clock.
        QTest::addColumn<QByteArray>("body");
        // " 1,000 " is sent as 1000.0. A note of two spaces is empty once trimmed, and its key is
        // left out.
        QTest::newRow("1,000, cash, no note")
            << " 1,000 " << 0 << "  "
            << QByteArray(
                   R"({"action":"pay","distributor_id":2,"amount":1000.0,"pay_date":"2026-12-16","method":"cash"})");
        QTest::newRow("250.5 by cheque with a note")
            << "250.5 " << 3 << " Chq 441 "
            << QByteArray(R"({"action":"pay","distributor_id":2,"amount":250.5,"pay_date":"2026-12-16",)"
                          R"("method":"cheque","note":"Chq 441"})");
    }
    void payment_isSentWithItsExactBody()
    {
        QFETCH(QString, typed);
        QFETCH(int, method);
        QFETCH(QString, note);
        QFETCH(QByteArray, body);
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Bharat Drug House"), Qt::Key_P);
        PayDialog *pay = nullptr;
        QTRY_VERIFY((pay = openTop<PayDialog>()));
        auto *combo = child<QComboBox>(pay, "payMethod");
        // The list shows the method in capitals while the body carries it in lower case. Index 3
        // in the data depends on this order.
        QCOMPARE(combo->itemText(3), QStringLiteral("CHEQUE"));
        QTest::keyClicks(child<QLineEdit>(pay, "payAmount"), typed);
        combo->setCurrentIndex(method);
        QTest::keyClicks(child<QLineEdit>(pay, "payNote"), note);
        // Without this the payment would be answered by the standing list answer.
        desk.backend.queue("POST", kDistributors, Reply::json(QByteArray(R"({"success":true})")));
        QTest::keyClick(child<QLineEdit>(pay, "payNote"), Qt::Key_Return);
        QVERIFY(waitForCalls(desk.backend, kDistributors, "pay", 1));
        QCOMPARE(bodies(desk.backend, kDistributors, "pay").first(), body);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Payment recorded")));
        QTRY_VERIFY(!openTop<PayDialog>());
        QTRY_COMPARE(p.listLoads(), 2);
    }

    void payment_inFlight_cannotBeDismissedNorSentTwice()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Bharat Drug House"), Qt::Key_P);
        PayDialog *pay = nullptr;
        QTRY_VERIFY((pay = openTop<PayDialog>()));
        QTest::keyClicks(child<QLineEdit>(pay, "payAmount"), QStringLiteral("400"));
        // Keeps the payment open for half a second, long enough for the second Return and the
        // attempts to leave.
        desk.backend.queue(
            "POST", kDistributors, delayed(QByteArray(R"({"success":false,"message":"Ledger locked"})"), 500));
        child<BusyButton>(pay, "recordPaymentButton")->click();
        QVERIFY(pay->isSaving());
        QTest::keyClick(child<QLineEdit>(pay, "payAmount"), Qt::Key_Return);
        QVERIFY(WriteAnswers::triesToLeaveFail(pay));
        QVERIFY(!child<QPushButton>(pay, "cancelButton")->isEnabled());
        QVERIFY(pay->isVisible());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Ledger locked")));
        // Refused: the dialog stays with what was typed, and nothing went twice.
        QVERIFY(pay->isVisible());
        QVERIFY(!pay->isSaving());
        QCOMPARE(child<QLineEdit>(pay, "payAmount")->text(), QStringLiteral("400"));
        QCOMPARE(calls(desk.backend, kDistributors, "pay").size(), 1);
        // A clear refusal means nothing was recorded, so the list is not read again.
        QCOMPARE(p.listLoads(), 1);
    }

    void payment_withoutAnAnswer_staysSaysSoAndReloads()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Bharat Drug House"), Qt::Key_P);
        PayDialog *pay = nullptr;
        QTRY_VERIFY((pay = openTop<PayDialog>()));
        QTest::keyClicks(child<QLineEdit>(pay, "payAmount"), QStringLiteral("400"));
        // No answer comes back, so it is unknown whether the payment was recorded. Unlike a
        // refusal, this makes the panel read the list again.
        desk.backend.queue("POST", kDistributors, dropped());
        QTest::keyClick(child<QLineEdit>(pay, "payAmount"), Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("No clear answer from the server: the payment may have been "
                                                         "recorded. Check the ledger before paying again.")));
        QTRY_COMPARE(p.listLoads(), 2);
        QVERIFY(pay->isVisible());
        QCOMPARE(child<QLineEdit>(pay, "payAmount")->text(), QStringLiteral("400"));
        // Time for an automatic second try to show itself; sending the payment again could record
        // it twice.
        QTest::qWait(200);
        QCOMPARE(calls(desk.backend, kDistributors, "pay").size(), 1);
    }

    void keys_openEachViewAndTheLedgerAloneReloadsOnClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("reloads");
        // Each dialog is closed with Escape and nothing saved; of the four, the ledger is the one
        // after which the list is read again.
        QTest::newRow("Enter: purchase bills") << int(Qt::Key_Return) << "distributorPurchasesDialog" << false;
        QTest::newRow("L: ledger") << int(Qt::Key_L) << "distributorLedgerDialog" << true;
        QTest::newRow("E: edit") << int(Qt::Key_E) << "distributorFormDialog" << false;
        QTest::newRow("P: payment") << int(Qt::Key_P) << "payDialog" << false;
    }
    void keys_openEachViewAndTheLedgerAloneReloadsOnClose()
    {
        QFETCH(int, key);
        QFETCH(QString, dialog);
        QFETCH(bool, reloads);
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("City Pharma"), key);
        QDialog *open = nullptr;
        QTRY_VERIFY((open = openTop<QDialog>()) && open->objectName() == dialog);
        // The form opens for the selected card and not for the first one in the list.
        if (dialog == QLatin1String("distributorFormDialog"))
            QCOMPARE(child<QLineEdit>(open, "nameField")->text(), QStringLiteral("City Pharma"));
        QTest::qWait(100);
        QTest::keyClick(open, Qt::Key_Escape);
        QTRY_VERIFY(!openTop<QDialog>());
        if (reloads)
            QTRY_COMPARE(p.listLoads(), 2);
        QTest::qWait(150);
        QCOMPARE(p.listLoads(), reloads ? 2 : 1);
    }

    void add_opensAnEmptyFormAndReloadsOnceSaved()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        child<QPushButton>(p.panel, "addDistributorButton")->click();
        DistributorFormDialog *form = nullptr;
        QTRY_VERIFY((form = openTop<DistributorFormDialog>()));
        QCOMPARE(form->windowTitle(), QStringLiteral("Add Distributor"));
        // In the queue before Return is pressed, so the add takes it and the reload that follows
        // gets the standing list.
        desk.backend.queue("POST", kDistributors, Reply::json(QByteArray(R"({"success":true,"distributor_id":9})")));
        QTest::keyClicks(child<QLineEdit>(form, "nameField"), QStringLiteral(" Zenith Surgicals "));
        // Return in the name field saves at once, without the button.
        QTest::keyClick(child<QLineEdit>(form, "nameField"), Qt::Key_Return);
        QVERIFY(waitForCalls(desk.backend, kDistributors, "add", 1));
        QCOMPARE(bodies(desk.backend, kDistributors, "add").first(),
            QByteArray(R"({"action":"add","name":"Zenith Surgicals","phone":"","address":""})"));
        QTRY_COMPARE(p.listLoads(), 2);
    }

    void menuKey_offersTheFiveEntriesInOrder()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("City Pharma"), Qt::Key_Menu);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QStringList entries;
        for (QAction *a : menu->actions())
            entries << a->text();
        QCOMPARE(entries, QStringList({ "Purchase Bills", "Ledger", "Record Payment", "Edit", "Delete" }));
        // Index 1 is the ledger. Triggering an action from code does not close its menu, so that
        // is done by hand.
        menu->actions().at(1)->trigger();
        menu->close();
        QDialog *ledger = nullptr;
        QTRY_VERIFY((ledger = openTop<DistributorLedgerDialog>()));
        QCOMPARE(ledger->windowTitle(), QStringLiteral("Ledger \u2014 City Pharma"));
        QVERIFY(waitForCalls(desk.backend, kDistributors, "ledger", 1));
        QCOMPARE(bodies(desk.backend, kDistributors, "ledger").first(),
            QByteArray(R"({"action":"ledger","distributor_id":3})"));
    }
};

QTEST_MAIN(TestDistributorsPanel)
#include "test_distributors_panel.moc"
