/*
 * Drives the purchase editor by keyboard against a fake backend and checks what a bill save leaves
 * behind when the answer is a success, a refusal or unclear. A save runs from F9 through the
 * summary dialog to one POST on /bulk_inventory.php, and its outcome is read from toasts, signals
 * and the recorded requests. After an unclear answer the same bill must raise a question before it
 * can go again; further tests check what ends that doubt and what does not. The tests wait for two
 * distributors before they fill the form.
 */
#include "purchase_desk.h"
#include "write_answers.h"

#include "platform.h"

#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_bills_panel.h"
#include "purchase/receive_view.h"
#include "purchase_row.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSignalSpy>

using Reply = FakeBackend::Reply;
using WriteAnswers::Expect;

namespace
{

// Toasts are matched against this text as whole entries, so the editor's wording and this constant
// have to change together.
const QString kUnsure = QStringLiteral(
    "No clear answer from the server: the bill may have been stored. Check Purchase Bills before saving again.");

// The item name equals the one fill() types for a new bill, so the later check on the first row's
// name holds in both modes.
QList<QJsonObject> storedLine()
{
    return { QJsonObject { { "purchase_id", 21 }, { "item_name", "Dolo 650" }, { "batch_number", "DL1" },
        { "units_per_pack", 15 }, { "quantity", 10 }, { "purchase_rate", 30 }, { "sales_price", 45.5 },
        { "gst_percent", 12 }, { "expiry_date", "2028-07-31" } } };
}

// Gives the first visible message box, or null when none is up, so one call serves to wait for the
// question to appear and to go. The summary dialog does not match: one test has it open while this
// must return null.
QMessageBox *question()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

/// A purchase bill saved or updated, the backend answering each way.
class TestPurchaseWrites : public QObject
{
    Q_OBJECT

    /// The editor holding a new bill of one line, or the stored bill under edit.
    static void fill(PurchaseEditor &editor, bool editing)
    {
        if (editing) {
            QVERIFY(editor.prefillFromBill(QStringLiteral("Acme Pharma"), QStringLiteral("INV-7"),
                QStringLiteral("2024-06-01"), storedLine(), true));
            return;
        }
        MedicineRowEditor *c = editor.rowEditorAt(0);
        typeInto(c, "nameField", QStringLiteral("Dolo 650"));
        typeInto(c, "qtyField", QStringLiteral("2"));
        typeInto(c, "rateField", QStringLiteral("10"));
    }

