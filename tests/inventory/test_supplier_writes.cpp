/*
 * Drives four writes, adding, editing and paying a distributor and returning stock, from their
 * panels through their dialogs against a fake backend. Panels sets the list replies, builds the
 * one panel the write needs and waits until it has loaded; open() then fills the dialog and send()
 * submits it. The main test follows each kind of answer, counting both the write's requests and
 * the list reads that follow. A second test checks that a changed payment is not held up by an
 * earlier unknown outcome.
 */
#include "supplier_fixture.h"
#include "write_answers.h"

#include "distributors/distributor_form_dialog.h"
#include "distributors/distributors_panel.h"
#include "distributors/pay_dialog.h"
#include "returns/return_dialog.h"
#include "returns/returns_panel.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace SupplierFixture;
using WriteAnswers::Expect;

namespace
{

// The order matters: open() pays the distributor in row 0 and edits the one in row 1.
const QList<QJsonObject> kTwo = {distributor(1, "Alpha Agencies", 0), distributor(2, "Bharat Drug House", 500, 3)};
// The line breaks inside the raw string fall between JSON members, where they count as plain white
// space.
const QByteArray kReturnList = R"({"success":true,"returns":[{"return_id":9,"distributor_name":"Acme Pharma",
  "item_name":"Dolo 650","batch_number":"DL1","qty":12,"rate":4.5,"amount":54,"reason":"expired",
  "return_date":"2026-12-01"}]})";

/// One write of the distributors and returns views, driven as a clerk does.
struct Write
{
    // Also decides which panel Panels builds and whose list reads loads() counts.
    QString path;
    QString action;
    QByteArray doneJson;
    QString doneToast;
    QString unknownToast;
    /// The field whose text must survive anything but a done write, and that text.
    const char *field;
    // Must equal what open() types for this write, since the field is compared with it after a
    // failure.
    QString typed;
};

// The values are positional, in the order of the struct's fields. For the return, the 90 in the
// answer's amount must match the amount in the toast, while the quantity typed is 2.
const QHash<QString, Write> kWrites = {
    {QStringLiteral("add distributor"),
        {kDistributors, QStringLiteral("add"), R"({"success":true,"distributor_id":9})",
            QStringLiteral("Distributor saved"),
            QStringLiteral("No clear answer from the server: the distributor may have been saved. Check the "
                           "distributors list before saving again."),
            "nameField", QStringLiteral("Sun Pharma")}},
    {QStringLiteral("edit distributor"),
        {kDistributors, QStringLiteral("update"), R"({"success":true})", QStringLiteral("Distributor saved"),
            QStringLiteral("No clear answer from the server: the distributor may have been saved. Check the "
                           "distributors list before saving again."),
            "phoneField", QStringLiteral("9988776655")}},
    {QStringLiteral("pay"),
        {kDistributors, QStringLiteral("pay"), R"({"success":true})", QStringLiteral("Payment recorded"),
            QStringLiteral("No clear answer from the server: the payment may have been recorded. Check the ledger "
                           "before paying again."),
            "payAmount", QStringLiteral("400")}},
    {QStringLiteral("return"),
        {kReturns, QStringLiteral("create"), R"({"success":true,"return_id":10,"amount":90})",
            QStringLiteral("Returned \u2014 debit \u20B990"),
            QStringLiteral("No clear answer from the server: the return may have been recorded. Check the returns "
                           "list before returning again."),
            "returnQty", QStringLiteral("2")}},
};

// Looks again on each call and gives null when no question is open, so it can be polled both for
// appearing and for closing.
QMessageBox *openQuestion()
{
    return openTop<QMessageBox>();
}

} // namespace

// Both tests build their own Desk and Panels, so request counts and queued replies are not carried
// from one row to the next.
class TestSupplierWrites : public QObject
{
    Q_OBJECT

private:
    /// The panel of the write in the bench's window, loaded; one at a time,
    /// since both take Ctrl+N.
    struct Panels
    {
        // Only a reference, so the Desk has to be declared before the Panels and outlive it.
        Desk &desk;
        // Exactly one of these two pointers is set, chosen by the write's path; helpers that use
        // the other one would meet null.
        DistributorsPanel *distributors = nullptr;
        ReturnsPanel *returns = nullptr;

