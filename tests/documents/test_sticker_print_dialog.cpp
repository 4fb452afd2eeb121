/*
 * Drives the sticker print dialog from opening to paper and PDF against a fake backend. The dialog
 * first makes a code for every label and posts them all in one request; printing and downloading
 * appear only once that save has succeeded. A failed save offers a retry, and a label that cannot
 * get a code stops the whole batch before anything is sent. After the save, the counts typed into
 * the list drive the totals, the print job and the PDF, whose text and barcodes are read back to
 * check them.
 */
#include "stickers/sticker_print_dialog.h"
#include "stickers/sticker_print_dialog_view.h"

#include "sticker_test_tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using Reply = FakeBackend::Reply;

namespace
{

const QString kPath = QStringLiteral("/bulk_inventory.php");

// The copies 2, 1 and 3 add up to the 6 stickers expected below. The first label brings an old
// code that must be replaced, and the second has no price, batch or expiry.
QList<StickerLabel> threeLabels()
{
    return { StickerLabel(345, QStringLiteral("Dolo 650"), 45.9, QStringLiteral("OLD"), QStringLiteral("AB1"),
                 QStringLiteral("2026-03-31"), 2),
        StickerLabel(346, QStringLiteral("Crocin"), 0, QString(), QString(), QString(), 1),
        StickerLabel(347, QStringLiteral("Azee 500"), 80, QString(), QStringLiteral("Z9"), QString(), 3) };
}

} // namespace

class TestStickerPrintDialog : public QObject
{
    Q_OBJECT

    StickerPrintDialog *open(const QList<StickerLabel> &labels, QWidget *parent)
    {
        showStickerPrintDialog(parent, labels);
        // The dialog is looked up by its type among the open ones, since the call above hands back
        // no pointer that is used here.
        auto *d = openDialog<StickerPrintDialog>();
        // Stops the whole run, because the callers use the returned pointer unchecked and QVERIFY
        // cannot leave a function that returns a value.
        if (!d || !QTest::qWaitForWindowExposed(d))
            qFatal("dialog not shown");
        return d;
    }

private slots:
    void emptyList_opensNothing()
    {
        // With no labels there is nothing to save or print, so the call must return without
        // showing a dialog.
        StickerDesk desk;
        showStickerPrintDialog(&desk.window, {});
        QVERIFY(!openDialog<StickerPrintDialog>());
    }

    void codesAreStoredBeforeAnythingCanBePrinted()
    {
        StickerDesk desk;
        Reply slow = Reply::json(QByteArray(R"({"success":true})"));
        // Keeps the save pending for 300 ms, so that the state before the answer can be checked.
        slow.delayMs = 300;
        desk.backend.on("POST", kPath, slow);
        auto *d = open(threeLabels(), &desk.window);
        auto *print = child<QPushButton>(d, "printButton");
        QVERIFY(child<QLabel>(d, "savingText")->isVisible());
        // The button must stay hidden until the codes are stored; otherwise a sticker could carry
        // a code the backend does not know.
        QVERIFY(!print->isVisible());
        QCOMPARE(child<QPushButton>(d, "closeButton")->text(), QStringLiteral("Close"));
        QTRY_COMPARE(desk.saves().size(), 1);
        // All labels travel in one request. Each code joins the pharmacy id and the purchase id,
        // here 12 and 345, as P12-345. The comparison is by bytes, so the order of the keys counts
        // too.
        QCOMPARE(desk.saves().first().body,
            QByteArray(R"({"action":"save_barcode","items":[{"purchase_id":345,"barcode":"P12-345"},)"
                       R"({"purchase_id":346,"barcode":"P12-346"},{"purchase_id":347,"barcode":"P12-347"}]})"));
        QTRY_VERIFY(print->isVisible());
        // The label's former code "OLD" has been replaced by the one just stored.
        QCOMPARE(d->labels().first().barcode(), QStringLiteral("P12-345"));
        QCOMPARE(print->text(), QStringLiteral("Print 6"));
        QCOMPARE(child<QPushButton>(d, "closeButton")->text(), QStringLiteral("Done"));
        // Typing goes straight into the first count.
        auto *list = child<QTableView>(d, "labelList");
        QCOMPARE(QApplication::focusWidget(), list);
        // The digit opens an editor that takes the focus, which is why Return goes to the focused
        // widget and not to the list. The first count goes from 2 to 4, so the total is 4 + 1 + 3
        // = 8.
        QTest::keyClick(list, Qt::Key_4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(print->text(), QStringLiteral("Print 8"));
        QCOMPARE(child<QLabel>(d, "notice")->text(),
            QStringLiteral("3 medicine(s) \u2022 8 sticker(s) \u2014 match batch on each sticker before sticking."));
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("\u20b945.90"));
        // The second label's price is 0, which is shown as an empty cell rather than as a zero
        // amount.
        QCOMPARE(list->model()->index(1, 1).data().toString(), QString());
        QCOMPARE(list->model()->index(0, 2).data().toString(), QStringLiteral("4"));
    }