    /// F9 in the editor, then Enter on the summary.
    static bool saveAndConfirm(PurchaseEditor &editor)
    {
        // Returns as soon as the confirm button is clicked, while the save may still run, so
        // callers wait on isSaving(), isBusy() or a toast. Without a summary it gives false and
        // clicks nothing.
        pressKey(&editor, Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        if (!summary)
            return false;
        child<QPushButton>(summary, "confirmButton")->click();
        return true;
    }

private slots:
    void bill_isSentOnceAndItsOutcomeShown_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("expect");
        for (bool editing : { false, true }) {
            for (const WriteAnswers::Way &way :
                WriteAnswers::allWays(R"({"success":true,"imported":1,"purchase_ids":[31]})"))
                QTest::newRow(qPrintable(
                    (editing ? QStringLiteral("update: ") : QStringLiteral("save: ")) + QString::fromUtf8(way.name)))
                    << editing << way.reply << int(way.expect);
        }
    }
    void bill_isSentOnceAndItsOutcomeShown()
    {
        QFETCH(bool, editing);
        QFETCH(Reply, reply);
        QFETCH(int, expect);
        const char *action = editing ? "update_purchase_bill" : "quick_add";
        PurchaseDesk desk;
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        // Queued for one request: the first save gets this reply, while the confirmed repeat at
        // the end is answered by the desk's own set-up and must count as saved.
        desk.backend.queue("POST", QStringLiteral("/bulk_inventory.php"), reply);
        PurchaseEditor editor;
        editor.show();
        QTRY_COMPARE(editor.distributors().size(), 2);
        QSignalSpy saved(&editor, &PurchaseEditor::saved);
        QSignalSpy unsure(&editor, &PurchaseEditor::mayHaveBeenSaved);
        fill(editor, editing);
        QVERIFY(saveAndConfirm(editor));
        // The editor has to be saving before the next key press; pressed earlier, F9 would not
        // test the guard against a second send.
        QTRY_VERIFY(editor.isSaving());
        pressKey(&editor, Qt::Key_F9); // a press while it saves sends nothing
        QTRY_VERIFY_WITH_TIMEOUT(!editor.isSaving(), TestWait::acrossProcessMs);
        QCOMPARE(desk.inventory(action).size(), 1);

        switch (Expect(expect)) {
        case Expect::done:
            QTRY_VERIFY(toastTexts().contains(editing ? QStringLiteral("Bill updated (1 item(s))")
                                                      : QStringLiteral("1 medicine(s) added to stock!")));
            QCOMPARE(saved.size(), 1);
            QCOMPARE(editor.validCount(), 0);
            return;
        // A refusal is a clear answer, so mayHaveBeenSaved must stay silent and the next F9 meets
        // no question.
        case Expect::refused:
            QTRY_VERIFY(toastTexts().contains(WriteAnswers::kRefusal));
            QCOMPARE(unsure.size(), 0);
            break;
        case Expect::unknown:
            QTRY_VERIFY(toastTexts().contains(kUnsure));
            QCOMPARE(unsure.size(), 1);
            break;
        }
        // Refused and unclear answers both end here: the bill stays in the form, in the same mode
        // and with its line, so it can be sent again without retyping. No sticker dialog may open
        // for stock that is not known to be stored.
        QCOMPARE(saved.size(), 0);
        QCOMPARE(editor.isEditing(), editing);
        QCOMPARE(editor.validCount(), 1);
        QCOMPARE(editor.rowAt(0)->nameText(), QStringLiteral("Dolo 650"));
        QVERIFY(desk.stickerDialogs.isEmpty());

        // F9 again on the unchanged bill.
        pressKey(&editor, Qt::Key_F9);
        if (Expect(expect) == Expect::refused) {
            QVERIFY(waitForDialog("purchaseSummaryDialog"));
            return;
        }
        // Neither Escape nor Return may send the bill. Return is tried as well because it presses
        // a message box's default button, which therefore must not be the confirming one.
        QTRY_VERIFY(question());
        QTest::keyClick(question(), Qt::Key_Escape);
        QTRY_VERIFY(!question());
        QTRY_VERIFY(!editor.isBusy());
        QVERIFY(!QApplication::activeModalWidget());
        pressKey(&editor, Qt::Key_F9);
        QTRY_VERIFY(question());
        QTest::keyClick(question(), Qt::Key_Return);
        QTRY_VERIFY(!question());
        QTRY_VERIFY(!editor.isBusy());
        QTest::qWait(100);
        QCOMPARE(desk.inventory(action).size(), 1);

        // Confirmed: it goes once more.
        pressKey(&editor, Qt::Key_F9);
        QTRY_VERIFY(question());
        // Saying yes to the question does not skip the summary: saveAndConfirm() still has to find
        // it before the second request goes.
        child<QPushButton>(question(), "confirmButton")->click();
        QVERIFY(saveAndConfirm(editor));
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(desk.inventory(action).size(), 2);
    }

    // The doubt outlives the form: cleared, or the section left and opened
    // again, the same bill typed again asks before it goes.
    void unknownBill_clearedOrSectionLeft_theSameBillAsksFirst_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("Clear") << false;
        QTest::newRow("leaving the section") << true;
    }
    void unknownBill_clearedOrSectionLeft_theSameBillAsksFirst()
    {
        QFETCH(bool, leave);
        PurchaseDesk desk;
        Reply gateway;
        // A 504 without a content type is an answer from which the editor cannot tell whether the
        // bill was stored, so it shows kUnsure.
        gateway.status = 504;
        gateway.contentType.reset();
        desk.backend.queue("POST", QStringLiteral("/bulk_inventory.php"), gateway);
        QWidget window;
        window.resize(900, 700);
        window.show();
        auto *editor = new PurchaseEditor(&window);
        editor->show();
        QTRY_COMPARE(editor->distributors().size(), 2);
        fill(*editor, false);
        QVERIFY(saveAndConfirm(*editor));
        QTRY_VERIFY(toastTexts().contains(kUnsure));
        QTRY_VERIFY(!editor->isBusy());
        if (leave) {
            // The new editor is a separate object, yet it must ask about the bill, so the doubt
            // has to be kept outside the editor.
            delete editor;
            editor = new PurchaseEditor(&window);
            editor->show();
            QTRY_COMPARE(editor->distributors().size(), 2);
        } else {
            editor->clearForm();
            QCOMPARE(editor->validCount(), 0);
        }
        fill(*editor, false);
        pressKey(editor, Qt::Key_F9);
        QTRY_VERIFY(question());
        QTest::keyClick(question(), Qt::Key_Escape);
        QTRY_VERIFY(!question());
        QTRY_VERIFY(!editor->isBusy());
        QTest::qWait(100);
        QCOMPARE(desk.inventory("quick_add").size(), 1);
    }