        Panels(Desk &d, const Write &w)
            : desk(d)
        {
            // The replies must stand before the panel is built, since nothing here tells it to
            // load; the constructor only waits for the loading to end.
            d.backend.on("POST", kDistributors, SupplierFixture::distributors(kTwo));
            d.backend.on("POST", kReturns, Reply::json(kReturnList));
            d.backend.on("GET", kInventory, items({batch(33, "Dolo 650", 25)}));
            QWidget *panel = nullptr;
            if (w.path == kReturns)
                panel = returns = new ReturnsPanel(d.window.get());
            else
                panel = distributors = new DistributorsPanel(d.window.get());
            panel->resize(900, 600);
            panel->show();
            if (!QTest::qWaitFor(
                    [this] {
                        // A panel that was not built counts as loaded, because its half of the
                        // condition is false on a null pointer.
                        return !(distributors && distributors->isLoading()) && !(returns && returns->isLoading());
                    },
                    TestWait::acrossProcessMs))
                qFatal("list not loaded");
        }
        // Grows with each read of the list, so the test compares it with an earlier value instead
        // of a fixed number.
        int loads(const Write &w) const
        {
            return int(calls(desk.backend, w.path, QStringLiteral("list")).size());
        }
        // The key acts on the current row, so the row is set first. Valid only when the
        // distributors panel was built.
        void pressOnDistributor(int row, int key)
        {
            auto *list = child<QListWidget>(distributors, "distributorList");
            list->setFocus();
            list->setCurrentRow(row);
            QTest::keyClick(list, Qt::Key(key));
        }
    };

    /// Opens the write's dialog and types what the clerk types; none when it did not open.
    QDialog *open(Panels &p, const QString &write)
    {
        // The results of the waits in this function are dropped on purpose: d stays null when no
        // dialog came, and the caller checks for that.
        if (write == QLatin1String("add distributor")) {
            child<QPushButton>(p.distributors, "addDistributorButton")->click();
            QDialog *d = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (d = openTop<DistributorFormDialog>()) != nullptr; }, TestWait::acrossProcessMs);
            if (d)
                QTest::keyClicks(child<QLineEdit>(d, "nameField"), QStringLiteral("Sun Pharma"));
            return d;
        }
        if (write == QLatin1String("edit distributor")) {
            p.pressOnDistributor(1, Qt::Key_E);
            QDialog *d = nullptr;
            (void)QTest::qWaitFor(
                [&] { return (d = openTop<DistributorFormDialog>()) != nullptr; }, TestWait::acrossProcessMs);
            if (d)
                QTest::keyClicks(child<QLineEdit>(d, "phoneField"), QStringLiteral("9988776655"));
            return d;
        }
        if (write == QLatin1String("pay")) {
            p.pressOnDistributor(0, Qt::Key_P);
            QDialog *d = nullptr;
            (void)QTest::qWaitFor([&] { return (d = openTop<PayDialog>()) != nullptr; }, TestWait::acrossProcessMs);
            if (d)
                QTest::keyClicks(child<QLineEdit>(d, "payAmount"), QStringLiteral("400"));
            return d;
        }
        // Reached for "return", and for any name not matched above; it needs the returns panel.
        auto *list = child<QListWidget>(p.returns, "returnList");
        // After a closed return the list reads itself again; the keys reach it once it shows.
        (void)QTest::qWaitFor([list] { return list->isVisible(); }, TestWait::acrossProcessMs);
        // Activation is only a request to the window system, hence the wait that follows.
        p.returns->activateWindow();
        // Its shortcut answers only in the active window, which a closed dialog hands back later.
        (void)QTest::qWaitFor([&p] { return p.returns->window()->isActiveWindow(); }, TestWait::acrossProcessMs);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_N, Qt::ControlModifier);
        ReturnDialog *d = nullptr;
        (void)QTest::qWaitFor([&] { return (d = openTop<ReturnDialog>()) != nullptr; }, TestWait::acrossProcessMs);
        if (!d)
            return nullptr;
        auto *search = child<QLineEdit>(d, "returnSearch");
        search->setText(QStringLiteral("dolo"));
        QTest::keyClick(search, Qt::Key_Return);
        (void)QTest::qWaitFor([&] { return d->results().size() == 1 && !d->isSearching(); }, TestWait::acrossProcessMs);
        auto *results = child<QListWidget>(d, "returnResults");
        results->setFocus();
        results->setCurrentRow(0);
        // The batch is picked from the results before the quantity is typed.
        QTest::keyClick(results, Qt::Key_Return);
        auto *qty = child<QLineEdit>(d, "returnQty");
        // Selecting first makes the 2 replace what the field holds; after a 1, for instance, it
        // would otherwise read 12 and not match Write::typed.
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("2"));
        return d;
    }

    /// Enter in the field the clerk typed in sends, as the Save button does.
    static void send(QDialog *d, const Write &w)
    {
        // Adding and editing are sent with the button, paying and returning with Enter in the
        // write's own field.
        if (w.action == QLatin1String("update") || w.action == QLatin1String("add"))
            child<QPushButton>(d, "saveButton")->click();
        else
            QTest::keyClick(child<QLineEdit>(d, w.field), Qt::Key_Return);
    }

