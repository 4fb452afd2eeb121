/*
 * Tests the bill detail dialog from the click on a row to the request, toast or printed page that
 * follows. Apart from content(), which builds the dialog directly, the tests share one path: a
 * Session, a standing answer for "/sales.php", a loaded panel, a queued answer for the next
 * request, then a click. What counts is mostly how many requests the backend received, because
 * cancelling a bill changes stock and must not be sent twice by accident. The printing tests read
 * back the PDF files the recording printer kept.
 */
#include "sale_history_fixture.h"

#include "bill_printout_provider.h"
#include "history/bill_cancel_confirm_dialog.h"
#include "history/bill_detail_dialog.h"
#include "invoice_data.h"
#include "invoice_design.h"
#include "write_answers.h"

#include <QLabel>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

using namespace HistoryTest;

class TestBillDetailDialog : public QObject
{
    Q_OBJECT

private:
    // A bill whose amounts differ from one another, so a label showing the wrong field is noticed:
    // 1025 plus 50 GST less 12.5 discount is 1062.5, of which 800 is paid and 262.5 due. With
    // another discount the total stays 1062.5.
    static QJsonObject fullBill(int id, const QString &status = QStringLiteral("completed"), double discount = 12.5,
        const QString &phone = QStringLiteral("9812345678"))
    {
        QJsonObject b = bill(id, QStringLiteral("INV-%1").arg(id), 1062.5, status, 262.5, "upi");
        // insert() replaces the value bill() has set for the same key.
        b.insert("customer_name", "Meera Iyer");
        b.insert("customer_phone", phone);
        b.insert("subtotal", 1025);
        b.insert("gst_amount", 50);
        b.insert("discount", discount);
        b.insert("paid_amount", 800);
        return b;
    }

    static QJsonArray twoItems()
    {
        return QJsonArray { item("Paracetamol 500", 20, 40), item("Azithral 250", 6, 985) };
    }

    // Gives an empty list when no label has the name, so a row that must be absent can be compared
    // like one that is there.
    static QStringList texts(QWidget *root, const char *name)
    {
        QStringList out;
        for (QLabel *l : root->findChildren<QLabel *>(QString::fromLatin1(name)))
            out << l->text();
        return out;
    }

    // The answer is queued before the click, as the click sends the request. Use it for a bill
    // whose detail is not cached yet: a cached one sends nothing, and the queued answer would be
    // left for a later request. Returns null if no dialog shows in time.
    static BillDetailDialog *openDetail(Session &s, SaleHistoryPanel &panel, int row, const QJsonObject &detail)
    {
        s.backend.queue("POST", "/sales.php", Reply::json(detail));
        clickRow(panel, row);
        return waitForDialog<BillDetailDialog>();
    }

private slots:
    void content_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("customerLine");
        // A list, not a text: an empty one means the discount label must not exist at all, which
        // differs from a label with no text.
        QTest::addColumn<QStringList>("discountRow");
        QTest::addColumn<bool>("cancellable");