    // The backend's own message is shown whenever it is text, also with an HTTP 500 status.
    void failedSave_showsWhyAndRetrySendsTheSameCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with message")
            << 200 << QByteArray(R"({"success":false,"message":"Column missing"})") << "Column missing";
        // The message here is a number, not text, so the dialog falls back to its own wording.
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false,"message":5})") << "Could not save codes";
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"message":"Database down"})")
                                      << "Database down";
    }
    void failedSave_showsWhyAndRetrySendsTheSameCodes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        StickerDesk desk;
        // The queued reply answers the first save only; the standing one set next then answers the
        // retry.
        desk.backend.queue("POST", kPath, Reply::json(body, status));
        desk.backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        auto *d = open(threeLabels(), &desk.window);
        auto *error = child<QLabel>(d, "errorText");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        QVERIFY(!child<QPushButton>(d, "printButton")->isVisible());
        QVERIFY(!child<QPushButton>(d, "downloadButton")->isVisible());
        QTest::mouseClick(child<QPushButton>(d, "retryButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QPushButton>(d, "printButton")->isVisible());
        QCOMPARE(desk.saves().size(), 2);
        // The retry must repeat the first request byte for byte, so that the stored codes are the
        // ones the dialog made at first.
        QCOMPARE(desk.saves().at(1).body, desk.saves().at(0).body);
    }

    // Three reasons why no code can be made: no pharmacy id, no purchase id, or a code too long to
    // print so that it scans.
    void refusedCodes_areNeitherMadeNorStored_data()
    {
        QTest::addColumn<std::optional<QString>>("pharmacyId");
        QTest::addColumn<int>("purchaseId");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pharmacy id") << std::optional<QString>() << 345
                                        << QStringLiteral("No pharmacy is logged in, so no sticker codes were made "
                                                          "\u2014 log in again to print stickers");
        // Id 0 stands for a label without a purchase line; StickerLabel::fromStock() also gives 0
        // for an id it cannot read.
        QTest::newRow("no purchase line")
            << std::optional<QString>(QStringLiteral("12")) << 0
            << QStringLiteral(
                   "\u201cPantocid DSR\u201d has no purchase line, so no sticker code was made and nothing was saved");
        // Both ids still fit a 32-bit int, so length is the only obstacle: 1 + 10 + 1 + 10 = 22
        // characters.
        QTest::newRow("too long to scan")
            << std::optional<QString>(QStringLiteral("2147483647")) << 2147483600
            << QStringLiteral("\u201cPantocid DSR\u201d has a code too long to print so that it scans: "
                              "P2147483647-2147483600");
    }
    void refusedCodes_areNeitherMadeNorStored()
    {
        QFETCH(std::optional<QString>, pharmacyId);
        QFETCH(int, purchaseId);
        QFETCH(QString, message);
        StickerDesk desk(pharmacyId);
        QList<StickerLabel> labels = threeLabels();
        // The refused label sits between two others, which shows that one such label keeps the
        // whole list from being saved.
        labels[1] = StickerLabel(purchaseId, QStringLiteral("Pantocid DSR"), 0, {}, {}, {}, 1);
        auto *d = open(labels, &desk.window);
        auto *error = child<QLabel>(d, "errorText");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        // That nothing is sent cannot be polled for, so the test allows a request some time to
        // arrive before checking that none did.
        QTest::qWait(100);
        QVERIFY(desk.saves().isEmpty());
        // A missing pharmacy id must not be turned into 0 and built into a code that looks valid.
        for (const StickerLabel &l : d->labels())
            QVERIFY(!l.barcode().startsWith(QStringLiteral("P0-")));
        QVERIFY(!child<QPushButton>(d, "printButton")->isVisible());
        QVERIFY(!child<QPushButton>(d, "downloadButton")->isVisible());
    }

    void countsFromTheKeyboard_printInOrder()
    {
        StickerDesk desk;
        desk.backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        auto *d = open(threeLabels(), &desk.window);
        auto *print = child<QPushButton>(d, "printButton");
        QTRY_VERIFY(print->isVisible());
        auto *list = child<QTableView>(d, "labelList");
        // Emptied falls back to the label's own 2; "0" counts as 1; 1500 as 999 while the field keeps it.
        QVERIFY(typeCount(list, 0, 2, QString()));
        QVERIFY(typeCount(list, 1, 2, QStringLiteral("0")));
        QVERIFY(typeCount(list, 2, 2, QStringLiteral("1500")));
        QCOMPARE(d->totalStickers(), 2 + 1 + 999);
        QCOMPARE(print->text(), QStringLiteral("Print 1002"));
        // The cell still shows the 1500 that was typed, although the total counts it as 999.
        QCOMPARE(list->model()->index(2, 2).data().toString(), QStringLiteral("1500"));
        // Brings the total back to 2 + 1 + 3 = 6 before printing, so the capped count does not end
        // up in the job.
        QVERIFY(typeCount(list, 2, 2, QStringLiteral("3")));
        QCOMPARE(print->text(), QStringLiteral("Print 6"));

        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(desk.env.printer.jobNames, QStringList { QStringLiteral("Medicine Stickers") });
        QTRY_COMPARE(desk.env.printer.pdfFiles.size(), 1);
        const QString text = PdfTools::text(desk.env.printer.pdfFiles.first());
        QStringList names;
        // Picks out only the lines that are exactly a medicine's name; their sequence gives the
        // order and the copies of the printed stickers.
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line == QLatin1String("Dolo 650") || line == QLatin1String("Crocin")
                || line == QLatin1String("Azee 500"))
                names << line;
        QCOMPARE(names, QStringList({ "Dolo 650", "Dolo 650", "Crocin", "Azee 500", "Azee 500", "Azee 500" }));
        // Three codes are expected from six stickers, so the repeats do not show here; the names
        // above account for the copies.
        QCOMPARE(decodeCode128(desk.env.printer.pdfFiles.first()), QStringList({ "P12-345", "P12-346", "P12-347" }));
        // Printing leaves the dialog open for another run or the PDF.
        QVERIFY(d->isVisible());
        QVERIFY(toastTexts().isEmpty());
    }

    void noticeAndPrintTotal_followEachKeystroke()
    {
        StickerDesk desk;
        desk.backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        auto *d = open(threeLabels(), &desk.window);
        auto *print = child<QPushButton>(d, "printButton");
        QTRY_VERIFY(print->isVisible());
        auto *list = child<QTableView>(d, "labelList");
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 2));
        // F2 opens the editor on the count cell without typing anything into it.
        QTest::keyClick(list, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        // The search may also return editors that are no longer shown, so the visible one is
        // taken.
        for (QLineEdit *e : list->findChildren<QLineEdit *>(QStringLiteral("stickerCountEditor")))
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        // Selects the old count so that the next digit replaces it: 1 + 1 + 3 = 5, and with the
        // second digit 12 + 1 + 3 = 16.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("1"));
        QCOMPARE(print->text(), QStringLiteral("Print 5"));
        QTest::keyClicks(editor, QStringLiteral("2"));
        // No Enter yet: the editor is still open and the figures already follow it.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("12"));
        QCOMPARE(print->text(), QStringLiteral("Print 16"));
        QCOMPARE(child<QLabel>(d, "notice")->text(),
            QStringLiteral("3 medicine(s) \u2022 16 sticker(s) \u2014 match batch on each sticker before sticking."));
        // Typing in the middle keeps the cursor where the clerk put it.
        QTest::keyClick(editor, Qt::Key_Left);
        // The cursor stands between 1 and 2, so the 0 makes 102 and the total 102 + 1 + 3 = 106.
        // If refreshing the totals rewrote the field, the cursor would jump to the end and the
        // text would read 120.
        QTest::keyClicks(editor, QStringLiteral("0"));
        QCOMPARE(editor->text(), QStringLiteral("102"));
        QCOMPARE(print->text(), QStringLiteral("Print 106"));
    }

    void download_writesTheFileOrNothing()
    {
        StickerDesk desk;
        desk.backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        desk.env.clock.current = QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9));
        auto *d = open(threeLabels(), &desk.window);
        auto *download = child<QPushButton>(d, "downloadButton");
        QTRY_VERIFY(download->isVisible());
        // An empty answer plays the user closing the file dialog. The dialog is asked once with
        // the suggested name, and no toast may claim a download.
        desk.env.dialogs.setNextAnswer(std::nullopt);
        QTest::mouseClick(download, Qt::LeftButton);
        QCOMPARE(desk.env.dialogs.asked.size(), 1);
        QCOMPARE(desk.env.dialogs.asked.first().suggestedName, QStringLiteral("medicine_barcodes_20250131_140509.pdf"));
        QVERIFY(toastTexts().isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        desk.env.dialogs.setNextAnswer(path);
        QTest::mouseClick(download, Qt::LeftButton);
        // Compared right after the click, so the file has to be written and the toast shown before
        // the click returns. The 6 is the sum of the labels' own copies, as no count was edited.
        QCOMPARE(toastTexts(), QStringList { QStringLiteral("6 sticker(s) downloaded as PDF") });
        QCOMPARE(PdfTools::pageCount(path), 1);
        QCOMPARE(decodeCode128(path), QStringList({ "P12-345", "P12-346", "P12-347" }));
        // Counts the stickers that carry this code, which must match the third label's 3 copies.
        QCOMPARE(stickersWithCode(path, QStringLiteral("P12-347")), 3);
        QVERIFY(d->isVisible());
    }
};

QTEST_MAIN(TestStickerPrintDialog)
#include "test_sticker_print_dialog.moc"