private slots:
    void write_isSentOnceAndItsOutcomeShown_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("expect");
        for (const QString &write : {QStringLiteral("add distributor"), QStringLiteral("edit distributor"),
                 QStringLiteral("pay"), QStringLiteral("return")}) {
            for (const WriteAnswers::Way &way : WriteAnswers::allWays(kWrites.value(write).doneJson))
                QTest::newRow(qPrintable(write + QStringLiteral(": ") + QString::fromUtf8(way.name)))
                    << write << way.reply << int(way.expect);
        }
    }
    // Sends the same request up to four times in one row. What the later sends may do depends on
    // the first answer: a refusal frees them, an unknown outcome puts a question before each.
    void write_isSentOnceAndItsOutcomeShown()
    {
        QFETCH(QString, write);
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        const Write w = kWrites.value(write);
        Desk desk;
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        Panels p(desk, w);
        QPointer<QDialog> d = open(p, write);
        QVERIFY(d);
        // Taken after the dialog opened, so the first load of the panel is not mistaken for a
        // reload caused by the write.
        const int loadsBefore = p.loads(w);
        // Slow enough for the clerk to try to leave while it saves.
        reply.delayMs = std::max(reply.delayMs, 300);
        desk.backend.queue("POST", w.path, reply);
        send(d, w);
        // The request must have arrived before the attempts to leave, or they would test a dialog
        // that is not yet saving.
        QVERIFY(waitForCalls(desk.backend, w.path, w.action, 1));
        // Whatever the clerk tries while it saves, the dialog stays.
        QVERIFY(WriteAnswers::triesToLeaveFail(d));
        // A second send during the save must not reach the backend; the count after the switch
        // checks it.
        send(d, w);

        switch (Expect(expect)) {
        case Expect::done:
            // d turns null only when the dialog is deleted, which is stricter than being closed.
            QTRY_VERIFY_WITH_TIMEOUT(!d, TestWait::acrossProcessMs);
            QTRY_VERIFY(toastTexts().contains(w.doneToast));
            QTRY_COMPARE(p.loads(w), loadsBefore + 1);
            break;
        case Expect::refused:
            QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(WriteAnswers::kRefusal), TestWait::acrossProcessMs);
            // A refusal changes nothing, so the list must not be read again; the pause gives a
            // mistaken read time to show up.
            QTest::qWait(100);
            QCOMPARE(p.loads(w), loadsBefore);
            break;
        case Expect::unknown:
            QTRY_VERIFY2_WITH_TIMEOUT(
                toastTexts().contains(w.unknownToast), qPrintable(toastTexts().join(u'|')), TestWait::acrossProcessMs);
            // The list that would show it is read again.
            QTRY_COMPARE(p.loads(w), loadsBefore + 1);
            break;
        }
        QCOMPARE(calls(desk.backend, w.path, w.action).size(), 1);
        if (Expect(expect) == Expect::done)
            return;
        // A refusal or an unknown outcome must leave the dialog open with the typed text still in
        // it.
        QVERIFY(d && d->isVisible());
        QCOMPARE(child<QLineEdit>(d, w.field)->text(), w.typed);

        // The same request once more: a refusal goes at once, an unknown outcome asks first.
        desk.backend.queue("POST", w.path, Reply::json(w.doneJson));
        // After an unknown outcome the done answer queued above is not used yet: it waits through
        // both declined questions for the send that is confirmed.
        send(d, w);
        if (Expect(expect) == Expect::refused) {
            QTRY_VERIFY(!d);
            // Two requests: the refused one and the retry, which went out without a question.
            QCOMPARE(calls(desk.backend, w.path, w.action).size(), 2);
            return;
        }
        QTRY_VERIFY(openQuestion());
        // Enter must decline, so a clerk who presses it twice out of habit does not send the write
        // twice.
        QTest::keyClick(openQuestion(), Qt::Key_Return);
        QTRY_VERIFY(!openQuestion());
        // Leaves time for a request sent by mistake to arrive before it is counted.
        QTest::qWait(150);
        QCOMPARE(calls(desk.backend, w.path, w.action).size(), 1);
        QVERIFY(d && d->isVisible());

        // Closed and opened again with the same values, it still asks first.
        d->reject();
        // Accepts a dialog that is only hidden as well as one already deleted.
        QTRY_VERIFY(!d || !d->isVisible());
        // A modal window still open would block input to the panel that open() is about to use.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The same values are typed into a new dialog, so the question can appear only if the
        // unknown outcome is remembered outside the old one.
        d = open(p, write);
        QVERIFY(d);
        send(d, w);
        QTRY_VERIFY(openQuestion());
        QTest::keyClick(openQuestion(), Qt::Key_Escape);
        QTRY_VERIFY(!openQuestion());
        QTest::qWait(150);
        QCOMPARE(calls(desk.backend, w.path, w.action).size(), 1);
        QVERIFY(d && d->isVisible());
        // Declining must not clear that memory: the same send asks once more.
        send(d, w);
        QTRY_VERIFY(openQuestion());
        // Confirming is the one way past the question, and brings the count from 1 to 2.
        child<QPushButton>(openQuestion(), "confirmButton")->click();
        QTRY_VERIFY(!d);
        QCOMPARE(calls(desk.backend, w.path, w.action).size(), 2);
    }

    // The question belongs to the same request, not to the dialog: a different amount after an
    // unknown outcome goes straight out.
    void changedForm_afterUnknown_sendsWithoutAsking()
    {
        Desk desk;
        Panels p(desk, kWrites.value(QStringLiteral("pay")));
        QPointer<QDialog> d = open(p, QStringLiteral("pay"));
        QVERIFY(d);
        desk.backend.queue("POST", kDistributors, dropped());
        QTest::keyClick(child<QLineEdit>(d, "payAmount"), Qt::Key_Return);
        QTRY_VERIFY(calls(desk.backend, kDistributors, "pay").size() == 1);
        // The form has to be done with the first save before more is typed. The cast holds because
        // open() looks for a PayDialog when given "pay".
        QTRY_VERIFY(!static_cast<PayDialog *>(d.data())->isSaving());
        // Adds a digit to the 400 already there, making 4000, the amount checked in the last
        // request.
        QTest::keyClicks(child<QLineEdit>(d, "payAmount"), QStringLiteral("0"));
        desk.backend.queue("POST", kDistributors, ok());
        QTest::keyClick(child<QLineEdit>(d, "payAmount"), Qt::Key_Return);
        QTRY_VERIFY(!d);
        // Checked once the dialog has gone, when the second payment is through and no question may
        // be left standing.
        QVERIFY(!openQuestion());
        const auto pays = calls(desk.backend, kDistributors, "pay");
        QCOMPARE(pays.size(), 2);
        QCOMPARE(pays.last().json().value(QStringLiteral("amount")).toDouble(), 4000.0);
    }
};

QTEST_MAIN(TestSupplierWrites)
#include "test_supplier_writes.moc"
