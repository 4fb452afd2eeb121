#include "supplier_fixture.h"
#include "write_answers.h"

#include "distributors/distributor_form_dialog.h"
#include "distributors/distributor_ledger_dialog.h"
#include "distributors/distributor_purchases_dialog.h"
#include "distributors/distributors_panel.h"
#include "distributors/pay_dialog.h"
#include "stock/busy_button.h"

#include "card_item_delegate.h"
#include "formats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace SupplierFixture;

namespace
{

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
        const int row = int(names(panel->shown()).indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        l->setFocus();
        l->setCurrentRow(row);
        QTest::keyClick(l, Qt::Key(key));
    }
    int listLoads() const { return int(calls(desk.backend, kDistributors, QStringLiteral("list")).size()); }
};

const QList<QJsonObject> kThree = { distributor(1, "Alpha Agencies", -200, 0, { { "phone", "9876543210" } }),
    distributor(2, "Bharat Drug House", 500, 3, { { "paid", 12500 } }), distributor(3, "City Pharma", 0) };

} // namespace

class TestDistributorsPanel : public QObject
{
    Q_OBJECT

private slots:
    // A purchase, a return or a payment made on another tab of the section
    // changes what a distributor is owed: when the list comes back it shows
    // the due the ledger now has, not the one it read first.
    void dues_areReadAgain_whenTheListComesBackFromAnotherTab_data()
    {
        QTest::addColumn<double>("dueAfter");
        QTest::addColumn<int>("billsAfter");
        QTest::newRow("a purchase: more owed, one bill more") << 59701.0 << 9;
        QTest::newRow("a return: less owed") << 54000.0 << 8;
        QTest::newRow("a payment: paid off") << 0.0 << 8;
    }
    void dues_areReadAgain_whenTheListComesBackFromAnotherTab()
    {
        QFETCH(double, dueAfter);
        QFETCH(int, billsAfter);
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors({ distributor(2, "Bharat Drug House", 56939, 8) }));
        // The section's tabs: the list and another tab's page.
        QStackedWidget tabs(desk.window.get());
        auto *panel = new DistributorsPanel(&tabs);
        auto *otherTab = new QWidget(&tabs);
        tabs.addWidget(panel);
        tabs.addWidget(otherTab);
        tabs.resize(900, 600);
        tabs.show();
        QTRY_VERIFY(!panel->isLoading());
        const auto due = [panel] {
            auto *list = child<QListWidget>(panel, "distributorList");
            return list->count() == 1 ? list->item(0)->data(CardItemDelegate::SideValueRole).toString() : QString();
        };
        QCOMPARE(due(), QStringLiteral("₹56,939"));
        const qsizetype loads = calls(desk.backend, kDistributors, "list").size();