    // A bill whose save got no clear answer is in doubt until the purchase
    // bills show it: a bill there under its merchant, number, date and lines
    // that the list did not hold when the save went is that bill, and the
    // same bill typed again is a new one. A bill the list held already, or
    // another number, proves nothing.
    void unknownBill_isReleasedOnlyByABillsListThatShowsIt_data()
    {
        // The first two columns are the invoice numbers the list shows before and after the save;
        // the bill typed is INV-9 in each row. With INV-9 on both sides the listed bill may be an
        // older one, so the doubt stays.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("released");
        QTest::newRow("the bill shows") << ""
                                        << "INV-9" << true;
        QTest::newRow("no new bill") << ""
                                     << "" << false;
        QTest::newRow("the list held that bill already") << "INV-9"
                                                         << "INV-9" << false;
        QTest::newRow("another number") << ""
                                        << "INV-10" << false;
    }
    void unknownBill_isReleasedOnlyByABillsListThatShowsIt()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, released);
        PurchaseDesk desk;
        const QString today = Platform::clock().now().date().toString(Qt::ISODate);
        // Builds a row that agrees with the typed bill in its date, its one item and its two
        // strips for the quantity of 2, so that the number alone decides. An empty number gives a
        // list without bills.
        const auto listOf = [today](const QString &invoiceNo) {
            QJsonArray rows;
            if (!invoiceNo.isEmpty())
                rows.append(QJsonObject { { "invoice_no", invoiceNo }, { "merchant_name", "Purchase" },
                    { "purchase_date", QString(today + QStringLiteral(" 10:15:00")) }, { "items", 1 },
                    { "strips", 2 } });
            return QJsonDocument(QJsonObject { { "success", true }, { "bills", rows } }).toJson(QJsonDocument::Compact);
        };
        // Both handlers below hold this by reference: the POST handler changes it, and the next
        // read of the list returns the new content.
        QByteArray bills = listOf(before);
        desk.backend.respond("GET", QStringLiteral("/bulk_inventory.php"),
            [&bills](const FakeBackend::Request &r) -> std::optional<Reply> {
                if (r.query(QStringLiteral("action")) == QLatin1String("purchase_bills"))
                    return Reply::json(bills);
                return std::nullopt;
            });
        int adds = 0;
        desk.backend.respond("POST", QStringLiteral("/bulk_inventory.php"),
            [&bills, &adds, after, listOf](const FakeBackend::Request &r) -> std::optional<Reply> {
                // The counter moves only for quick_add. On the first one it becomes 1, and 1 > 1
                // is false, so the 504 is sent; on the second it becomes 2 and this handler gives
                // no reply of its own.
                if (r.json().value(QStringLiteral("action")).toString() != QLatin1String("quick_add") || ++adds > 1)
                    return std::nullopt;
                // The save lands; its answer is lost on the way.
                bills = listOf(after);
                Reply gateway;
                gateway.status = 504;
                gateway.contentType.reset();
                return gateway;
            });
        ReceiveView view;
        view.resize(1100, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The first list has to be in before the save, since it is what the later list is compared
        // with.
        QTRY_COMPARE(view.billsPanel()->bills().size(), before.isEmpty() ? 0 : 1);
        QTRY_VERIFY(!view.billsPanel()->isLoading());
        PurchaseEditor *editor = view.editor();
        QTRY_COMPARE(editor->distributors().size(), 2);
        const auto typeTheBill = [editor] {
            fill(*editor, false);
            typeInto(editor, "invoiceNoField", QStringLiteral("INV-9"));
        };
        typeTheBill();
        QVERIFY(saveAndConfirm(*editor));
        QTRY_VERIFY(toastTexts().contains(kUnsure));
        QTRY_VERIFY(!editor->isBusy());
        // Makes sure the request carries the number and date that listOf() puts into its row;
        // otherwise a missing release would prove nothing.
        const QJsonObject sent = desk.inventory("quick_add").at(0).json();
        QCOMPARE(sent.value(QStringLiteral("invoice_no")).toString(), QStringLiteral("INV-9"));
        QCOMPARE(sent.value(QStringLiteral("purchase_date")).toString(), today);
        QCOMPARE(sent.value(QStringLiteral("items")).toArray().size(), 1);

        // The list is read again after the unclear answer and shows what the backend holds.
        QTRY_COMPARE(view.billsPanel()->bills().size(), after.isEmpty() ? 0 : 1);
        QTRY_VERIFY(!view.billsPanel()->isLoading());
        const QString told = QStringLiteral("The bill shows in Purchase Bills: it was stored.");
        if (released)
            QTRY_VERIFY2(toastTexts().contains(told), qPrintable(toastTexts().join(QLatin1Char('|'))));
        else
            QVERIFY2(!toastTexts().contains(told), qPrintable(toastTexts().join(QLatin1Char('|'))));

        editor->clearForm();
        typeTheBill();
        pressKey(editor, Qt::Key_F9);
        if (released) {
            QDialog *summary = waitForDialog("purchaseSummaryDialog");
            QVERIFY(summary);
            QVERIFY(!question());
            child<QPushButton>(summary, "confirmButton")->click();
            QTRY_COMPARE(desk.inventory("quick_add").size(), 2);
        } else {
            QTRY_VERIFY(question());
            QTest::keyClick(question(), Qt::Key_Escape);
            QTRY_VERIFY(!question());
            QTRY_VERIFY(!editor->isBusy());
            QCOMPARE(desk.inventory("quick_add").size(), 1);
        }
    }

    // The doubt belongs to the exact bill. Changing the quantity from 2 to 3 makes another bill,
    // which goes straight to the summary, and a second request follows.
    void changedBill_afterUnknown_savesWithoutAsking()
    {
        PurchaseDesk desk;
        Reply dropped;
        dropped.drop = true;
        desk.backend.queue("POST", QStringLiteral("/bulk_inventory.php"), dropped);
        PurchaseEditor editor;
        editor.show();
        QTRY_COMPARE(editor.distributors().size(), 2);
        fill(editor, false);
        QVERIFY(saveAndConfirm(editor));
        QTRY_VERIFY(toastTexts().contains(kUnsure));
        QTRY_VERIFY(!editor.isBusy());
        typeInto(editor.rowEditorAt(0), "qtyField", QStringLiteral("3"));
        QVERIFY(saveAndConfirm(editor));
        QVERIFY(!question());
        QTRY_COMPARE(desk.inventory("quick_add").size(), 2);
    }

    void editorClosedWhileSaving_stillTellsTheOutcome_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("toast");
        Reply done = Reply::json(QByteArray(R"({"success":true,"imported":1,"purchase_ids":[31]})"));
        // The delay of 300 ms keeps the save open so that the test can delete the editor before
        // the answer arrives.
        done.delayMs = 300;
        Reply dropped;
        dropped.drop = true;
        dropped.delayMs = 300;
        QTest::newRow("stored") << done << QStringLiteral("1 medicine(s) added to stock!");
        QTest::newRow("no answer") << dropped << kUnsure;
    }
    void editorClosedWhileSaving_stillTellsTheOutcome()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, toast);
        PurchaseDesk desk;
        QWidget window;
        window.resize(900, 700);
        window.show();
        desk.backend.queue("POST", QStringLiteral("/bulk_inventory.php"), reply);
        auto *editor = new PurchaseEditor(&window);
        editor->show();
        QTRY_COMPARE(editor->distributors().size(), 2);
        fill(*editor, false);
        QVERIFY(saveAndConfirm(*editor));
        QTRY_VERIFY(editor->isSaving());
        delete editor; // the clerk went to another section
        // The toast must come though the editor is gone, so telling the outcome cannot depend on
        // the editor object being alive.
        QTRY_VERIFY(toastTexts().contains(toast));
        QCOMPARE(desk.inventory("quick_add").size(), 1);
    }
};

QTEST_MAIN(TestPurchaseWrites)
#include "test_purchase_writes.moc"