        QTest::newRow("open bill with discount")
            << "completed" << 12.5 << "9812345678"
            << "INV-7"
            << "Meera Iyer • 9812345678 • UPI" << QStringList { "-₹12.50" } << true;
        QTest::newRow("no discount row at 0") << "completed" << 0.0 << "9812345678"
                                              << "INV-7"
                                              << "Meera Iyer • 9812345678 • UPI" << QStringList {} << true;
        QTest::newRow("no phone part") << "completed" << 0.0 << ""
                                       << "INV-7"
                                       << "Meera Iyer • UPI" << QStringList {} << true;
        // A cancelled bill keeps its amounts, the discount included; only the title changes and
        // the cancel button goes.
        QTest::newRow("cancelled bill") << "cancelled" << 12.5 << ""
                                        << "INV-7 (CANCELLED)"
                                        << "Meera Iyer • UPI" << QStringList { "-₹12.50" } << false;
    }
    void content()
    {
        QFETCH(QString, status);
        QFETCH(double, discount);
        QFETCH(QString, phone);
        QFETCH(QString, title);
        QFETCH(QString, customerLine);
        QFETCH(QStringList, discountRow);
        QFETCH(bool, cancellable);
        TestEnvironment env;
        AppContext context;
        AppContext::setInstance(&context);

        // Goes through fromJson() like a fetched bill, so the labels are checked against what the
        // parser made of the record.
        const SaleInvoice invoice = SaleInvoice::fromJson(fullBill(7, status, discount, phone));
        QList<SaleInvoiceItem> items;
        for (const QJsonValue &v : twoItems())
            items.append(SaleInvoiceItem::fromJson(v.toObject()));
        // The last argument decides whether the cancel button is created; here it follows the
        // status.
        BillDetailDialog dialog(invoice, items, !invoice.isCancelled());
        dialog.show();

        QCOMPARE(dialog.findChild<QLabel *>("billTitle")->text(), title);
        QCOMPARE(dialog.findChild<QLabel *>("billCustomerLine")->text(), customerLine);
        QCOMPARE(texts(&dialog, "billItemName"), (QStringList { "Paracetamol 500 × 20", "Azithral 250 × 6" }));
        QCOMPARE(texts(&dialog, "billItemAmount"), (QStringList { "₹40.00", "₹985.00" }));
        QCOMPARE(texts(&dialog, "billSubtotal"), QStringList { "₹1,025.00" });
        QCOMPARE(texts(&dialog, "billGst"), QStringList { "₹50.00" });
        QCOMPARE(texts(&dialog, "billDiscount"), discountRow);
        // The same total is expected in each data row, also with a discount of 0, so the dialog
        // has to show the stored total and not work it out from the other amounts.
        QCOMPARE(texts(&dialog, "billGrandTotal"), QStringList { "₹1,062.50" });
        QCOMPARE(texts(&dialog, "billPaidLine"), QStringList { "Paid ₹800.00 • Due ₹262.50" });
        // The button has to be missing, not just disabled, on a cancelled bill.
        QCOMPARE(dialog.findChild<QPushButton *>("cancelBillButton") != nullptr, cancellable);
        AppContext::setInstance(nullptr);
    }

    void openingABill_fetchesItsDetailOnce_andShowsTheFetchedCopy()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7"), bill(8, "INV-8") })));
        auto panel = s.openPanel();

        // The row still says completed; the detail says cancelled and wins.
        auto *dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7, "cancelled"), twoItems()));
        QVERIFY(dialog);
        // Compares the raw body, so an extra key or a second request would fail here too.
        QCOMPARE(s.bodies("detail"), QList<QByteArray> { R"({"action":"detail","invoice_id":7})" });
        QCOMPARE(dialog->findChild<QLabel *>("billTitle")->text(), QStringLiteral("INV-7 (CANCELLED)"));
        QVERIFY(!dialog->findChild<QPushButton *>("cancelBillButton"));

        QTest::mouseClick(dialog->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        // Closing may take a few turns of the event loop, so the check is repeated until no such
        // dialog is visible.
        QTRY_VERIFY(!waitForDialog<BillDetailDialog>(50));
        // Nothing is queued this time. The standing answer has no "invoice" key, so the dialog can
        // only open from the copy the panel kept.
        clickRow(*panel, 0);
        QVERIFY(waitForDialog<BillDetailDialog>());
        QCOMPARE(s.count("detail"), 1);
        QCOMPARE(s.count("list"), 1); // closing without a cancellation reloads nothing
    }

    void detailFailure_showsTheMessage()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7") })));
        auto panel = s.openPanel();
        // Queued after the first load has settled, so the list, summary and customers requests
        // cannot use it up.
        s.backend.queue(
            "POST", "/sales.php", Reply::json(QByteArray(R"({"success":false,"message":"Bill not found"})")));
        clickRow(*panel, 0);
        QTRY_VERIFY(toastMessages().contains("Bill not found"));
        // Waits the whole 200 ms, as only a full wait without a dialog shows that none opens.
        QVERIFY(!waitForDialog<BillDetailDialog>(200));
        // A record of the wrong kind is a type error with the detail's own text.
        for (const char *body : { R"({"success":true,"invoice":{"invoice_no":7}})",
                 R"({"success":true,"invoice":{"invoice_id":7},"items":[{"units_per_pack":5000}]})" }) {
            // Both bodies lead to the same toast text, so the old one has to be gone first, or it
            // would pass for the answer to the second body.
            for (ToastCard *t : ToastCard::visibleToasts())
                t->dismiss();
            QTRY_VERIFY(!toastMessages().contains("Failed to load bill"));
            s.backend.queue("POST", "/sales.php", Reply::json(QByteArray(body)));
            clickRow(*panel, 0);
            QTRY_VERIFY2(toastMessages().contains("Failed to load bill"), qPrintable(toastMessages().join('|')));
            // The bodies are valid JSON with success true, so the general message for an
            // unreadable answer must not appear; the detail has its own.
            QVERIFY(!toastMessages().contains("Invalid response from server"));
            QVERIFY(!waitForDialog<BillDetailDialog>(100));
        }
        // A later try asks again: a failure is not cached.
        s.backend.queue("POST", "/sales.php", Reply::json(detailAnswer(fullBill(7))));
        clickRow(*panel, 0);
        QVERIFY(waitForDialog<BillDetailDialog>());
        // One refusal, two malformed records and one success make four requests, so none of the
        // failures was served from the cache.
        QCOMPARE(s.count("detail"), 4);
    }

    void keepingTheBill_sendsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Keep") << false;
        QTest::newRow("dismissed") << true;
    }
    // Both ways out of the question, its button and Esc, have to mean no.
    void keepingTheBill_sendsNothing()
    {
        QFETCH(bool, escape);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7") })));
        auto panel = s.openPanel();
        auto *dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7), twoItems()));
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancelBillButton"), Qt::LeftButton);
        auto *confirm = waitForDialog<BillCancelConfirmDialog>();
        QVERIFY(confirm);
        QCOMPARE(confirm->findChild<QLabel *>("confirmTitle")->text(), QStringLiteral("Cancel bill?"));
        QCOMPARE(confirm->findChild<QLabel *>("confirmText")->text(),
            QStringLiteral("INV-7 will be cancelled and stock restored."));
        if (escape)
            QTest::keyClick(confirm, Qt::Key_Escape);
        else
            QTest::mouseClick(confirm->findChild<QPushButton *>("keepButton"), Qt::LeftButton);
        QTRY_VERIFY(!waitForDialog<BillCancelConfirmDialog>(50));
        // Gives a wrongly sent request time to arrive; without the wait a count of 0 would prove
        // little.
        QTest::qWait(200);
        QCOMPARE(s.count("cancel"), 0);
        QVERIFY(dialog->isVisible());
        // The bill can still be cancelled afterwards, so the button must not stay disabled after a
        // no.
        QVERIFY(dialog->findChild<QPushButton *>("cancelBillButton")->isEnabled());
    }

    void confirmedCancellation_isSentOnce_closesAndReloads_data()
    {
        QTest::addColumn<QJsonValue>("warning");
        QTest::addColumn<QString>("toast");
        // QJsonValue() is null, not undefined, so this row sends the key with a null value. Null
        // and an empty text must both lead to the plain message.
        QTest::newRow("no warning") << QJsonValue() << "Bill cancelled — stock restored";
        QTest::newRow("empty warning") << QJsonValue(QString()) << "Bill cancelled — stock restored";
        QTest::newRow("warning") << QJsonValue("Batch B7 no longer in stock")
                                 << "Bill cancelled — Batch B7 no longer in stock";
    }
    void confirmedCancellation_isSentOnce_closesAndReloads()
    {
        QFETCH(QJsonValue, warning);
        QFETCH(QString, toast);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7"), bill(8, "INV-8") })));
        auto panel = s.openPanel();
        // Held in a QPointer because the dialog may be deleted once it closes; the pointer then
        // turns null instead of dangling.
        QPointer<BillDetailDialog> dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7), twoItems()));
        QVERIFY(dialog);
        // Shows that there is a cached copy to drop, so the opposite check at the end means
        // something.
        QVERIFY(panel->hasCachedDetail(7));
        auto *cancelButton = dialog->findChild<QPushButton *>("cancelBillButton");

        QJsonObject cancelled { { "success", true } };
        if (!warning.isUndefined())
            cancelled.insert("warning", warning);
        auto slow = Reply::json(cancelled);
        // Holds the answer back long enough to look at the dialog while the request is under way.
        slow.delayMs = 400;
        s.backend.queue("POST", "/sales.php", slow);
        QTest::mouseClick(cancelButton, Qt::LeftButton);
        QTest::mouseClick(
            waitForDialog<BillCancelConfirmDialog>()->findChild<QPushButton *>("confirmCancelButton"), Qt::LeftButton);
        // The count rises when the request arrives, so from here on the cancellation is running
        // and its answer is still to come.
        QTRY_COMPARE(s.count("cancel"), 1);
        // While the cancellation runs the button cannot start a second one.
        QVERIFY(!cancelButton->isEnabled());
        QTest::mouseClick(cancelButton, Qt::LeftButton);
        QVERIFY(!waitForDialog<BillCancelConfirmDialog>(100));

        // Either outcome will do: the dialog may be deleted already or only hidden.
        QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
        QCOMPARE(s.bodies("cancel"), QList<QByteArray> { R"({"action":"cancel","invoice_id":7})" });
        QTRY_VERIFY(toastMessages().contains(toast));
        // The first load and the reload. This is waited for before isLoading(), which could still
        // be false from before the reload began.
        QTRY_COMPARE(s.count("list"), 2);
        QTRY_VERIFY(!panel->isLoading());
        // The kept copy shows the bill as completed, so it has to go once the bill is cancelled.
        QVERIFY(!panel->hasCachedDetail(7));
        QCOMPARE(s.count("cancel"), 1);
    }

    void refusedCancellation_keepsTheDialogOpen_andReloadsNothing()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7") })));
        auto panel = s.openPanel();
        auto *dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7), twoItems()));
        QVERIFY(dialog);
        // Queued after the detail has been fetched, so the next request, the cancellation, gets
        // it.
        s.backend.queue(
            "POST", "/sales.php", Reply::json(QByteArray(R"({"success":false,"message":"Bill already cancelled"})")));
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancelBillButton"), Qt::LeftButton);
        QTest::mouseClick(
            waitForDialog<BillCancelConfirmDialog>()->findChild<QPushButton *>("confirmCancelButton"), Qt::LeftButton);
        QTRY_VERIFY(toastMessages().contains("Bill already cancelled"));
        // A refusal changed nothing, so the clerk stays with the bill and may try again.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->findChild<QPushButton *>("cancelBillButton")->isEnabled());
        // Leaves time for an unwanted reload to show up in the count.
        QTest::qWait(100);
        QCOMPARE(s.count("list"), 1);
    }

    // A cancellation restores stock: sent once, and sent again only after
    // the clerk answered the question, whatever the backend said.
    void cancellation_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void cancellation_eachAnswer()
    {
        // The shared rows bring each reply together with the outcome it should have: done, refused
        // or unknown.
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        Session s;
        // Short limits keep the rows that run into a timeout quick.
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        // ApiService is shared by all tests of this program. The guard puts the limits back even
        // when a failed check returns early.
        const auto restore = qScopeGuard([] { ApiService::instance().setTimeoutsForTesting(30000, 180000); });
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7") })));
        auto panel = s.openPanel();
        QPointer<BillDetailDialog> dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7), twoItems()));
        QVERIFY(dialog);
        s.backend.queue("POST", "/sales.php", reply);
        auto *cancelButton = dialog->findChild<QPushButton *>("cancelBillButton");
        QTest::mouseClick(cancelButton, Qt::LeftButton);
        QTest::mouseClick(
            waitForDialog<BillCancelConfirmDialog>()->findChild<QPushButton *>("confirmCancelButton"), Qt::LeftButton);
        QTRY_COMPARE(s.count("cancel"), 1);
        // Held while on its way: Esc and the close button leave it open.
        if (dialog && dialog->isVisible() && !cancelButton->isEnabled()) {
            QVERIFY(WriteAnswers::triesToLeaveFail(dialog));
        }
        switch (WriteAnswers::Expect(expect)) {
        // A clear yes closes the dialog and reads the list again.
        case WriteAnswers::Expect::done:
            QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
            QTRY_VERIFY(toastMessages().contains(QStringLiteral("Bill cancelled \u2014 stock restored")));
            QTRY_COMPARE(s.count("list"), 2);
            QCOMPARE(s.count("cancel"), 1);
            return;
        // A clear no leaves the bill as it was, so nothing is reloaded and the button works again.
        case WriteAnswers::Expect::refused:
            QTRY_VERIFY(toastMessages().contains(WriteAnswers::kRefusal));
            QVERIFY(dialog->isVisible());
            QVERIFY(cancelButton->isEnabled());
            QTest::qWait(100);
            QCOMPARE(s.count("list"), 1);
            return;
        case WriteAnswers::Expect::unknown:
            // The sender cannot tell whether the bill was cancelled; the checks after the switch
            // belong to this case only.
            break;
        }
        QTRY_VERIFY(toastMessages().contains(
            QStringLiteral("No clear answer from the server: the bill may have been cancelled. "
                           "Check the Sales History before cancelling again.")));
        QVERIFY(dialog && dialog->isVisible());
        // The button comes back, but the cached copy is dropped as well, since the bill may have
        // changed on the backend.
        QTRY_VERIFY(cancelButton->isEnabled());
        // The history is read again: it shows the bill as the backend now holds it.
        QTRY_COMPARE(s.count("list"), 2);
        QVERIFY(!panel->hasCachedDetail(7));
        QCOMPARE(s.count("cancel"), 1);

        // A second press asks the sender's question, and Esc sends nothing.
        QTest::mouseClick(cancelButton, Qt::LeftButton);
        QMessageBox *question = nullptr;
        // The assignment inside the check keeps the pointer from whichever attempt finds the
        // question.
        QTRY_VERIFY((question = waitForDialog<QMessageBox>(200)));
        QCOMPARE(question->text(), QStringLiteral("Send again?"));
        QTest::keyClick(question, Qt::Key_Escape);
        QTRY_VERIFY(!waitForDialog<QMessageBox>(50));
        QTest::qWait(100);
        // Still the one request from the first press: pressing the button again sends nothing by
        // itself.
        QCOMPARE(s.count("cancel"), 1);
        QVERIFY(cancelButton->isEnabled());
    }

    void printFromTheDetail_usesTheChosenDesignAndThePharmacy_data()
    {
        QTest::addColumn<int>("design");
        QTest::newRow("design 1") << 1;
        QTest::newRow("design 3") << 3;
        QTest::newRow("design 5") << 5;
    }
    void printFromTheDetail_usesTheChosenDesignAndThePharmacy()
    {
        QFETCH(int, design);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7") })));
        // Chosen before the panel opens, so printing has to take the design from the provider and
        // not from a default.
        s.context.provider<InvoiceTemplateProvider>().setTemplate(design);
        auto panel = s.openPanel();
        auto *dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7), twoItems()));
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("printBillButton"), Qt::LeftButton);
        // Waits for the first recorded job before its files are read.
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        QCOMPARE(s.env.printer.jobNames, QStringList { "invoice_INV-7" });
        QVERIFY(dialog->isVisible());

        // What reached the printer is the bill in the chosen design, with the pharmacy's own details.
        InvoiceData data;
        data.pharmacyName = "Shanti Medical Hall";
        data.address = "12 MG Road, Pune";
        data.mobileNumber = "9876543210";
        data.licenseNumber = "MH-PUN-20B-1234";
        data.gstin = "27ABCDE1234F1Z5";
        // Takes the bill from the dialog itself, so the comparison is about design and pharmacy
        // details, not about fetching.
        data.invoice = dialog->invoice();
        data.items = dialog->items();
        // Drawn on a device set up as the recording printer sets up its own, so the text flows the same.
        QTemporaryDir dir;
        const QString expectedPath = dir.filePath("expected.pdf");
        {
            // The inner block destroys the writer, which finishes the file, before pdftotext reads
            // it.
            QPdfWriter writer(expectedPath);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            QVERIFY(!Invoice::render(writer, Invoice::buildDesign(data, design)));
        }
        const QString printed = pdfText(s.env.printer.pdfFiles.first());
        // These checks come before the comparison for a reason: if pdftotext could not run, both
        // texts would be the same marker and would compare equal.
        QVERIFY2(printed.contains("Shanti Medical Hall"), qPrintable(printed));
        QVERIFY(printed.contains("27ABCDE1234F1Z5"));
        QVERIFY(printed.contains("INV-7"));
        // simplified() folds runs of spaces and line breaks, so the words and their order count,
        // not the exact spacing.
        QCOMPARE(printed.simplified(), pdfText(expectedPath).simplified());
    }

    void printButtons_printTheChosenFormAndOfferTheOther_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("mainJob");
        QTest::addColumn<int>("mainWidth");
        QTest::addColumn<QString>("otherText");
        QTest::addColumn<QString>("otherJob");
        QTest::addColumn<int>("otherWidth");
        // With A4 chosen the other form is the 80 mm receipt; with either receipt chosen it is the
        // A4 invoice, 210 mm wide. The column holds an int, which the test casts back to
        // BillPrintout.
        QTest::newRow("A4 chosen") << int(BillPrintout::a4Invoice) << "invoice_INV-7" << 210 << "Print receipt"
                                   << "receipt_INV-7" << 80;
        QTest::newRow("58 mm chosen") << int(BillPrintout::receipt58) << "receipt_INV-7" << 58 << "Print A4 invoice"
                                      << "invoice_INV-7" << 210;
        QTest::newRow("80 mm chosen") << int(BillPrintout::receipt80) << "receipt_INV-7" << 80 << "Print A4 invoice"
                                      << "invoice_INV-7" << 210;
    }
    void printButtons_printTheChosenFormAndOfferTheOther()
    {
        QFETCH(int, chosen);
        QFETCH(QString, mainJob);
        QFETCH(int, mainWidth);
        QFETCH(QString, otherText);
        QFETCH(QString, otherJob);
        QFETCH(int, otherWidth);
        Session s;
        // Set before the dialog is opened, so the chosen form is known when its buttons are made.
        s.context.provider<BillPrintoutProvider>().setPrintout(BillPrintout(chosen));
        s.backend.on("POST", "/sales.php", Reply::json(answer({ bill(7, "INV-7") })));
        auto panel = s.openPanel();
        auto *dialog = openDetail(s, *panel, 0, detailAnswer(fullBill(7), twoItems()));
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("printBillButton"), Qt::LeftButton);
        // The first job has to be recorded before the second button is pressed, so that the order
        // of jobs, pages and files is fixed.
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        auto *other = dialog->findChild<QPushButton *>("printOtherFormButton");
        QVERIFY(other);
        QCOMPARE(other->text(), otherText);
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 2);
        QCOMPARE(s.env.printer.jobNames, (QStringList { mainJob, otherJob }));
        // The paper width tells the two receipt sizes apart, as they share the same job name.
        // Rounding absorbs small differences from unit conversion.
        QCOMPARE(qRound(s.env.printer.pages.at(0).width()), mainWidth);
        QCOMPARE(qRound(s.env.printer.pages.at(1).width()), otherWidth);
        // Both forms carry the same bill.
        for (const QString &pdf : s.env.printer.pdfFiles)
            QVERIFY2(pdfText(pdf).contains("Azithral 250"), qPrintable(pdfText(pdf)));
    }
};

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestBillDetailDialog)
#include "test_bill_detail_dialog.moc"