        tabs.setCurrentWidget(otherTab);
        desk.backend.on(
            "POST", kDistributors, distributors({ distributor(2, "Bharat Drug House", dueAfter, billsAfter) }));
        tabs.setCurrentWidget(panel);
        QTRY_COMPARE(calls(desk.backend, kDistributors, "list").size(), loads + 1);
        QTRY_COMPARE(due(), fmtMoney(dueAfter));
        QTRY_COMPARE(
            child<QLabel>(panel, "totalPayable")->text(), QStringLiteral("Total payable ") + fmtMoney(dueAfter));
        QCOMPARE(child<QListWidget>(panel, "distributorList")
                     ->item(0)
                     ->data(CardItemDelegate::LinesRole)
                     .toStringList()
                     .constLast(),
            QStringLiteral("%1 bill(s) \u2022 Paid \u20B90").arg(billsAfter));
    }

    void list_totalsOnlyWhatIsOwedAndSortsByDue()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        QCOMPARE(child<QLabel>(p.panel, "totalPayable")->text(), QStringLiteral("Total payable \u20B9500"));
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
        QCOMPARE(p.listLoads(), 1);
    }

    void overtakenList_isDropped()
    {
        Desk desk;
        desk.backend.on("POST", kDistributors, distributors(kThree));
        PanelOnDesk p(desk);
        desk.backend.queue("POST", kDistributors, distributors({ distributor(7, "Old Answer", 10) }, 600));
        desk.backend.queue("POST", kDistributors, distributors({ distributor(8, "New Answer", 20) }));
        p.panel->reload();
        QVERIFY(desk.backend.waitForRequestsTo(kDistributors, 2));
        p.panel->reload();
        QVERIFY(desk.backend.waitForRequestsTo(kDistributors, 3));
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
        desk.backend.queue("POST", kDistributors, Reply::json(QByteArray(R"({"success":false})")));
        child<QToolButton>(p.panel, "refreshButton")->click();
        QTRY_VERIFY(child<QLabel>(p.panel, "distributorsError")->isVisible());
        QCOMPARE(child<QLabel>(p.panel, "distributorsError")->text(), QStringLiteral("Request failed"));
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
        QTest::newRow("due of 4500.5") << 0 << 4500.5
                                       << QStringLiteral(
                                              "Cannot delete \"Zed\" \u2014 0 bill(s), \u20B94,500.50 due. Clear "
                                              "dues first.");
        QTest::newRow("bills, nothing due")
            << 2 << 0.0 << QStringLiteral("Cannot delete \"Zed\" \u2014 2 bill(s), \u20B90 due. Clear dues first.");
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
        desk.backend.on("POST", kDistributors, distributors({ distributor(5, "Zed", -50) }));
        PanelOnDesk p(desk);
        p.press(QStringLiteral("Zed"), Qt::Key_Delete);
        QDialog *ask = nullptr;
        QTRY_VERIFY((ask = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QCOMPARE(ask->objectName(), QStringLiteral("confirmQuestion"));
        QCOMPARE(static_cast<QMessageBox *>(ask)->informativeText(),
            QStringLiteral("Delete \"Zed\"? Only allowed with no payments."));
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
        QTest::qWait(150);
        QCOMPARE(p.listLoads(), reloads ? 2 : 1);
    }

    void payment_validatesTheAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0"
                              << "Enter a valid amount";
        QTest::newRow("negative") << "-5"
                                  << "Enter an amount of 0 or more";
        // The field takes the application's money rule: letters never get in.
        QTest::newRow("letters") << "abc"
                                 << "Enter a valid amount";
        QTest::newRow("empty") << ""
                               << "Enter a valid amount";
        QTest::newRow("a comma that groups nothing") << "1,00"
                                                     << "Enter the amount as a number, such as 500 or 1,000";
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
        QTest::addColumn<QByteArray>("body");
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
        QCOMPARE(combo->itemText(3), QStringLiteral("CHEQUE"));
        QTest::keyClicks(child<QLineEdit>(pay, "payAmount"), typed);
        combo->setCurrentIndex(method);
        QTest::keyClicks(child<QLineEdit>(pay, "payNote"), note);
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
        desk.backend.queue("POST", kDistributors, dropped());
        QTest::keyClick(child<QLineEdit>(pay, "payAmount"), Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("No clear answer from the server: the payment may have been "
                                                         "recorded. Check the ledger before paying again.")));
        QTRY_COMPARE(p.listLoads(), 2);
        QVERIFY(pay->isVisible());
        QCOMPARE(child<QLineEdit>(pay, "payAmount")->text(), QStringLiteral("400"));
        QTest::qWait(200);
        QCOMPARE(calls(desk.backend, kDistributors, "pay").size(), 1);
    }

    void keys_openEachViewAndTheLedgerAloneReloadsOnClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("reloads");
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
        desk.backend.queue("POST", kDistributors, Reply::json(QByteArray(R"({"success":true,"distributor_id":9})")));
        QTest::keyClicks(child<QLineEdit>(form, "nameField"), QStringLiteral(" Zenith Surgicals "));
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
