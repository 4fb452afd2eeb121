/*
 * Drives the five stock writes through their real dialogs against a fake backend and checks what
 * the clerk sees for each kind of answer. open() turns a write's name into an Open record whose
 * closures press send and read the form back, so one test body serves all five. kWrites gives,
 * under the same name, the action to count and the toast to expect. Replies are put in place
 * before the press or search that needs them, and requests are counted at the backend rather than
 * in the dialog. init() builds a fresh Bench for each data row, so those counts start from
 * nothing.
 */
#include "stock_fixture.h"
#include "toast_card.h"
#include "write_answers.h"

#include "stock/rate_revision_dialog.h"
#include "stock/stock_adjust_dialog.h"
#include "stock/stock_count_dialog.h"
#include "stock/stock_edit_dialog.h"
#include "stock/stock_merge_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

using namespace StockFixture;
using WriteAnswers::Expect;

namespace
{

// The fixed facts of one kind of write; the live dialog is held in Open.
struct Write
{
    // Adjust and count share adjust_stock, so the action alone does not tell them apart; that
    // works because a row drives one write only.
    QString action;
    // Handed to WriteAnswers::allWays() to build the row's replies. The merge body says 35
    // although open() lists batches made with 10 and 15, so a toast that added them up locally
    // would fail.
    QByteArray doneJson;
    QString doneToast;
    // Fills %1 in the sentence made by unknownToast().
    QString thing;
};

// The keys must match the names used in open() and in the data rows. value() gives an empty Write
// for an unknown key instead of failing, and open() would take such a name for an MRP revision.
const QHash<QString, Write> kWrites = {
    {QStringLiteral("edit"), {QStringLiteral("update_stock"), R"({"success":true})", QStringLiteral("Stock updated"),
                                 QStringLiteral("the change")}},
    {QStringLiteral("adjust"), {QStringLiteral("adjust_stock"), R"({"success":true})",
                                   QStringLiteral("Stock adjusted: -5 tabs"), QStringLiteral("the adjustment")}},
    {QStringLiteral("count"), {QStringLiteral("adjust_stock"), R"({"success":true})",
                                  QStringLiteral("1 batch(es) adjusted"), QStringLiteral("the count")}},
    {QStringLiteral("merge"), {QStringLiteral("merge_batches"), R"({"success":true,"merged_qty":35})",
                                  QStringLiteral("Merged \u2014 35 unit(s) combined"), QStringLiteral("the merge")}},
    {QStringLiteral("MRP revision"), {QStringLiteral("update_price"), R"({"success":true,"updated":2})",
                                         QStringLiteral("MRP updated on 2 row(s)"), QStringLiteral("the new MRP")}},
};

// For adjust this gives "the adjustment may have been saved. Check the stock list before saving
// again."
QString unknownToast(const Write &w)
{
    // Merge and MRP revision have a verb of their own; edit, adjust and count all fall through to
    // "saving".
    const QString retry = w.action == QLatin1String("merge_batches") ? QStringLiteral("merging")
                          : w.action == QLatin1String("update_price") ? QStringLiteral("updating")
                                                                      : QStringLiteral("saving");
    // Both values go into one arg() call, so text inside the first is not searched for place
    // markers again.
    return QStringLiteral("No clear answer from the server: %1 may have been saved. Check the stock list before %2 "
                          "again.")
        .arg(w.thing, retry);
}

} // namespace

