/*
 * Drives the barcode reprint dialog through keys and mouse clicks against a fake backend, and
 * checks what it shows, sends, prints and returns. It can list rows by stock search or by picking
 * a purchase bill; printing or downloading then stores codes for ticked rows that lack one and
 * makes the sticker PDF. Each test starts with a new desk and an open dialog, and changes the
 * backend's answers before the action that asks for them. Several tests wait a little longer than
 * an event could take, to prove that nothing more happens. Printed PDFs are read back with
 * pdftoppm and zbarimg.
 */
#include "stickers/barcode_reprint_dialog.h"
#include "stickers/barcode_reprint_dialog_view.h"

#include "sticker_test_tools.h"

#include "app_theme.h"
#include "retry_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using Reply = FakeBackend::Reply;

namespace
{

// Searches, bill lists, bill lines and saves share this path. Requests are told apart by method
// and by the "action" query, so replacing the GET answer changes it for all three kinds of list.
const QString kPath = QStringLiteral("/bulk_inventory.php");

/// Stock 1 has the stored code P12-345, stock 2 none, stock 3 no tabs left.
const QByteArray kStock = R"({"success":true,"items":[
 {"stock_id":1,"purchase_id":345,"item_name":"Dolo 650","batch_number":"AB1","expiry_date":"2026-03-31",
  "current_quantity":25,"units_per_pack":10,"sales_price":"30","barcode":"P12-345"},
 {"stock_id":2,"purchase_id":"346","item_name":"Crocin","batch_number":"CR7","expiry_date":"2027-01-31 00:00:00",
  "current_quantity":"30","units_per_pack":10,"sales_price":20,"barcode":""},
 {"stock_id":3,"purchase_id":347,"item_name":"Azee 500","batch_number":"Z9","current_quantity":0,
  "units_per_pack":3}]})";

// The second bill has no invoice number, only a distributor. Tests that pick a bill take the first
// row, INV-77.
const QByteArray kBills = R"({"success":true,"bills":[
 {"invoice_no":"INV-77","merchant_name":"ABC Pharma","purchase_date":"2025-01-31","items":2,"strips":12},
 {"invoice_no":"","merchant_name":"Zed Distributors","purchase_date":"2025-01-20","items":1,"strips":1}]})";

/// Bill lines as the backend sends them: each names the stock batch it created.
const QByteArray kBillItems = R"({"success":true,"items":[
 {"purchase_id":501,"stock_id":71,"item_name":"Pan 40","manufacturer":"Alkem","batch_number":"P1",
  "expiry_date":"2027-05-31","quantity":10,"free_qty":2,"units_per_pack":15,"purchase_rate":80,"sales_price":120,
  "gst_percent":12,"scheme":"10+2","discount_percent":0,"barcode":"HAND-42/x","invoice_no":"INV-77"},
 {"purchase_id":502,"stock_id":72,"item_name":"Shelcal","manufacturer":"Torrent","batch_number":"S2",
  "expiry_date":"2028-08-31","quantity":3,"free_qty":0,"units_per_pack":15,"purchase_rate":90,"sales_price":130,
  "gst_percent":12,"scheme":"","discount_percent":0,"barcode":""}]})";

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by how
// bright it looks. Black gives 0 and white 1.
double luminance(const QColor &c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The WCAG contrast ratio, the same whichever colour comes first. Equal colours give 1, and black
// on white gives 1.05 / 0.05 = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
// It tells whether two fills look the same, which contrast cannot do for colours of equal
// brightness.
int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

/// A button as painted in its dialog: its fill (just inside the left border, halfway down) and the colour of
/// its label, the painted colour farthest from that fill.
struct Painted {
    QColor fill;
    // Stays an invalid colour if no pixel inside the button differs in luminance from the fill.
    QColor ink;
};

// Grabs the button's area from the dialog and not from the button itself, so an unfilled button
// shows the dialog's background behind it, as on screen.
Painted painted(QWidget *dialog, QWidget *button)
{
    const QImage image = dialog->grab(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())).toImage();
    Painted out;
    out.fill = image.pixelColor(4, image.height() / 2);
    // A colour has contrast 1 with itself, so only pixels that stand out from the fill can become
    // the ink. The scan keeps 3 pixels away from the edges to leave the border out.
    double best = 1;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (const double c = contrast(image.pixelColor(x, y), out.fill); c > best) {
                best = c;
                out.ink = image.pixelColor(x, y);
            }
    return out;
}

