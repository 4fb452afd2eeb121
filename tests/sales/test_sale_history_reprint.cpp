/*
 * Exercises the print and PDF buttons in the rows of the sale history panel, against a fake
 * backend, printer and save dialog. Each test opens the panel on a standing list answer, then
 * queues a detail answer and clicks a row's button. List and detail requests post to the same
 * address, so the detail answer is queued only once the panel is open. The work behind a click is
 * asynchronous, so results are awaited before counts are compared.
 */
#include "sale_history_fixture.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace HistoryTest;

class TestSaleHistoryReprint : public QObject
{
    Q_OBJECT

private slots:
    // The first print fetches the bill and the second reuses that detail. A filter change drops
    // the cached detail, so the third print has to fetch again: three PDFs from two detail
    // requests.
    void printTwice_usesTheCachedDetail_untilAFilterChange()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({bill(7, "INV-7"), bill(8, "INV-8")})));
        auto panel = s.openPanel();
        s.backend.queue("POST", "/sales.php", Reply::json(detailAnswer(bill(8, "INV-8"), QJsonArray{item("Dolo 650", 15, 30)})));

        clickAction(*panel, 1, SaleHistoryDelegate::Action::Print);
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        QCOMPARE(s.bodies("detail"), QList<QByteArray>{R"({"action":"detail","invoice_id":8})"});
        QCOMPARE(s.env.printer.jobNames, QStringList{"invoice_INV-8"});
        const QString text = pdfText(s.env.printer.pdfFiles.first());
        QVERIFY2(text.contains("Dolo 650"), qPrintable(text));
        QVERIFY(text.contains("Shanti Medical Hall"));
        // The mark must be gone before the next click, because a click on a busy row starts
        // nothing.
        QTRY_VERIFY(!panel->model().isBusy(8));

        clickAction(*panel, 1, SaleHistoryDelegate::Action::Print);
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 2);
        QCOMPARE(s.count("detail"), 1);

        auto *status = panel->findChild<QComboBox *>("statusFilter");
        status->setCurrentIndex(status->findData("completed"));
        QTRY_VERIFY(!panel->isLoading());
        QVERIFY(!panel->hasCachedDetail(8));
        s.backend.queue("POST", "/sales.php", Reply::json(detailAnswer(bill(8, "INV-8"))));
        clickAction(*panel, 1, SaleHistoryDelegate::Action::Print);
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 3);
        QCOMPARE(s.count("detail"), 2);
        // One list request comes from opening the panel, the other from the filter change.
        QCOMPARE(s.count("list"), 2); // the buttons never opened the detail view's reload
    }

    void downloadPdf_savesTheInvoice()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({bill(7, "INV-7")})));
        auto panel = s.openPanel();
        s.backend.queue("POST", "/sales.php", Reply::json(detailAnswer(bill(7, "INV-7"), QJsonArray{item("Crocin", 10, 25)})));
        QTemporaryDir dir;
        const QString path = dir.filePath("invoice.pdf");
        s.env.dialogs.setNextAnswer(path);
        clickAction(*panel, 0, SaleHistoryDelegate::Action::DownloadPdf);
        QTRY_VERIFY(QFile::exists(path));
        QCOMPARE(s.env.dialogs.asked.first().suggestedName, QStringLiteral("invoice_INV-7.pdf"));
        QVERIFY(pdfText(path).contains("Crocin"));
        // Saving a PDF must not also start a print job.
        QVERIFY(s.env.printer.jobNames.isEmpty());
        QTRY_VERIFY(toastMessages().contains("PDF saved: invoice.pdf"));
        QVERIFY(!waitForDialog<QDialog>(100)); // a button press does not open the bill
    }

    // Bill 7 answers after 800 ms and bill 8 after 100 ms, so the later action finishes first
    // while the earlier one still runs.
    void overlappingActions_keepTheirOwnBusyMarks()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({bill(7, "INV-7"), bill(8, "INV-8")})));
        auto panel = s.openPanel();
        auto slowA = Reply::json(detailAnswer(bill(7, "INV-7")));
        slowA.delayMs = 800;
        s.backend.queue("POST", "/sales.php", slowA);
        clickAction(*panel, 0, SaleHistoryDelegate::Action::Print);
        QVERIFY(panel->model().isBusy(7));
        // Waits until the request for bill 7 is out, so that it takes the slow answer and the one
        // queued next is left for bill 8.
        QTRY_COMPARE(s.count("detail"), 1);

        auto fastB = Reply::json(detailAnswer(bill(8, "INV-8")));
        fastB.delayMs = 100;
        s.backend.queue("POST", "/sales.php", fastB);
        clickAction(*panel, 1, SaleHistoryDelegate::Action::DownloadPdf); // the save dialog is cancelled
        QVERIFY(panel->model().isBusy(8));
        QVERIFY(panel->model().isBusy(7));
        QTRY_VERIFY(!panel->model().isBusy(8));
        QVERIFY(panel->model().isBusy(7)); // B finishing leaves A's mark alone
        QCOMPARE(s.env.printer.pdfFiles.size(), 0);

        // A busy bill's buttons are a spinner: a click there starts nothing.
        clickAction(*panel, 0, SaleHistoryDelegate::Action::Print);
        QTRY_VERIFY(!panel->model().isBusy(7));
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        // Leaves time for a wrongly started second print to show up before the count is checked
        // again.
        QTest::qWait(100);
        QCOMPARE(s.env.printer.pdfFiles.size(), 1);
        QCOMPARE(s.count("detail"), 2);
    }

    void detailFailure_forPrint_showsTheMessage_andClearsTheMark()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({bill(7, "INV-7")})));
        auto panel = s.openPanel();
        // The answer claims success but carries a list where the bill object belongs, so it must
        // be handled as a failed load.
        s.backend.queue("POST", "/sales.php", Reply::json(QByteArray(R"({"success":true,"invoice":[]})")));
        clickAction(*panel, 0, SaleHistoryDelegate::Action::Print);
        QTRY_VERIFY(toastMessages().contains("Failed to load bill"));
        QVERIFY(!panel->model().isBusy(7));
        QVERIFY(s.env.printer.jobNames.isEmpty());
    }
};

QTEST_MAIN(TestSaleHistoryReprint)
#include "test_sale_history_reprint.moc"