/// Every stock tool's change, answered each way, sent once and shown.
class TestStockWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<Bench> bench;

    // Waits for a dialog of type D to be on top and exposed, so that it can take input. It ends
    // the whole run with qFatal on failure, because QVERIFY leaves with a plain return and cannot
    // be used in a function that returns a value.
    template <typename D> D *shown()
    {
        D *d = nullptr;
        // The order of the two conditions matters: d goes to the second wait only after the first
        // has found it non-null.
        if (!QTest::qWaitFor([&d] { return (d = openTop<D>()) != nullptr; }, TestWait::acrossProcessMs)
            || !QTest::qWaitForWindowExposed(d))
            qFatal("dialog not shown");
        return d;
    }

    // Does not wait for the results. Callers set the inventory reply beforehand and poll the
    // list's count afterwards.
    static void search(QDialog *d, const QString &text)
    {
        auto *field = child<QLineEdit>(d, "searchField");
        field->setFocus();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    /// The dialog as the clerk leaves it ready to send, with its send press
    /// and what the form shows (which no failure may change).
    struct Open
    {
        // Turns null when the dialog is deleted, so a test can ask about it after it closed.
        QPointer<QDialog> dialog;
        // The tests expect true after a done write, and also when the dialog is closed after an
        // unknown outcome.
        Future<bool> result;
        // Like form, this holds raw pointers into the dialog and may be called only while the
        // dialog exists.
        std::function<void()> press;
        std::function<QString()> form;
    };

    // Fills the dialog but sends nothing. The same name gives the same values each time, which the
    // reopening check relies on. A name that matches none of the four comparisons opens the MRP
    // revision.
    Open open(const QString &write)
    {
        Open o;
        QWidget *parent = bench->window.get();
        const StockBatch dolo(batch(1, "Dolo 650", 25, 10));
        if (write == QLatin1String("edit")) {
            // The call returns while the dialog is still open, so the future is kept first and the
            // dialog is then looked up as the top window.
            o.result = showStockEditDialog(parent, dolo);
            auto *d = shown<StockEditDialog>();
            auto *mrp = child<QLineEdit>(d, "mrpField");
            mrp->setText(QStringLiteral("48"));
            o.dialog = d;
            // Edit and MRP revision are sent with Enter from the field, the other three with their
            // button, so both ways are exercised.
            o.press = [mrp] { QTest::keyClick(mrp, Qt::Key_Return); };
            o.form = [mrp] { return mrp->text(); };
        } else if (write == QLatin1String("adjust")) {
            o.result = showStockAdjustDialog(parent, dolo);
            auto *d = shown<StockAdjustDialog>();
            auto *qty = child<QLineEdit>(d, "adjustQty");
            // The -5 must agree with "Stock adjusted: -5 tabs" in kWrites.
            QTest::keyClicks(qty, QStringLiteral("-5"));
            o.dialog = d;
            o.press = [d] { child<QPushButton>(d, "saveButton")->click(); };
            o.form = [qty] { return qty->text(); };
        } else if (write == QLatin1String("count")) {
            o.result = showStockCountDialog(parent, dolo);
            auto *d = shown<StockCountDialog>();
            auto *table = child<QTableWidget>(d, "countTable");
            (void)QTest::qWaitFor([table] { return table->rowCount() == 1; }, TestWait::acrossProcessMs);
            // Differs from the 25 the batch was made with, so there is one batch to adjust, as the
            // expected toast says.
            table->item(0, 1)->setText(QStringLiteral("20"));
            o.dialog = d;
            o.press = [d] { child<QPushButton>(d, "saveButton")->click(); };
            // countText() may hold nothing; a lost count then reads "none" and fails the
            // comparison with the text taken before sending.
            o.form = [d] { return d->countText(1).value_or(QStringLiteral("none")); };
        } else if (write == QLatin1String("merge")) {
            o.result = showStockMergeDialog(parent);
            auto *d = shown<StockMergeDialog>();
            // Replaces the single batch set in init(), before the search that has to find two rows
            // of one item.
            bench->backend.on(
                "GET", kInventory, items({batch(1, "Paracetamol 500", 10), batch(2, "Paracetamol 500", 15)}));
            search(d, QStringLiteral("para"));
            auto *list = child<QTableWidget>(d, "mergeList");
            (void)QTest::qWaitFor([list] { return list->rowCount() == 2; }, TestWait::acrossProcessMs);
            // Space acts on the current row, so each row is made current before its key press.
            for (int row : {0, 1}) {
                list->setFocus();
                list->setCurrentCell(row, 0);
                QTest::keyClick(list, Qt::Key_Space);
            }
            o.dialog = d;
            o.press = [d] { child<QPushButton>(d, "mergeButton")->click(); };
            // Covers the ticks and the kept batch in one string: with 1 and 2 ticked and 1 kept it
            // reads "1,2/1". No kept batch reads as 0.
            o.form = [d]() -> QString {
                QStringList ids;
                for (int id : d->ticked())
                    ids << QString::number(id);
                return ids.join(u',') + u'/' + QString::number(d->keptId().value_or(0));
            };
        } else {
            o.result = showRateRevisionDialog(parent);
            auto *d = shown<RateRevisionDialog>();
            bench->backend.on("GET", kInventory, items({batch(1, "Mix A", 10), batch(2, "Mix B", 10)}));
            search(d, QStringLiteral("mix"));
            auto *list = child<QListWidget>(d, "mrpList");
            (void)QTest::qWaitFor([list] { return list->count() == 2; }, TestWait::acrossProcessMs);
            for (int row : {0, 1}) {
                list->setCurrentRow(row);
                QTest::keyClick(list, Qt::Key_Space);
            }
            auto *mrp = child<QLineEdit>(d, "newMrpField");
            QTest::keyClicks(mrp, QStringLiteral("12.50"));
            o.dialog = d;
            o.press = [mrp] { QTest::keyClick(mrp, Qt::Key_Return); };
            // Reads "2/12.50" when both rows are ticked, so losing either a tick or the price
            // shows up as a change.
            o.form = [d, mrp]() -> QString { return QString::number(d->ticked().size()) + u'/' + mrp->text(); };
        }
        return o;
    }

    // Counts requests that reached the backend, whatever answer they got.
    int sent(const Write &w) const { return int(calls(bench->backend, kActions, w.action).size()); }

private slots:
    void init()
    {
        bench = std::make_unique<Bench>();
        // Short limits let a request that gets no answer be given up within the waits of the test.
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        ToastCard::setTimeScaleForTesting(20);
        bench->backend.on("GET", kInventory, items({batch(1, "Dolo 650", 25, 10)}));
    }
    void cleanup()
    {
        // visibleToasts() is not tied to a bench, so a toast left standing could satisfy the next
        // row's check.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        bench.reset();
    }

    void change_isSentOnceAndItsOutcomeShown_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<int>("expect");
        for (const QString &write : {QStringLiteral("edit"), QStringLiteral("adjust"), QStringLiteral("count"),
                 QStringLiteral("merge"), QStringLiteral("MRP revision")}) {
            // Each way of answering becomes a row named after the write and the way. The outcome
            // travels as an int and is cast back to Expect in the test.
            for (const WriteAnswers::Way &way : WriteAnswers::allWays(kWrites.value(write).doneJson))
                QTest::newRow(qPrintable(write + QStringLiteral(": ") + QString::fromUtf8(way.name)))
                    << write << way.reply << int(way.expect);
        }
    }
    // After the first send the path splits: done ends the test, refused lets the same change go
    // again at once, and unknown must ask first, even from a newly opened dialog.
    void change_isSentOnceAndItsOutcomeShown()
    {
        QFETCH(QString, write);
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        const Write w = kWrites.value(write);
        Open o = open(write);
        QVERIFY(o.dialog);
        const QString typed = o.form();
        // Holds the answer back for at least 300 ms, so the attempts to leave and the second press
        // fall while the request is under way. A way with a longer delay keeps it.
        reply.delayMs = std::max(reply.delayMs, 300);
        bench->backend.queue("POST", kActions, reply);
        o.press();
        // Waits for the request to arrive, so the attempts to leave are made during the save and
        // not before it.
        QTRY_COMPARE_WITH_TIMEOUT(sent(w), 1, TestWait::acrossProcessMs);
        QVERIFY(WriteAnswers::triesToLeaveFail(o.dialog));
        o.press(); // a second press while it saves sends nothing

        switch (Expect(expect)) {
        case Expect::done:
            QTRY_VERIFY_WITH_TIMEOUT(o.result.isFinished(), TestWait::acrossProcessMs);
            QVERIFY(o.result.value());
            QTRY_VERIFY(toastTexts().contains(w.doneToast));
            QCOMPARE(sent(w), 1);
            return;
        case Expect::refused:
            QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(WriteAnswers::kRefusal), TestWait::acrossProcessMs);
            break;
        case Expect::unknown:
            QTRY_VERIFY2_WITH_TIMEOUT(
                toastTexts().contains(unknownToast(w)), qPrintable(toastTexts().join(u'|')), TestWait::acrossProcessMs);
            break;
        }
        QVERIFY(o.dialog && o.dialog->isVisible());
        QCOMPARE(o.form(), typed);
        QCOMPARE(sent(w), 1);

        // Only the arrival of this request matters, so no answer is queued for it.
        o.press();
        if (Expect(expect) == Expect::unknown) {
            // The same change again asks first; Enter keeps it unsent.
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = openTop<QMessageBox>()));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_VERIFY(!openTop<QMessageBox>());
            // Gives a request sent by mistake time to arrive; without the pause the count below
            // could pass too early.
            QTest::qWait(100);
        }
        // Refused makes 2, the first send and the retry; unknown stays at 1 because the question
        // was declined.
        QTRY_COMPARE(sent(w), Expect(expect) == Expect::refused ? 2 : 1);
        if (Expect(expect) == Expect::refused)
            return;
        // Closed after an unknown outcome: the stock list is read again.
        child<QPushButton>(o.dialog, "cancelButton")->click();
        QTRY_VERIFY(o.result.isFinished());
        QVERIFY(o.result.value());

        // Opened again with the same change, it still asks before it goes.
        Open again = open(write);
        // This is a new dialog with the same values, so the memory of the unanswered change has to
        // outlive the first one.
        QVERIFY(again.dialog);
        again.press();
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = openTop<QMessageBox>()));
        // Escape must decline just as Enter did.
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!openTop<QMessageBox>());
        QTest::qWait(100);
        QCOMPARE(sent(w), 1);
        child<QPushButton>(again.dialog, "cancelButton")->click();
        QTRY_VERIFY(again.result.isFinished());
    }

    // The re-read before a stock write refused without a reason: the
    // failure in words, never an empty message, and nothing sent.
    void rereadRefusedWithoutAMessage_saysSo_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("edit") << QStringLiteral("edit");
        QTest::newRow("adjust") << QStringLiteral("adjust");
    }
    // Swaps the inventory reply once the dialog is open, so the re-read made on sending is what
    // gets refused.
    void rereadRefusedWithoutAMessage_saysSo()
    {
        QFETCH(QString, write);
        const Write w = kWrites.value(write);
        Open o = open(write);
        QVERIFY(o.dialog);
        // Opening may already have read the list, so the test waits for this number to grow
        // instead of expecting a fixed one.
        const int reads = int(calls(bench->backend, kInventory, "stock_list").size());
        bench->backend.on("GET", kInventory, FakeBackend::Reply::json(QByteArray(R"({"success":false})")));
        o.press();
        QTRY_VERIFY(int(calls(bench->backend, kInventory, "stock_list").size()) > reads);
        // Compares the whole list of toasts, so an extra or empty one fails too.
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("Failed to load stock") });
        QVERIFY(o.dialog && o.dialog->isVisible());
        QCOMPARE(sent(w), 0);
    }
};

QTEST_MAIN(TestStockWrites)
#include "test_stock_writes.moc"