Reply delayed(const QByteArray &body, int ms)
{
    Reply r = Reply::json(body);
    r.delayMs = ms;
    return r;
}

} // namespace

class TestBarcodeReprintDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<StickerDesk> desk;
    // Finishes when the dialog closes: true after the print path, even if the print was cancelled,
    // and no value when the dialog is dismissed.
    Future<std::optional<bool>> result;
    // Not owned here. It is found among the open windows after the dialog is shown, and is cleared
    // in cleanup() before the desk goes.
    BarcodeReprintDialog *d = nullptr;

    // Types into the field and presses Enter, so the dialog's own key handling is tested too. It
    // returns at once; callers wait for the rows.
    void search(const QString &text)
    {
        auto *field = child<QLineEdit>(d, "searchField");
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString summary() const { return child<QLabel>(d, "summary")->text(); }
    // A hidden label counts as no message, whatever old text it still holds.
    QString bodyMessage() const
    {
        auto *m = child<QLabel>(d, "bodyMessage");
        return m->isVisible() ? m->text() : QString();
    }
    // The GET answer must already be a list of bills, or the wait below runs out.
    void enterPurchaseMode()
    {
        QTest::mouseClick(child<QPushButton>(d, "purchaseChip"), Qt::LeftButton);
        QTRY_VERIFY(!d->bills().isEmpty());
    }
    // Replaces the GET answer for later requests as well, so a test that searches bills afterwards
    // must set the bill list again. The bill list must already have a first row.
    void pickFirstBill(const QByteArray &items = kBillItems, int delayMs = 0)
    {
        desk->backend.on("GET", kPath, delayed(items, delayMs));
        auto *list = child<QListView>(d, "billList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    }
    void setRow(int row, bool tick)
    {
        auto *rows = child<QTableView>(d, "rowList");
        QStandardItemModel *m = qobject_cast<QStandardItemModel *>(rows->model());
        rows->setFocus();
        rows->setCurrentIndex(m->index(row, 0));
        // Space toggles, so it is pressed only when the tick differs from the one wanted; asking
        // twice for the same state changes nothing.
        if ((m->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked) != tick)
            QTest::keyClick(rows, Qt::Key_Space);
    }

private slots:
    void init()
    {
        desk = std::make_unique<StickerDesk>();
        // Default answers: the three stock rows for each GET, and success for each save. They are
        // in place before the dialog opens, and tests override them as needed.
        desk->backend.on("GET", kPath, Reply::json(kStock));
        desk->backend.on("POST", kPath, Reply::json(QByteArray(R"({"success":true})")));
        result = showBarcodeReprintDialog(&desk->window);
        d = openDialog<BarcodeReprintDialog>();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
    }
    void cleanup()
    {
        // Tests that print have already closed the dialog, and rejecting through the old pointer
        // would then be wrong, so an open one is looked for first.
        if (openDialog<BarcodeReprintDialog>())
            d->reject();
        // One pass of the event loop lets the closing finish while the window and the backend
        // still exist.
        QTest::qWait(0);
        d = nullptr;
        desk.reset();
    }

    void stockSearch_listsTicksAndCounts()
    {
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "searchField"));
        QCOMPARE(bodyMessage(), QStringLiteral("Search above to list batches"));
        search(QStringLiteral("d"));
        QCOMPARE(toastTexts(), QStringList { QStringLiteral("Type at least 2 letters to search") });
        // Gives a request that should not have been sent time to arrive, so the empty list below
        // means something.
        QTest::qWait(50);
        QVERIFY(desk->gets(QStringLiteral("stock_list")).isEmpty());
        QVERIFY(!child<QPushButton>(d, "printButton")->isEnabled());

        // The blanks around the text must be cut off before it is sent, as the query below is just
        // "do".
        search(QStringLiteral(" do "));
        QTRY_COMPARE(d->shownRows().size(), 3);
        const auto sent = desk->gets(QStringLiteral("stock_list"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query(QStringLiteral("search")), QStringLiteral("do"));
        QVERIFY(!sent.first().rawQuery.contains("filter"));
        // Rows in stock are ticked by default and are known by their stock id. Stock 3 has no tabs
        // left, so it is listed but not ticked.
        QCOMPARE(d->ticked(), QSet<int>({ 1, 2 }));
        auto *rows = child<QTableView>(d, "rowList");
        // The count starts at the full strips in stock: 25 tabs in packs of 10 give 2, and 30 give
        // 3. The empty batch shows 1 and not 0.
        QCOMPARE(rows->model()->index(0, 2).data().toString(), QStringLiteral("2"));
        QCOMPARE(rows->model()->index(1, 2).data().toString(), QStringLiteral("3"));
        QCOMPARE(rows->model()->index(2, 2).data().toString(), QStringLiteral("1"));
        QVERIFY(!(rows->model()->index(2, 0).flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(summary(), QStringLiteral("2 batch(es) \u2022 5 sticker(s)"));
        // Count fields are keyed by row; an all-digit text too long for a number counts as 999.
        QVERIFY(typeCount(rows, 1, 2, QStringLiteral("99999999999")));
        // The typed count is held at 999, and the other ticked row still adds its 2.
        QCOMPARE(summary(), QStringLiteral("2 batch(es) \u2022 1001 sticker(s)"));
        setRow(0, false);
        QCOMPARE(summary(), QStringLiteral("1 batch(es) \u2022 999 sticker(s)"));
        // The count of an unticked row is locked, so a number cannot be typed where it would have
        // no effect.
        QVERIFY(!(rows->model()->index(0, 2).flags() & Qt::ItemIsEditable));
        QTest::mouseClick(child<QPushButton>(d, "selectAllButton"), Qt::LeftButton);
        // Selecting all skips the batch without stock, so the result is the same as the default
        // ticks.
        QCOMPARE(d->ticked(), QSet<int>({ 1, 2 }));
        QTest::mouseClick(child<QPushButton>(d, "clearTicksButton"), Qt::LeftButton);
        QVERIFY(d->ticked().isEmpty());
        QVERIFY(!child<QPushButton>(d, "printButton")->isEnabled());
    }

    void newSearch_dropsTicksOfUnlistedRowsAndStaleAnswers()
    {
        // Two queued answers, used in order: the first search gets three rows after 400 ms, the
        // second gets one row at once.
        desk->backend.queue("GET", kPath, delayed(kStock, 400));
        desk->backend.queue("GET", kPath,
            Reply::json(QByteArray(R"({"items":[{"stock_id":2,"purchase_id":346,"item_name":"Crocin",)"
                                   R"("current_quantity":30,"units_per_pack":10}]})")));
        search(QStringLiteral("do"));
        // The first request has to reach the backend before the second is made, or the slow answer
        // could go to the wrong search.
        QTRY_COMPARE(desk->gets(QStringLiteral("stock_list")).size(), 1);
        // A second search overtakes the slow first one.
        child<QPushButton>(d, "searchButton")->setEnabled(true);
        search(QStringLiteral("cr"));
        QTRY_COMPARE(d->shownRows().size(), 1);
        // Longer than the 400 ms delay, so the first answer has come in by now and must have been
        // ignored.
        QTest::qWait(600);
        QCOMPARE(d->shownRows().size(), 1);
        QCOMPARE(d->shownRows().first().value(QStringLiteral("item_name")).toString(), QStringLiteral("Crocin"));

        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        desk->backend.on("GET", kPath,
            Reply::json(QByteArray(R"({"items":[{"stock_id":2,"purchase_id":346,"item_name":"Crocin",)"
                                   R"("current_quantity":30,"units_per_pack":10}]})")));
        search(QStringLiteral("cr"));
        QTRY_COMPARE(d->shownRows().size(), 1);
        // Stock 1 is no longer listed, so its tick is gone; otherwise a batch the clerk cannot see
        // would be printed.
        QCOMPARE(d->ticked(), QSet<int>({ 2 }));
        QCOMPARE(summary(), QStringLiteral("1 batch(es) \u2022 3 sticker(s)"));
    }

    void searchFailure_keepsRowsAndSaysWhy()
    {
        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        // The answer carries its own message, and the toast must show that text rather than a
        // general one.
        desk->backend.on("GET", kPath, Reply::json(QByteArray(R"({"success":false,"message":"Busy"})"), 503));
        search(QStringLiteral("cr"));
        QTRY_VERIFY(!toastTexts().isEmpty());
        QCOMPARE(toastTexts().last(), QStringLiteral("Busy"));
        QCOMPARE(d->shownRows().size(), 3);
        // The button must be usable again after a failure, so the clerk can search once more.
        QVERIFY(child<QPushButton>(d, "searchButton")->isEnabled());
    }

    void print_storesOnlyMissingCodesAndPrintsStoredOnesUnchanged()
    {
        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        QTest::mouseClick(child<QPushButton>(d, "printButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(desk->saves().size(), 1);
        // Only the row without a code is sent. The new code is built from pharmacy 12 and purchase
        // 346, and the id goes out as a number although the stock list gave it as text.
        QCOMPARE(desk->saves().first().body,
            QByteArray(R"({"action":"save_barcode","items":[{"purchase_id":346,"barcode":"P12-346"}]})"));
        QCOMPARE(result.value(), std::optional<bool>(true));
        QCOMPARE(toastTexts(), QStringList { QStringLiteral("5 sticker(s) sent to printer") });
        QCOMPARE(desk->env.printer.pdfFiles.size(), 1);
        const QString pdf = desk->env.printer.pdfFiles.first();
        QCOMPARE(decodeCode128(pdf), QStringList({ "P12-345", "P12-346" }));
        // Reading the bars gives each code once, however many stickers carry it, so the copies are
        // counted from the page text: 2 strips of the first batch and 3 of the second.
        QCOMPARE(stickersWithCode(pdf, QStringLiteral("P12-345")), 2);
        QCOMPARE(stickersWithCode(pdf, QStringLiteral("P12-346")), 3);
    }

    void storedCodesGoIntoTheirRows_soTheNextExportStoresNothing()
    {
        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        QTemporaryDir dir;
        // The answer to the file dialog has to be set before the click that opens it.
        desk->env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("a.pdf")));
        QTest::mouseClick(child<QPushButton>(d, "downloadButton"), Qt::LeftButton);
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("5 sticker(s) downloaded as PDF") });
        QCOMPARE(desk->saves().size(), 1);
        auto *rows = child<QTableView>(d, "rowList");
        // This role holds the row's second line. It now ends with the new code, which shows that
        // the stored code was put into the row and not only sent away.
        QVERIFY(rows->model()->index(1, 1).data(Qt::UserRole + 1).toString().endsWith(QStringLiteral("P12-346")));
        desk->env.dialogs.setNextAnswer(dir.filePath(QStringLiteral("b.pdf")));
        QTest::mouseClick(child<QPushButton>(d, "downloadButton"), Qt::LeftButton);
        QTest::qWait(100);
        // Still the one save from the first download: both rows have codes now, so there is
        // nothing to store.
        QCOMPARE(desk->saves().size(), 1);
        QVERIFY(d->isVisible());
        // Unlike printing, a download leaves the dialog open and its result pending.
        QVERIFY(!result.isFinished());
    }

    void refusals_printNothing_data()
    {
        QTest::addColumn<QByteArray>("stock");
        QTest::addColumn<QByteArray>("saveAnswer");
        QTest::addColumn<QString>("message");
        // How many save requests may reach the backend: 0 when the dialog refuses by itself, 1
        // when the backend is the one to refuse.
        QTest::addColumn<int>("saves");
        QTest::newRow("no purchase link")
            << QByteArray(R"({"items":[{"stock_id":4,"purchase_id":0,"item_name":"Vicks","current_quantity":5}]})")
            << QByteArray(R"({"success":true})")
            << QStringLiteral("\u201cVicks\u201d has no purchase link \u2014 open Stock \u2192 Edit first") << 0;
        QTest::newRow("save refused") << kStock << QByteArray(R"({"success":false})")
                                      << QStringLiteral("Could not save new codes \u2014 try again") << 1;
        // The batch number is a JSON number where the other rows have text, and the row must end
        // in a message instead of a sticker.
        QTest::newRow("malformed row") << QByteArray(
            R"({"items":[{"stock_id":4,"purchase_id":9,"item_name":"Vicks","batch_number":7,)"
            R"("current_quantity":5}]})")
                                       << QByteArray(R"({"success":true})") << QStringLiteral("Print failed") << 0;
        // The rupee sign lies outside ASCII, so Code 128 cannot carry it. The message names the
        // item and the code, so the clerk can find and change it.
        QTest::newRow("code a scanner cannot type")
            << QByteArray(R"({"items":[{"stock_id":4,"purchase_id":9,"item_name":"Vicks","barcode":"\u20b9-12",)"
                          R"("current_quantity":5}]})")
            << QByteArray(R"({"success":true})")
            << QStringLiteral("\u201cVicks\u201d has a code with characters a bar code cannot carry: \u20b9-12") << 0;
    }
    void refusals_printNothing()
    {
        QFETCH(QByteArray, stock);
        QFETCH(QByteArray, saveAnswer);
        QFETCH(QString, message);
        QFETCH(int, saves);
        desk->backend.on("GET", kPath, Reply::json(stock));
        desk->backend.on("POST", kPath, Reply::json(saveAnswer));
        // Any two letters would do, since the fake backend sends the same rows whatever is
        // searched for.
        search(QStringLiteral("vi"));
        QTRY_VERIFY(!d->shownRows().isEmpty());
        QTest::mouseClick(child<QPushButton>(d, "printButton"), Qt::LeftButton);
        QTRY_COMPARE(toastTexts(), QStringList { message });
        QTest::qWait(50);
        QCOMPARE(desk->saves().size(), saves);
        // No job name means that the printer was never asked, not merely that no PDF came out.
        QVERIFY(desk->env.printer.jobNames.isEmpty());
        QVERIFY(d->isVisible());
        // After a refusal the dialog is ready for another try.
        QVERIFY(child<QPushButton>(d, "printButton")->isEnabled());
    }

    void withoutPharmacyId_noNewCodeIsMade()
    {
        // init() has already opened a dialog for pharmacy 12. It is closed and its desk removed
        // before a desk without a login takes over the shared application state.
        cleanup();
        desk = std::make_unique<StickerDesk>(std::nullopt);
        desk->backend.on("GET", kPath, Reply::json(kStock));
        result = showBarcodeReprintDialog(&desk->window);
        d = openDialog<BarcodeReprintDialog>();
        QVERIFY(d);
        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        QTest::mouseClick(child<QPushButton>(d, "printButton"), Qt::LeftButton);
        QTRY_VERIFY(!toastTexts().isEmpty());
        QVERIFY2(toastTexts().first().startsWith(QStringLiteral("No pharmacy is logged in")),
            qPrintable(toastTexts().first()));
        // Without a pharmacy id no code can be made, so the whole print stops before saving,
        // although stock 1 has a code and could have been printed.
        QVERIFY(desk->saves().isEmpty());
        QVERIFY(desk->env.printer.jobNames.isEmpty());
        // A stored code needs no pharmacy id: that row alone still prints.
        setRow(1, false);
        QTest::mouseClick(child<QPushButton>(d, "printButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(decodeCode128(desk->env.printer.pdfFiles.first()), QStringList({ "P12-345" }));
        // Two stickers for 25 tabs in packs of 10, the default count of the row that is left
        // ticked.
        QCOMPARE(stickersWithCode(desk->env.printer.pdfFiles.first(), QStringLiteral("P12-345")), 2);
    }

    void cancelledPrint_closesTheDialogWithTrue_andSaysNothingWasSent()
    {
        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        // Acts as the clerk cancelling in the system's print dialog, which comes after the codes
        // are saved.
        desk->env.printer.cancelNext = true;
        QTest::mouseClick(child<QPushButton>(d, "printButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QCOMPARE(result.value(), std::optional<bool>(true));
        // The job did reach the printer once; it was cancelled there and not held back by the
        // dialog.
        QCOMPARE(desk->env.printer.jobNames.size(), 1);
        // The new code was stored before the print dialog opened, so the stock list reloads.
        QCOMPARE(desk->saves().size(), 1);
        QVERIFY(toastTexts().isEmpty());
    }

    void chipsAndButtons_readTheRightWayRoundInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void chipsAndButtons_readTheRightWayRoundInBothThemes()
    {
        QFETCH(bool, dark);
        const AppTheme::Colors colors = AppTheme::colors(dark ? ThemeMode::dark : ThemeMode::light);
        // Applied while the dialog is already open, so this also checks that an open dialog takes
        // on the new theme.
        AppTheme::apply(colors.mode);
        search(QStringLiteral("do"));
        QTRY_COMPARE(d->shownRows().size(), 3);
        // Lets pending style and paint events run before any pixel is read.
        QCoreApplication::processEvents();
        // A single pixel near the corner, clear of the controls, stands for the dialog's
        // background in the comparisons below.
        const QColor background = d->grab(QRect(1, 1, 1, 1)).toImage().pixelColor(0, 0);

        // The selected chip: tinted, its label in the brand colour and readable on the tint.
        const Painted selected = painted(d, child<QPushButton>(d, "stockChip"));
        // The tint must lie between two limits: more than 10 away from the background, so it can
        // be seen, and more than 120 away from the full brand colour, so the chip is not taken for
        // the filled button.
        QVERIFY2(distance(selected.fill, background) > 10, qPrintable(selected.fill.name()));
        QVERIFY2(distance(selected.fill, colors.primary) > 120, qPrintable(selected.fill.name()));
        QVERIFY2(contrast(selected.ink, selected.fill) >= 3, qPrintable(selected.ink.name() + selected.fill.name()));
        // The other chip is not filled at all, with a readable label.
        const Painted other = painted(d, child<QPushButton>(d, "purchaseChip"));
        QVERIFY2(distance(other.fill, background) <= 10, qPrintable(other.fill.name()));
        // WCAG asks for 4.5 for normal text and 3 for large text and controls; the plain chip is
        // held to the stricter one.
        QVERIFY2(contrast(other.ink, other.fill) >= 4.5, qPrintable(other.ink.name()));

        // One filled button, the print button; the rest are outlined or plain on the dialog's own background.
        for (const char *name : { "downloadButton", "closeButton", "selectAllButton", "clearTicksButton" }) {
            const Painted b = painted(d, child<QPushButton>(d, name));
            QVERIFY2(distance(b.fill, background) <= 10, name);
            QVERIFY2(contrast(b.ink, b.fill) >= 3, name);
        }
        const Painted print = painted(d, child<QPushButton>(d, "printButton"));
        QVERIFY2(distance(print.fill, colors.primary) <= 10, qPrintable(print.fill.name()));
        // The theme belongs to the whole application, so light is put back for the tests that
        // follow.
        AppTheme::apply(ThemeMode::light);
    }

    void escape_dismissesWithoutAResult()
    {
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(result.isFinished());
        // No value, as against true after printing, tells the caller that the dialog was
        // dismissed.
        QCOMPARE(result.value(), std::nullopt);
    }

    void billSearch_waits400msAndAPickedBillStaysPicked()
    {
        desk->backend.on("GET", kPath, Reply::json(kBills));
        QElapsedTimer clock;
        // Started before the click, so the measured time includes the whole wait and cannot come
        // out too short.
        clock.start();
        QTest::mouseClick(child<QPushButton>(d, "purchaseChip"), Qt::LeftButton);
        QCOMPARE(bodyMessage(), QStringLiteral("Pick a purchase bill above to list its items"));
        QTRY_COMPARE(desk->gets(QStringLiteral("purchase_bills")).size(), 1);
        QVERIFY2(
            clock.elapsed() >= BarcodeReprintDialog::billSearchDelayMs, qPrintable(QString::number(clock.elapsed())));
        auto bills = desk->gets(QStringLiteral("purchase_bills"));
        QCOMPARE(bills.size(), 1);
        // With an empty field the "search" parameter is left out altogether, and the backend is
        // asked for up to 30 bills.
        QVERIFY(!bills.first().rawQuery.contains("search"));
        QCOMPARE(bills.first().query(QStringLiteral("limit")), QStringLiteral("30"));
        QTRY_COMPARE(d->bills().size(), 2);

        // Typing restarts the wait: one search for the whole word.
        auto *field = child<QLineEdit>(d, "billField");
        QTest::keyClicks(field, QStringLiteral("INV"));
        // The second request in all: three keystrokes led to one search, not three.
        QTRY_COMPARE(desk->gets(QStringLiteral("purchase_bills")).size(), 2);
        QCOMPARE(
            desk->gets(QStringLiteral("purchase_bills")).last().query(QStringLiteral("search")), QStringLiteral("INV"));
        // Enter picks only from a list that answers the text in the field, so the search has to be
        // over before the key is sent.
        QTRY_VERIFY(!d->isLoadingBills());
        QCOMPARE(d->bills().size(), 2);

        // Set before Enter, because picking the bill asks for its lines straight away.
        desk->backend.on("GET", kPath, Reply::json(kBillItems));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(d->shownRows().size(), 2);
        QCOMPARE(field->text(), QStringLiteral("INV-77"));
        QVERIFY(d->pickedBill());
        const auto items = desk->gets(QStringLiteral("purchase_bill_items"));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().query(QStringLiteral("invoice_no")), QStringLiteral("INV-77"));
        QCOMPARE(items.first().query(QStringLiteral("merchant_name")), QStringLiteral("ABC Pharma"));
        QCOMPARE(child<QLabel>(d, "billCardSub")->text(),
            QStringLiteral("ABC Pharma \u2022 2025-01-31 \u2022 2 items \u2022 12 strips"));
        // Bill lines are known by their purchase id with a minus sign, which keeps them apart from
        // the positive stock ids of the other mode.
        QCOMPARE(d->ticked(), QSet<int>({ -501, -502 }));
        // The default count takes in free strips: 10 + 2 for the first line and 3 + 0 for the
        // second make 15.
        QCOMPARE(summary(), QStringLiteral("2 batch(es) \u2022 15 sticker(s)"));
        // Read as bill lines though they carry "stock_id": billed strips, never "0 (0 strips) tabs".
        auto *rowList = child<QTableView>(d, "rowList");
        QCOMPARE(rowList->model()->index(0, 1).data(Qt::UserRole + 1).toString(),
            QStringLiteral("B:P1 \u2022 10 strips billed \u2022 Inv INV-77 \u2022 HAND-42/x"));
        QCOMPARE(rowList->model()->index(1, 1).data(Qt::UserRole + 1).toString(),
            QStringLiteral("B:S2 \u2022 3 strips billed \u2022 no code \u2014 will generate"));
        QVERIFY(child<QPushButton>(d, "printButton")->isEnabled());
        // Showing the picked bill's title was no edit: no search followed.
        QTest::qWait(BarcodeReprintDialog::billSearchDelayMs + 150);
        // Waits out the delay with 150 ms to spare. Had the title put into the field counted as
        // typing, a third search would have been sent and the pick lost.
        QCOMPARE(desk->gets(QStringLiteral("purchase_bills")).size(), 2);
        QVERIFY(d->pickedBill());

        // The hand-typed stored code prints exactly; the missing one is made and stored.
        desk->backend.on("GET", kPath, Reply::json(kBills));
        QTest::mouseClick(child<QPushButton>(d, "printButton"), Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        // Only purchase 502 is saved; HAND-42/x does not look like a generated code but is a
        // stored one, so it must not be replaced.
        QCOMPARE(desk->saves().first().body,
            QByteArray(R"({"action":"save_barcode","items":[{"purchase_id":502,"barcode":"P12-502"}]})"));
        const QString pdf = desk->env.printer.pdfFiles.first();
        QCOMPARE(decodeCode128(pdf), QStringList({ "HAND-42/x", "P12-502" }));
        QCOMPARE(stickersWithCode(pdf, QStringLiteral("HAND-42/x")), 12);
        QCOMPARE(stickersWithCode(pdf, QStringLiteral("P12-502")), 3);
        const QString text = PdfTools::text(pdf);
        // Counts the batch and expiry line on the stickers themselves, with 2027-05-31 shortened
        // to 05/2027.
        QCOMPARE(text.count(QStringLiteral("B:P1 \u2022 E:05/2027")), 12);
        QCOMPARE(text.count(QStringLiteral("B:S2 \u2022 E:08/2028")), 3);
    }

    void enterPicksOnlyFromAListAnsweringTheCurrentText()
    {
        desk->backend.on("GET", kPath, Reply::json(kBills));
        enterPurchaseMode();
        auto *field = child<QLineEdit>(d, "billField");
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Z"));
        // Pressed before the delayed search for "Z" has run, so the bills on show still answer the
        // empty field. Picking the first of them would open a bill the clerk did not ask for.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(!d->pickedBill());
        QVERIFY(desk->gets(QStringLiteral("purchase_bill_items")).isEmpty());
    }

    void lateBillLines_areDroppedAfterChangeAnotherPickOrStock_data()
    {
        // Names the action taken while the lines are still loading; the test below turns it into
        // clicks.
        QTest::addColumn<QString>("then");
        QTest::newRow("change") << "change";
        QTest::newRow("stock") << "stock";
        QTest::newRow("clear") << "clear";
        QTest::newRow("another pick") << "repick";
    }
    void lateBillLines_areDroppedAfterChangeAnotherPickOrStock()
    {
        QFETCH(QString, then);
        desk->backend.on("GET", kPath, Reply::json(kBills));
        enterPurchaseMode();
        // The 300 ms delay leaves time for the action below to come before the answer.
        pickFirstBill(kBillItems, 300);
        QVERIFY(child<QLabel>(d, "loadingBillItems")->isVisible());
        // Puts the bill list back, since picking set the answer to bill lines and the "repick"
        // case searches for bills again.
        desk->backend.on("GET", kPath, Reply::json(kBills));
        if (then == QLatin1String("change"))
            QTest::mouseClick(child<QPushButton>(d, "changeBillButton"), Qt::LeftButton);
        else if (then == QLatin1String("clear"))
            QTest::mouseClick(child<QPushButton>(d, "clearBillButton"), Qt::LeftButton);
        else if (then == QLatin1String("stock"))
            QTest::mouseClick(child<QPushButton>(d, "stockChip"), Qt::LeftButton);
        if (then == QLatin1String("repick")) {
            QTest::mouseClick(child<QPushButton>(d, "changeBillButton"), Qt::LeftButton);
            QTest::keyClicks(child<QLineEdit>(d, "billField"), QStringLiteral("INV"));
            QTRY_COMPARE(d->bills().size(), 2);
            pickFirstBill(QByteArray(R"({"success":true,"items":[{"purchase_id":900,"stock_id":90,"item_name":"Other",)"
                                     R"("quantity":1}]})"));
            QTRY_COMPARE(d->shownRows().size(), 1);
            // Outlasts the first pick's delay, so a late answer would have replaced the one row by
            // now.
            QTest::qWait(600);
            QCOMPARE(d->shownRows().size(), 1);
            QCOMPARE(d->ticked(), QSet<int>({ -900 }));
            return;
        }
        // The loading text must vanish with the action itself and not only when the late answer
        // comes in.
        QVERIFY(!child<QLabel>(d, "loadingBillItems")->isVisible());
        QTest::qWait(600);
        QVERIFY(d->shownRows().isEmpty());
        QVERIFY(d->ticked().isEmpty());
        QVERIFY(!d->pickedBill());
    }

    void billLinesFailure_clearsLoadingAndKeepsTheBill_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A refusal with status 200 and no message gets the dialog's own words; the next row has a
        // message from the server, which is shown as it is.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << "Could not load bill items";
        QTest::newRow("server") << 500 << QByteArray(R"({"success":false,"message":"Oops"})") << "Oops";
    }
    void billLinesFailure_clearsLoadingAndKeepsTheBill()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        desk->backend.on("GET", kPath, Reply::json(kBills));
        enterPurchaseMode();
        desk->backend.on("GET", kPath, Reply::json(body, status));
        auto *list = child<QListView>(d, "billList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QTRY_COMPARE(toastTexts(), QStringList { message });
        QVERIFY(!child<QLabel>(d, "loadingBillItems")->isVisible());
        // The bill stays picked after the failure, so the clerk still sees which one could not be
        // loaded.
        QVERIFY(d->pickedBill());
        QVERIFY(child<QWidget>(d, "billCard")->isVisible());
    }

    void emptyBill_saysSoTwice()
    {
        desk->backend.on("GET", kPath, Reply::json(kBills));
        enterPurchaseMode();
        pickFirstBill(QByteArray(R"({"success":true,"items":[]})"));
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("This bill has no items") });
        // The toast goes away after a while, so the same words also stay in the empty list.
        QCOMPARE(bodyMessage(), QStringLiteral("This bill has no items"));
    }

    // A search that failed is not "No bills found": its words and Retry.
    void failedBillSearch_showsTheFailureAndRetry()
    {
        desk->backend.on("GET", kPath, Reply::json(QByteArray(R"({"success":false})")));
        QTest::mouseClick(child<QPushButton>(d, "purchaseChip"), Qt::LeftButton);
        auto *bar = child<RetryBar>(d, "billSearchFailure");
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(), QStringLiteral("Search failed"));
        // "No bills found" would claim that the search had worked, so it must stay hidden beside
        // the failure bar.
        QVERIFY(!child<QLabel>(d, "noBills")->isVisible());
        // The bar already gives the reason, so no toast repeats it.
        QVERIFY(toastTexts().isEmpty());

        // The answer is changed before the click, so the retry succeeds where the first search
        // failed.
        desk->backend.on("GET", kPath,
            Reply::json(QByteArray(R"({"success":true,"bills":[{"invoice_no":"B-1","merchant_name":"Medline"}]})")));
        QTest::mouseClick(bar->findChild<QPushButton *>(QStringLiteral("retryBarButton")), Qt::LeftButton);
        QTRY_COMPARE(child<QListView>(d, "billList")->model()->rowCount(), 1);
        // A search that works must take the old failure off the screen.
        QVERIFY(!bar->isVisible());
    }
};

// The tests open real windows and send them key and mouse events, so this main creates a full
// QApplication.
QTEST_MAIN(TestBarcodeReprintDialog)
#include "test_barcode_reprint_dialog.moc"
