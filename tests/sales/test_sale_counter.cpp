/*
 * Drives the sales counter through its real widgets against a fake backend and checks what the
 * clerk sees, what is sent and what is printed. Each test that opens a section or an editor first
 * makes its own Counter, which holds the backend, the providers, the store and the printer; a
 * batch is then picked, F9 or Save pressed and the confirmation answered. Answers arrive through
 * the event loop, so their effects are awaited with QTRY checks, while effects of a click or key
 * are mostly compared at once. Much of the suite is about one rule: a sale whose save got no clear
 * answer must not be sent twice unasked.
 */
#include "app_theme.h"
#include "sale_counter_fixture.h"
#include "write_answers.h"

#include "bill_printout_provider.h"
#include "choice_chip.h"
#include "history/sale_history_model.h"
#include "history/sale_history_panel.h"

using namespace CounterTest;

#include <QAction>
#include <QListWidget>
#include <QProcess>

namespace
{

// The counter's sections open at the size of a common counter screen.
bool shownAtCounterSize(QWidget &w)
{
    // The size is set before showing, and the wait for exposure matters to the tests: isVisible is
    // true only once all parents are shown, and focus and mouse events need a window on screen.
    w.resize(1100, 800);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Picks the Paracip batch that most sales here start from into a row.
bool pickParacip(Counter &c, SaleEditor *editor, int row = 0)
{
    // The row must exist already, since at() does not add one. The helper returns false when batch
    // 7 does not arrive in time, so callers wrap it in QVERIFY.
    searchAndPick(c, rowEditors(editor).at(row), QStringLiteral("para"));
    return QTest::qWaitFor([&] { return editor->rowAt(row).stockId == 7; }, TestWait::acrossProcessMs);
}

} // namespace

// In the tests the Counter is the first local, so it is destroyed last and outlives the section or
// editor that uses its providers. A function ending in _data fills a table, and Qt Test runs the
// function of the same name once for each row of it.
class TestSaleCounter : public QObject
{
    Q_OBJECT

private slots:
    // Pins the state that a reset must also return to, then the two answers F9 can give: a toast
    // when there is nothing to sell, a confirmation when there is.
    void freshSection_showsAnEmptySale()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        // The number comes from the backend, so this check waits; the labels after it are set
        // without an answer and are compared directly.
        QTRY_COMPARE(child<QLabel>(editor, "invoicePill")->text(), QStringLiteral("S-101"));
        QCOMPARE(child<QLabel>(editor, "medicinesHeading")->text(), QStringLiteral("Medicines (0/1)"));
        QCOMPARE(child<QLabel>(editor, "totalLabel")->text(), QStringLiteral("Total ₹0.00"));
        QVERIFY(!child<QLabel>(editor, "dueLabel")->isVisible());
        QCOMPARE(child<QLineEdit>(editor, "customerField")->text(), QStringLiteral("Walk-in"));
        QVERIFY(child<ChoiceChip>(editor, "payment_cash")->isChecked());
        // The button is off for an empty sale, yet F9 still has to react, because a key that does
        // nothing would leave the clerk guessing.
        QVERIFY(!child<QPushButton>(&section, "saveButton")->isEnabled());
        QVERIFY(!child<QLabel>(&section, "saleCountLabel")->isVisible());
        QVERIFY(c.context.provider<MobileLinkProvider>().hasSaleScanHandler());

        // F9 with only blank rows saves nothing and says why...
        pressF9(child<QLineEdit>(editor, "customerField"));
        QTRY_COMPARE(toastTexts(), QStringList { QStringLiteral("Add at least one medicine from stock") });
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(c.salesRequests("create").isEmpty());
        // ...while the same key from the same field asks to confirm once a row holds a batch.
        QVERIFY(pickParacip(c, editor));
        int opened = 0;
        // The answer is prepared before the key press: false declines the confirmation, and opened
        // counts how many confirmations came up.
        answerConfirm(false, nullptr, &opened);
        pressF9(child<QLineEdit>(editor, "customerField"));
        QTRY_COMPARE(opened, 1);
        // The editor stays busy until the declined confirmation is done with, so the check for no
        // create request comes after the whole attempt.
        QTRY_VERIFY(!editor->isBusy());
        QVERIFY(c.salesRequests("create").isEmpty());
    }

    // The next bill's number shows only as printable text of at most 32 characters.
    void billNumberChip_showsOnlyAReadableNumber_data()
    {
        QTest::addColumn<QByteArray>("invoiceNo"); // the JSON of "invoice_no"; empty: the key left out
        QTest::addColumn<QString>("shown"); // empty: no chip
        // Qt Test turns a plain string literal streamed into a QString column into a QString, so
        // the rows need no wrapping. The bytes include the JSON quotes, as they are pasted into
        // the answer unchanged.
        QTest::newRow("a number as text") << QByteArray(R"("S-102")") << "S-102";
        QTest::newRow("a medicine sign and a blank") << QByteArray(R"("\ud83d\udc8a 7")") << "\U0001F48A 7";
        // The pair of rows with 32 and 33 characters fixes the limit exactly: the first is shown
        // whole, the second is not shown at all rather than cut.
        QTest::newRow("32 characters") << "\"" + QByteArray(32, 'x') + "\"" << QString(32, u'x');
        QTest::newRow("33 characters") << "\"" + QByteArray(33, 'x') + "\""
                                       << "";
        QTest::newRow("200,000 characters") << "\"" + QByteArray(200000, '9') + "\""
                                            << "";
        QTest::newRow("a number") << QByteArray("1e308") << "";
        // This value is two quote characters, so it is not an empty byte array and the key is
        // still sent, unlike in the last row.
        QTest::newRow("an empty text") << QByteArray(R"("")") << "";
        // In a raw literal the escape reaches the JSON reader as written, and only there becomes a
        // NUL character; the line break in the next row works the same way.
        QTest::newRow("a control character") << QByteArray(R"("a\u0000b")") << "";
        QTest::newRow("a line break") << QByteArray(R"("S-1\n02")") << "";
        QTest::newRow("a direction override") << QByteArray(R"("\u202eS-102")") << "";
        QTest::newRow("null") << QByteArray("null") << "";
        QTest::newRow("left out") << QByteArray() << "";
    }
    // Replaces only the answer to next_invoice_no and checks the pill and invoiceNo() together, so
    // a number that is not shown is not kept by the editor either.
    void billNumberChip_showsOnlyAReadableNumber()
    {
        QFETCH(QByteArray, invoiceNo);
        QFETCH(QString, shown);
        Counter c;
        // With invoiceNo "S-102" in its quotes the answer becomes
        // {"success":true,"invoice_no":"S-102"}; without a value the key is missing altogether.
        const QByteArray answer = invoiceNo.isEmpty() ? QByteArray(R"({"success":true})")
                                                      : R"({"success":true,"invoice_no":)" + invoiceNo + "}";
        // The handler has to be in place before the section is made, because the section asks for
        // the number by itself. Returning nullopt leaves the other actions to the fixture's own
        // answers.
        c.backend.respond("POST", QStringLiteral("/sales.php"),
            [answer](const FakeBackend::Request &r) -> std::optional<FakeBackend::Reply> {
                if (r.json().value(QStringLiteral("action")).toString() == QLatin1String("next_invoice_no"))
                    return FakeBackend::Reply::json(answer);
                return std::nullopt;
            });
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        auto *pill = child<QLabel>(editor, "invoicePill");
        // Exactly one request is expected, so an unusable number does not make the counter ask
        // again.
        QTRY_COMPARE(c.salesRequests("next_invoice_no").size(), 1);
        if (shown.isEmpty()) {
            // The request is counted before its answer has been handled. Without this pause the
            // pill would still be hidden for lack of an answer, and the check would pass whatever
            // the number was.
            QTest::qWait(150);
            QVERIFY(!pill->isVisible());
            QCOMPARE(editor->invoiceNo(), QString());
        } else {
            QTRY_VERIFY(pill->isVisible());
            QCOMPARE(pill->text(), shown);
            QCOMPARE(editor->invoiceNo(), shown);
        }
    }

    // The field name is also the stem of the label's name: "medicineField" has its caption in
    // "medicineFieldCaption". The star is part of the caption text.
    void fieldCaptions_showOverTheirFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("medicine") << "medicineField"
                                  << "Medicine *";
        QTest::newRow("barcode") << "barcodeField"
                                 << "Barcode";
        QTest::newRow("customer") << "customerField"
                                  << "Customer *";
        QTest::newRow("mobile") << "mobileField"
                                << "Mobile";
        QTest::newRow("patient name") << "patientNameField"
                                      << "Patient Name *";
    }
    // Checks that a caption is visible, tied to its input as buddy and placed above it. All rows
    // first open the new patient form, because patientNameField is hidden without it.
    void fieldCaptions_showOverTheirFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        // The patient name shows for a new patient only.
        auto *customer = child<QLineEdit>(editor, "customerField");
        // Keys typed into the customer field open the drop-down, which is looked up from the
        // window because it need not be a child of the editor.
        customer->setFocus();
        QTest::keyClicks(customer, QStringLiteral("Test Patient"));
        QTRY_VERIFY(editor->window()->findChild<QWidget *>(QStringLiteral("customerDropDown"))->isVisible());
        // From a fresh list Key_Up wraps to the last line, so the test does not depend on how many
        // customers are listed.
        QTest::keyClick(customer, Qt::Key_Up); // the last line: add a new patient
        QTest::keyClick(customer, Qt::Key_Return);
        QTRY_VERIFY(child<QLineEdit>(editor, "patientNameField")->isVisible());

        auto *input = editor->findChild<QLineEdit *>(field);
        QVERIFY(input);
        auto *label = editor->findChild<QLabel *>(field + QStringLiteral("Caption"));
        QVERIFY2(label, qPrintable(field));
        QVERIFY(label->isVisible());
        QCOMPARE(label->buddy(), input);
        // The ampersand that marks a keyboard shortcut is part of a label's text, so it is taken
        // out before comparing.
        QCOMPARE(label->text().remove(QLatin1Char('&')), caption);
        // Above its field, not beside it.
        QVERIFY(label->mapTo(editor, QPoint(0, label->height())).y() <= input->mapTo(editor, QPoint(0, 0)).y() + 1);
    }

    // Guards the rupee sign in front of the price: that it is an action of the field with an icon,
    // that it leaves room for the digits, and that its picture is shared between sections.
    void mrpPrefix_staysWithAPrice()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleRowEditor *row = rowEditors(section.editor()).at(0);
        QVERIFY(pickParacip(c, section.editor()));
        auto *mrp = child<QLineEdit>(row, "mrpField");
        // The field holds the bare number without sign or padding, so the rupee sign has to come
        // from the prefix alone.
        QCOMPARE(mrp->text(), QStringLiteral("35.5"));
        QAction *prefix = nullptr;
        for (QAction *a : mrp->actions()) {
            if (a->objectName() == QLatin1String("mrpPrefix"))
                prefix = a;
        }
        QVERIFY(prefix);
        QCOMPARE(prefix->text(), QStringLiteral("₹"));
        QVERIFY(prefix->isVisible());
        QVERIFY(!prefix->icon().isNull());
        // The price starts past the prefix, so the two never overlap.
        mrp->home(false);
        // With the cursor before the first character, the left edge of its rectangle is where the
        // text begins; it has to leave at least 16 pixels for the prefix.
        QVERIFY(mrp->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() >= 16);
        QCOMPARE(child<QLabel>(row, "mrpLabel")->buddy(), mrp);
        // The section opened again shows the same picture, not a copy: Qt's
        // pixmap cache kept every fresh icon's picture after its row was gone.
        const qint64 shown = prefix->icon().cacheKey();
        {
            SalesSection again;
            QVERIFY(shownAtCounterSize(again));
            auto *field = child<QLineEdit>(rowEditors(again.editor()).at(0), "mrpField");
            QAction *second = field->findChild<QAction *>(QStringLiteral("mrpPrefix"));
            QVERIFY(second);
            // Two icons have the same cache key when they refer to the same contents, so equal
            // keys show that the second section made no new picture.
            QCOMPARE(second->icon().cacheKey(), shown);
        }
    }

    // The rows feed raw stock records as the backend sends them, with numbers partly as text and
    // with keys missing, and give the five parts of a suggestion line in display order.
    void suggestionLine_partsAndExpiryMark_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("soon");
        // Today is 2026-12-16.
        QTest::newRow("30 days away: amber")
            << QByteArray(R"({"item_name":"Paracip 500","batch_number":"B12","units_per_pack":10,)"
                          R"("sales_price":35.5,"current_quantity":25,"expiry_date":"2027-01-15"})")
            << QStringList { "Paracip 500", "exp 01/2027", "B12", "stk 25 (2s+5)", "₹35.50" } << true;
        // Price and quantity come as text here and the pack size under purchase_units_per_pack. 12
        // tablets in packs of 6 are 2 full strips with nothing left over, so no loose part is
        // shown, and the empty batch number becomes a dash.
        QTest::newRow("200 days away: grey")
            << QByteArray(R"({"item_name":"Azithral","batch_number":"","purchase_units_per_pack":6,)"
                          R"("sales_price":"118","current_quantity":"12","expiry_date":"2027-07-04"})")
            << QStringList { "Azithral", "exp 07/2027", "-", "stk 12 (2 strips)", "₹118" } << false;
        // A pack of 1 has no strips to count, so the stock is the bare number. A past date counts
        // as expiring soon.
        QTest::newRow("already past: amber")
            << QByteArray(R"({"item_name":"Old","batch_number":"X","units_per_pack":1,"sales_price":5,)"
                          R"("current_quantity":3,"expiry_date":"2026-11-30"})")
            << QStringList { "Old", "exp 11/2026", "X", "stk 3", "₹5" } << true;
        // An expiry that is no date is shown as it came and raises no mark; a batch number that is
        // missing is treated like an empty one.
        QTest::newRow("unreadable expiry: grey")
            << QByteArray(R"({"item_name":"Syrup","units_per_pack":1,"sales_price":60,"current_quantity":2,)"
                          R"("expiry_date":"soon"})")
            << QStringList { "Syrup", "exp soon", "-", "stk 2", "₹60" } << false;
    }
    // Needs no Counter, as both functions are static and work on the record alone. Passing the day
    // in keeps the result the same whenever the test runs; the first row is 30 days from it, the
    // second 200.
    void suggestionLine_partsAndExpiryMark()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, parts);
        QFETCH(bool, soon);
        const StockBatch stock(QJsonDocument::fromJson(record).object());
        QCOMPARE(SaleRowEditor::suggestionParts(stock), parts);
        QCOMPARE(SaleRowEditor::expiringSoon(stock, QDate(2026, 12, 16)), soon);
    }

    // Follows one search field through typing, a late answer and a pick. The editor stands alone
    // here, without a section, since only its first row matters.
    void stockSearch_waitsForTypingAndDropsOvertakenAnswers()
    {
        Counter c;
        SaleEditor editor;
        editor.resize(1000, 700);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        SaleRowEditor *row = rowEditors(&editor).first();
        auto *name = child<QLineEdit>(row, "medicineField");
        name->setFocus();

        // One letter is too little to search for, and even after 450 ms nothing has been sent.
        QTest::keyClicks(name, QStringLiteral("p"));
        QTest::qWait(450);
        QCOMPARE(c.stockSearches().size(), 0);

        // The first answer is slow and arrives after the second request went out.
        c.backend.queue("GET", QStringLiteral("/bulk_inventory.php"),
            FakeBackend::Reply { 200, QByteArray("application/json"),
                QByteArray(R"({"success":true,"items":[{"stock_id":50,"item_name":"Pa old",)"
                           R"("current_quantity":5}]})"),
                700 });
        c.backend.queue("GET", QStringLiteral("/bulk_inventory.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"items":[{"stock_id":51,)"
                                                R"("item_name":"Par new","current_quantity":5}]})")));
        QTest::keyClicks(name, QStringLiteral("a"));
        QTRY_COMPARE(c.stockSearches().size(), 1);
        QCOMPARE(c.stockSearches().at(0).query(QStringLiteral("search")), QStringLiteral("pa"));
        // Enter while the answer is on its way picks nothing.
        QTest::keyClick(name, Qt::Key_Return);
        // There is no list to choose from yet, so Enter must neither pick a batch nor remember to
        // pick one later.
        QCOMPARE(editor.rowAt(0).stockId, 0);
        // The three keys follow each other without a pause, so "parx" is never searched for and a
        // single request with the final text "par" goes out.
        QTest::keyClicks(name, QStringLiteral("r"));
        QTest::keyClicks(name, QStringLiteral("x"));
        QTest::keyClick(name, Qt::Key_Backspace);
        QTRY_COMPARE(c.stockSearches().size(), 2);
        QCOMPARE(c.stockSearches().at(1).query(QStringLiteral("search")), QStringLiteral("par"));
        auto *list = child<QListWidget>(row, "suggestionList");
        QTRY_VERIFY(list->isVisible());
        QTest::qWait(900); // the slow "pa" answer arrives now and is dropped
        QCOMPARE(list->count(), 1);
        // Had the late answer been taken, the list would now offer "Pa old" with stock id 50 and
        // Enter would put the wrong batch into the sale.
        QVERIFY(list->item(0)->text().startsWith(QLatin1String("Par new")));
        QCOMPARE(c.stockSearches().size(), 2);
        // The suggestions never took the focus.
        QCOMPARE(QApplication::focusWidget(), name);

        // Enter takes the first suggestion without an arrow key, closes the list and moves on to
        // the quantity, so a row can be filled by keyboard alone.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(editor.rowAt(0).stockId, 51);
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(row, "qtyField"));
    }

    // Takes one sale from the empty form to the printed bill, with each row filled in a different
    // way. The steps build on each other: the figures checked at the confirmation and in the
    // request are the sum of everything entered before.
    void wholeSale_throughTheWidgets()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        // The number must have arrived before the sale is saved, because the confirmation shows it
        // as its first line.
        QTRY_COMPARE(editor->invoiceNo(), QStringLiteral("S-101"));

        // Row 1: search and pick; the first in-stock batch by name, then expiry.
        searchAndPick(c, rowEditors(editor).at(0), QStringLiteral("para"));
        QCOMPARE(editor->rowAt(0).stockId, 7);
        SaleRowEditor *first = rowEditors(editor).at(0);
        QCOMPARE(child<QLabel>(first, "amountLabel")->text(), QStringLiteral("₹35.50"));
        QCOMPARE(child<QLabel>(first, "unitLine")->text(), QStringLiteral("1 strip = 10 tabs (1 strip = 10 tabs)"));
        QVERIFY2(child<QLabel>(first, "batchChip")->text().startsWith(QStringLiteral("B12 • 03/2027 • 25 tabs")),
            qPrintable(child<QLabel>(first, "batchChip")->text()));

        // Strip to tab and back keeps 35.5; 3 tabs.
        child<ChoiceChip>(first, "tabChip")->click();
        // One strip of 10 costs 35.5, so one tablet costs 35.5 / 10 = 3.55. Switching back must
        // give the exact old price, or repeated switching would shift it.
        QCOMPARE(child<QLineEdit>(first, "mrpField")->text(), QStringLiteral("3.55"));
        child<ChoiceChip>(first, "stripChip")->click();
        QCOMPARE(child<QLineEdit>(first, "mrpField")->text(), QStringLiteral("35.5"));
        child<ChoiceChip>(first, "tabChip")->click();
        auto *qty = child<QLineEdit>(first, "qtyField");
        // Selecting everything first makes the typed 3 replace the quantity already there instead
        // of being added to it. The amount is then 3 x 3.55 = 10.65.
        qty->selectAll();
        QTest::keyClicks(qty, QStringLiteral("3"));
        QCOMPARE(child<QLabel>(first, "amountLabel")->text(), QStringLiteral("₹10.65"));

        // Row 2: a keyboard-wedge scan into the barcode field prefers the batch of that barcode.
        child<QPushButton>(&section, "addRowButton")->click();
        QCOMPARE(rowEditors(editor).size(), 2);
        // A new row is not visible at once, and a field in a hidden row cannot take the focus for
        // the scan.
        QTRY_VERIFY(rowEditors(editor).at(1)->isVisible());
        auto *barcode = child<QLineEdit>(rowEditors(editor).at(1), "barcodeField");
        barcode->setFocus();
        // A wedge scanner acts as a keyboard: it types the digits and ends with Enter, which
        // starts the lookup.
        QTest::keyClicks(barcode, QStringLiteral("8901234"));
        QTest::keyClick(barcode, Qt::Key_Return);
        // Batch 8 belongs to the scanned barcode, while the search by name above gave batch 7 of
        // the same medicine, so the barcode has decided.
        QTRY_COMPARE(editor->rowAt(1).stockId, 8);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Added Paracip 500 from barcode")));
        const auto lookups = c.backend.requestsTo(QStringLiteral("/bulk_inventory.php"));
        // The lookup is searched for among all requests to this address, since the name search of
        // row 1 went there too.
        QVERIFY(std::any_of(lookups.begin(), lookups.end(), [](const FakeBackend::Request &r) {
            return r.query(QStringLiteral("action")) == QLatin1String("barcode_lookup")
                && r.query(QStringLiteral("barcode")) == QLatin1String("8901234");
        }));

        // Row 3: a phone scan through the phone link fills the blank active row with its quantity.
        child<QPushButton>(&section, "addRowButton")->click();
        QTRY_VERIFY(rowEditors(editor).at(2)->isVisible());
        // The click makes row 3 the active row. The phone's scan goes there, so the row count must
        // still be 3 afterwards.
        QTest::mouseClick(child<QLineEdit>(rowEditors(editor).at(2), "qtyField"), Qt::LeftButton);
        QCOMPARE(editor->activeRowIndex(), 2);
        // The standing answer has no scans. The two queued ones come before it: the first opens
        // the session, the second delivers one scan, and later polls find nothing new.
        c.backend.on("POST", QStringLiteral("/mobile_link.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"session_status":"active","scans":[]})")));
        c.backend.queue("POST", QStringLiteral("/mobile_link.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"session_id":"s1","code":"AB12"})")));
        c.backend.queue("POST", QStringLiteral("/mobile_link.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"session_status":"active","scans":[)"
                                                R"({"scan_id":1,"target":"sale","barcode":"8901234","qty":2}]})")));
        MobileLinkProvider &link = c.context.provider<MobileLinkProvider>();
        // The short interval makes the link poll every 30 ms, so the test does not have to sit
        // through the normal pause.
        link.setPollIntervalForTesting(30);
        link.create();
        QTRY_COMPARE(editor->rowAt(2).stockId, 8);
        QCOMPARE(editor->rowCount(), 3);
        QCOMPARE(editor->rowAt(2).qtyText, QStringLiteral("2"));
        // The scanned 2 counts strips, as the row starts in that unit, so it stands for 2 x 10 =
        // 20 tablets.
        QCOMPARE(editor->rowAt(2).qtyTabs(), 20);
        link.disconnect();

        // Discount, payment method, paid.
        auto *discount = child<QLineEdit>(editor, "discountField");
        QTest::keyClicks(discount, QStringLiteral("5"));
        // 3 tabs 10.65 + 1.28; 10 tabs 35.50 + 4.26; 20 tabs 71.00 + 8.52 => 117.15 + 14.06 - 5
        QCOMPARE(child<QLabel>(editor, "totalLabel")->text(), QStringLiteral("Total ₹126.21"));
        QCOMPARE(child<QLabel>(&section, "saleCountLabel")->text(), QStringLiteral("3 item(s) • ₹126.21"));
        child<ChoiceChip>(editor, "payment_upi")->click();
        QTest::keyClicks(child<QLineEdit>(editor, "paidField"), QStringLiteral("200"));
        // 200 paid covers the total of 126.21, so nothing is due and the label stays hidden.
        QVERIFY(!child<QLabel>(editor, "dueLabel")->isVisible());

        // F9 from a field: one confirmation with the sale's figures, then the create.
        c.backend.queue("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-101","invoice_id":41})")));
        // Every later call (next number, customers, the bill's detail) gets the stored bill.
        c.backend.on("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(
                R"({"success":true,"invoice_no":"S-102","customers":[],"invoice":{"invoice_id":41,"invoice_no":"S-101","customer_name":"Walk-in",)"
                R"("sale_date":"2026-12-16 10:00:00","subtotal":117.15,"gst_amount":14.06,"discount":5,)"
                R"("grand_total":126.21,"paid_amount":200,"due_amount":0,"payment_method":"upi"},)"
                R"("items":[{"item_name":"Paracip 500","batch_number":"B12","qty_tabs":3,"unit":"tab",)"
                R"("display_qty":3,"units_per_pack":10,"mrp":3.55,"line_total":10.65}]})")));
        // Forgets the requests made while filling the form. The request for the next number that
        // is checked after the save can then only come from the reset.
        c.backend.clearRequests();
        QStringList lines;
        answerConfirm(true, &lines);
        pressF9(discount);
        QTRY_COMPARE(c.salesRequests("create").size(), 1);
        // The change is 200.00 - 126.21 = 73.79, and Due stays at zero instead of going negative.
        // The order of the lines is part of the check.
        QCOMPARE(lines,
            (QStringList { "Invoice=S-101", "Customer=Walk-in", "Items=3 item(s)", "Subtotal=₹117.15", "Discount=₹5.00",
                "GST=₹14.06", "Grand Total=₹126.21", "Paid=₹200.00", "Due=₹0.00", "Change=₹73.79", "Payment=UPI" }));
        // The body is compared byte for byte. Quantities go out in tablets and the price per
        // tablet, whatever unit the row shows: one strip is qty 10 at 3.55, with display_qty 1 and
        // the unit kept for the printout. The invoice number is not sent.
        QCOMPARE(c.salesRequests("create").first().body,
            QByteArray(
                R"({"action":"create","customer_name":"Walk-in","payment_method":"upi","paid_amount":200.0,)"
                R"("discount":5.0,"items":[)"
                R"({"stock_id":7,"qty":3,"qty_tabs":3,"mrp":3.55,"gst_percent":12.0,"unit":"tab","display_qty":3,"units_per_pack":10},)"
                R"({"stock_id":8,"qty":10,"qty_tabs":10,"mrp":3.55,"gst_percent":12.0,"unit":"strip","display_qty":1,"units_per_pack":10},)"
                R"({"stock_id":8,"qty":20,"qty_tabs":20,"mrp":3.55,"gst_percent":12.0,"unit":"strip","display_qty":2,"units_per_pack":10}]})"));

        // Saved: toast, reset, History shown, the bill printed once in the chosen design.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Sale S-101 saved!")));
        // Tab 1 is the history and tab 0 the new sale. The history version goes up by one, which
        // marks that a sale was added.
        QTRY_COMPARE(section.currentTab(), 1);
        QCOMPARE(section.historyVersion(), 1);
        QCOMPARE(editor->rowCount(), 1);
        QCOMPARE(editor->rowAt(0).stockId, 0);
        QCOMPARE(editor->paymentMethod(), QStringLiteral("cash"));
        QVERIFY(child<QLineEdit>(editor, "discountField")->text().isEmpty());
        // Comparing the whole list of jobs, not just looking for the name, shows that the bill was
        // printed once and in no second design.
        QTRY_VERIFY2(c.env.printer.jobNames == QStringList { QStringLiteral("invoice_S-101") },
            qPrintable(toastTexts().join(QLatin1Char('|')) + QString::number(c.salesRequests("detail").size())));
        QTRY_VERIFY(!editor->isSaving());
        // The printout is made from the stored bill, fetched by the invoice_id 41 of the create
        // answer, not from the form, which has been reset by then.
        QCOMPARE(c.salesRequests("detail").first().body, QByteArray(R"({"action":"detail","invoice_id":41})"));
        QVERIFY(c.salesRequests("next_invoice_no").size() >= 1);
        QTRY_COMPARE(c.env.printer.pdfFiles.size(), 1);
        QProcess text;
        // The printed PDF is read back with the pdftotext tool, which has to be installed; the
        // dash makes it write to standard output. If it cannot be started, waitForFinished returns
        // false and the test fails.
        text.start(QStringLiteral("pdftotext"), { c.env.printer.pdfFiles.first(), QStringLiteral("-") });
        QVERIFY(text.waitForFinished(20000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QLatin1String("S-101")), qPrintable(printed));
        QVERIFY(printed.contains(QLatin1String("Paracip 500")));

        // F9 on the History tab does nothing.
        pressF9(&section);
        // A confirmation could come up a moment after the key, so the test gives it time before it
        // looks for one.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Shows that the stored choice of printout decides the job's name, the page width and the
    // wording of the quantity, with the sale itself kept to one row.
    void savedSale_printsAsTheChosenPrintout()
    {
        Counter c;
        // The choice has to be in the store before the provider is registered, because its init()
        // reads it; the check that follows waits until it has been taken over.
        c.env.store.values.insert(QStringLiteral("bill_printout"), QStringLiteral("receipt58"));
        c.context.registerProvider<BillPrintoutProvider>([](AppContext &context) {
            auto *provider = new BillPrintoutProvider(&context);
            provider->init();
            return provider;
        });
        QTRY_COMPARE(c.context.provider<BillPrintoutProvider>().printout(), BillPrintout::receipt58);
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        QVERIFY(pickParacip(c, editor));
        // The create gets the queued answer. The detail request after it gets the standing one,
        // whose bill is 35.50 + 4.26 GST = 39.76, paid in full.
        c.backend.queue("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-101","invoice_id":41})")));
        c.backend.on("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(
                R"({"success":true,"invoice_no":"S-102","customers":[],"invoice":{"invoice_id":41,"invoice_no":"S-101",)"
                R"("customer_name":"Walk-in","sale_date":"2026-12-16 10:00:00","subtotal":35.5,"gst_amount":4.26,)"
                R"("discount":0,"grand_total":39.76,"paid_amount":39.76,"due_amount":0,"payment_method":"cash"},)"
                R"("items":[{"item_name":"Paracip 500","batch_number":"B12","qty_tabs":10,"unit":"strip",)"
                R"("display_qty":1,"units_per_pack":10,"mrp":3.55,"line_total":35.5}]})")));
        answerConfirm(true, nullptr);
        pressF9(child<QLineEdit>(rowEditors(editor).at(0), "qtyField"));
        // The receipt design names its job receipt_ plus the number, where the other test's design
        // uses invoice_.
        QTRY_COMPARE(c.env.printer.jobNames, QStringList { QStringLiteral("receipt_S-101") });
        QCOMPARE(qRound(c.env.printer.pages.first().width()), 58);
        QCOMPARE(c.salesRequests("create").size(), 1);
        QTRY_COMPARE(c.env.printer.pdfFiles.size(), 1);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), { c.env.printer.pdfFiles.first(), QStringLiteral("-") });
        QVERIFY(text.waitForFinished(20000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // 10 tablets sold by the strip in packs of 10 print as one strip, with the tablets in
        // brackets.
        QVERIFY2(printed.contains(QLatin1String("1 strip (10 tabs)")), qPrintable(printed));
    }

    // Counts confirmations in one variable through the whole test: two declined presses, then one
    // accepted. A press that should be ignored would show up as a higher count.
    void f9_onePressOneSave_noRepeatNoStuckLatch()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        QVERIFY(pickParacip(c, editor));
        auto *field = child<QLineEdit>(rowEditors(editor).at(0), "qtyField");

        // Held key: the press opens one confirmation, repeats add nothing.
        int opened = 0;
        answerConfirm(false, nullptr, &opened);
        // The events are built by hand because the held key matters here: the last argument of the
        // repeats marks them as auto-repeat, which tells them from five separate presses.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        for (int i = 0; i < 5; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(field, &repeat);
        }
        QTRY_COMPARE(opened, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The dialog took the key-up; the next press still works.
        answerConfirm(false, nullptr, &opened);
        // A latch that waited for the key's release would still be closed here, as that release
        // never reached the field, and the second press would be lost.
        pressF9(field);
        QTRY_COMPARE(opened, 2);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(c.salesRequests("create").size(), 0);

        // History tab: nothing; back on New Sale: the press saves again.
        child<QToolButton>(&section, "tabHistory")->click();
        // The key goes to the section as a whole, since the fields of the sale are on the tab that
        // is now hidden.
        pressF9(&section);
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
        child<QToolButton>(&section, "tabNewSale")->click();

        // While saving: the button shows it, F9 is ignored.
        c.backend.queue("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply { 200, QByteArray("application/json"),
                QByteArray(R"({"success":true,"invoice_no":"S-7","invoice_id":0})"), 600 });
        answerConfirm(true, nullptr, &opened);
        pressF9(field);
        QTRY_VERIFY(editor->isSaving());
        auto *save = child<QPushButton>(&section, "saveButton");
        QVERIFY(!save->isEnabled());
        QVERIFY(save->text().contains(QStringLiteral("Saving…")));
        pressF9(&section);
        QTRY_VERIFY(!editor->isSaving());
        // Two declined confirmations and the accepted one make 3, so the press during the save
        // opened none, and it was not kept for later either.
        QCOMPARE(opened, 3);
        QCOMPARE(c.salesRequests("create").size(), 1);
        // An invoice id of 0: no detail, no print, still reset and History shown.
        QCOMPARE(section.currentTab(), 1);
        QCOMPARE(c.salesRequests("detail").size(), 0);
        QVERIFY(c.env.printer.jobNames.isEmpty());
    }

    // Stock is checked for each batch over the whole sale, not only row by row. There are two
    // warnings: one for rows that exceed the batch together, one for a single row that exceeds it
    // alone.
    void overStockAcrossRows_disablesSaving()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        // Two rows of the 25-tab batch, 2 strips = 20 tabs each: each fits, together they do not.
        for (int i = 0; i < 2; ++i) {
            if (i == 1)
                child<QPushButton>(&section, "addRowButton")->click();
            SaleRowEditor *row = rowEditors(editor).at(i);
            QVERIFY(pickParacip(c, editor, i));
            // The row starts at one strip, and one click makes it 2 strips = 20 tablets, which
            // still fit into the 25 in stock.
            child<QToolButton>(row, "qtyPlus")->click();
            QVERIFY(!child<QLabel>(row, "amountLabel")->text().startsWith(QLatin1String("Only")));
        }
        QVERIFY(editor->hasOverQty());
        // Every row of that batch says by how much the batch falls short.
        for (int i = 0; i < 2; ++i) {
            QLabel *amount = child<QLabel>(rowEditors(editor).at(i), "amountLabel");
            // Together the rows ask for 20 + 20 = 40 of 25 tablets, which is 15 too many. Both
            // rows say so, because lowering either one solves it.
            QCOMPARE(amount->text(), QStringLiteral("15 tabs over the stock of this batch"));
            QVERIFY(amount->styleSheet().contains(AppTheme::css(AppTheme::current().error)));
        }
        QVERIFY(!child<QPushButton>(&section, "saveButton")->isEnabled());
        QVERIFY(
            child<QLabel>(&section, "saleCountLabel")->styleSheet().contains(AppTheme::css(AppTheme::current().error)));
        // F9 says why the sale cannot be saved instead of doing nothing.
        pressF9(child<QLineEdit>(editor, "discountField"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Quantity exceeds stock in one or more rows")));
        QVERIFY(!QApplication::activeModalWidget());
        // One row over on its own shows its warning.
        child<QToolButton>(rowEditors(editor).at(0), "qtyPlus")->click();
        // The first row now has 3 strips = 30 tablets, more than the 25 there are, so its own
        // limit is the more useful message and takes the place of the shared one.
        QCOMPARE(child<QLabel>(rowEditors(editor).at(0), "amountLabel")->text(),
            QStringLiteral("Only 25 tabs (2 strips + 5 tabs) available!"));
    }

    // The clear button hides itself while it has the focus. Qt then hands the focus on to some
    // other widget, so the row has to put it somewhere useful itself.
    void clearingAMedicine_keepsTheFocusInTheSale_andDropsTheOldAmount()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        SaleRowEditor *row = rowEditors(editor).at(0);
        QVERIFY(pickParacip(c, editor));
        QLabel *amount = child<QLabel>(row, "amountLabel");
        // Makes sure there is an amount to lose; otherwise the zero at the end would prove
        // nothing.
        QVERIFY(amount->text() != QStringLiteral("₹0.00"));
        // By keyboard: Tab reaches the ✕, Space presses it, and the ✕ hides itself.
        auto *clear = child<QToolButton>(row, "clearMedicineButton");
        clear->setFocus(Qt::TabFocusReason);
        // Space is sent to the focused button instead of calling click(), so that it still owns
        // the focus at the moment it disappears.
        QTest::keyClick(clear, Qt::Key_Space);
        QCOMPARE(editor->rowAt(0).stockId, 0);
        QVERIFY(!clear->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(row, "medicineField"));
        QCOMPARE(amount->text(), QStringLiteral("₹0.00"));
        // The total follows at once, so the cleared medicine is no longer counted in the sale.
        QCOMPARE(child<QLabel>(editor, "totalLabel")->text(), QStringLiteral("Total ₹0.00"));
    }

    // Sorts failed saves into two kinds. A JSON object with success false is a refusal and nothing
    // was stored; with all other answers here the backend may have stored the sale, and the clerk
    // is sent to the history.
    void failedCreate_keepsTheForm_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("toast");
        // Whether the sale may be stored, so that saving it again asks first.
        QTest::addColumn<bool>("unsure");
        QTest::newRow("refused") << FakeBackend::Reply::json(
            QByteArray(R"({"success":false,"message":"Stock changed"})"))
                                 << "Stock changed" << false;
        // The status code does not decide: an explicit refusal stays a refusal even with a 500.
        QTest::newRow("the backend's refusal with a 500")
            << FakeBackend::Reply::json(QByteArray(R"({"success":false,"message":"Database busy"})"), 500)
            << "Database busy" << false;
        const QString noAnswer = QStringLiteral(
            "No clear answer from the server: the sale may have been saved. Check History before saving again.");
        FakeBackend::Reply dropped;
        dropped.drop = true;
        QTest::newRow("connection dropped") << dropped << noAnswer << true;
        FakeBackend::Reply slow = FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_id":5})"));
        // The answer would be a success, but at 4000 ms it comes after the counter has stopped
        // waiting, so the counter cannot know of it.
        slow.delayMs = 4000;
        QTest::newRow("timed out") << slow << noAnswer << true;
        const QString unclear = noAnswer;
        QTest::newRow("unreadable body") << FakeBackend::Reply::json(QByteArray("<html>Service Unavailable")) << unclear
                                         << true;
        // The text before the JSON makes the body unreadable as a whole. The success inside it is
        // not dug out, and neither is it taken for a failure.
        QTest::newRow("warning before the JSON")
            << FakeBackend::Reply::json(QByteArray("<br />\n<b>Warning</b>:  Undefined index: upi in "
                                                   "<b>/var/www/sales.php</b> on line <b>88</b><br />\n"
                                                   R"({"success":true,"invoice_no":"S-101","invoice_id":5})"))
            << unclear << true;
        QTest::newRow("truncated") << FakeBackend::Reply::json(QByteArray("{\"success\":true,\"invoice_no\":\"S-1"))
                                   << unclear << true;
        // Only a real true or false counts. The text "true" is neither a success nor a refusal, so
        // the outcome is unclear.
        QTest::newRow("success as text") << FakeBackend::Reply::json(
            QByteArray(R"({"success":"true","message":"Sale saved","invoice_id":5})"))
                                         << unclear << true;
        FakeBackend::Reply page;
        page.status = 500;
        page.contentType = QByteArray("text/html");
        page.body = "<html><body><h1>500 Internal Server Error</h1></body></html>";
        QTest::newRow("500 HTML page after storing") << page << unclear << true;
        // A 5xx object that refuses nothing may follow a commit.
        QTest::newRow("500 JSON without a refusal")
            << FakeBackend::Reply::json(QByteArray(R"({"message":"Database busy"})"), 500) << unclear << true;
        // Adds the ways of failing without an answer that WriteAnswers lists, so a new one added
        // there is tested here as well.
        for (const WriteAnswers::Way &way : WriteAnswers::silentWays())
            QTest::newRow(way.name.constData()) << way.reply << unclear << true;
    }
    // After each failure the form must be unchanged and must be sent once only. The second half
    // then presses F9 again and follows the path that the kind of failure calls for.
    void failedCreate_keepsTheForm()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, toast);
        QFETCH(bool, unsure);
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        QVERIFY(pickParacip(c, editor));
        child<ChoiceChip>(editor, "payment_credit")->click();
        // Credit with an empty Paid field: nothing paid, all due.
        QCOMPARE(child<QLabel>(editor, "dueLabel")->text(), QStringLiteral("Due ₹39.76"));
        QVERIFY(child<QLabel>(editor, "dueLabel")->isVisible());
        QCOMPARE(child<QLineEdit>(editor, "paidField")->placeholderText(), QStringLiteral("0"));

        // The standing answer too, so a resend anywhere below the editor
        // would be seen.
        c.backend.on("POST", QStringLiteral("/sales.php"), reply);
        answerConfirm(true);
        // Saves with the button this time; it goes through the same confirmation as F9.
        child<QPushButton>(&section, "saveButton")->click();
        QTRY_VERIFY2(toastTexts().contains(toast), qPrintable(toastTexts().join(QLatin1Char('|'))));
        QTRY_VERIFY(!editor->isSaving());
        QCOMPARE(c.salesRequests("create").size(), 1);
        QCOMPARE(c.salesRequests("create").first().json().value(QStringLiteral("paid_amount")).toDouble(), 0.0);
        QCOMPARE(section.currentTab(), 0);
        // Batch and payment method are still there and the button is on again, so the clerk can
        // correct or repeat the sale without entering it anew.
        QCOMPARE(editor->rowAt(0).stockId, 7);
        QCOMPARE(editor->paymentMethod(), QStringLiteral("credit"));
        QVERIFY(child<QPushButton>(&section, "saveButton")->isEnabled());
        // A resend could come a little later from a timer or a retry, so the count is taken again
        // after a pause.
        QTest::qWait(300);
        QCOMPARE(c.salesRequests("create").size(), 1); // nothing resends the sale by itself

        // The next F9 on the same sale: a plain confirmation after a refusal;
        // after an unclear answer first the question, which Enter and Esc
        // both answer by not saving.
        QWidget *field = child<QLineEdit>(editor, "discountField");
        field->setFocus();
        if (!unsure) {
            int opened = 0;
            // The confirmation is declined: this branch only has to show that it opens directly,
            // with no question before it.
            answerConfirm(false, nullptr, &opened);
            pressF9(field);
            QTRY_COMPARE(opened, 1);
            QTRY_VERIFY(!editor->isBusy());
            QCOMPARE(c.salesRequests("create").size(), 1);
            return;
        }
        // Enter is the key most easily pressed by habit, so on this question it has to mean no,
        // just as Esc does.
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
            pressF9(field);
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *ask = QApplication::activeModalWidget();
            QCOMPARE(ask->objectName(), QStringLiteral("confirmQuestion"));
            // Until the dialog is the active window, focusWidget() may be null or a field of the
            // sale, and the key would miss the dialog.
            QTRY_COMPARE(QApplication::activeWindow(), ask);
            QTest::keyClick(QApplication::focusWidget(), key);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTRY_VERIFY(!editor->isBusy());
            QCOMPARE(c.salesRequests("create").size(), 1);
        }
        // Only a deliberate "Send again", then the usual confirmation, sends it.
        pressF9(field);
        QTRY_VERIFY(QApplication::activeModalWidget());
        // The question is already open and is answered by the click below. The answer to the usual
        // confirmation has to be ready before that click, since the click leads to it.
        answerConfirm(true);
        QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
        QTRY_COMPARE(c.salesRequests("create").size(), 2);
        // The repeated request is the same byte for byte, so asking twice has changed nothing in
        // the sale.
        QCOMPARE(c.salesRequests("create").at(1).body, c.salesRequests("create").at(0).body);
        // The standing answer fails again; the test waits for this second attempt to finish before
        // the section is destroyed.
        QTRY_VERIFY(!editor->isBusy());
    }

    // Both answers are held back for 300 ms so that the section is gone before they arrive. One
    // row is a success, the other an answer that never comes.
    void sectionClosedWhileSaving_stillTellsTheOutcome_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("toast");
        FakeBackend::Reply done
            = FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-102","invoice_id":5})"));
        done.delayMs = 300;
        FakeBackend::Reply dropped;
        dropped.drop = true;
        dropped.delayMs = 300;
        QTest::newRow("saved") << done << QStringLiteral("Sale S-102 saved!");
        QTest::newRow("no answer") << dropped
                                   << QStringLiteral("No clear answer from the server: the sale may have been "
                                                     "saved. Check History before saving again.");
    }
    // A save outlives its section: the clerk still has to learn whether the sale was stored, and
    // closing the section must neither cancel the request nor send it again.
    void sectionClosedWhileSaving_stillTellsTheOutcome()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, toast);
        Counter c;
        QWidget window;
        // The section is made on the heap inside a plain window, so it can be deleted in the
        // middle of the save while the window stays open.
        auto *section = new SalesSection(&window);
        section->resize(1100, 800);
        QVERIFY(shownAtCounterSize(window));
        SaleEditor *editor = section->editor();
        QVERIFY(pickParacip(c, editor));
        c.backend.queue("POST", QStringLiteral("/sales.php"), reply);
        answerConfirm(true);
        child<QPushButton>(section, "saveButton")->click();
        // Waits until the request has reached the backend. Deleting the section earlier would test
        // a sale that was never sent.
        QTRY_COMPARE(c.salesRequests("create").size(), 1);
        QVERIFY(editor->isSaving());
        delete section; // the clerk went to another section
        // With the section gone the outcome can be seen only in the toasts, so these checks use
        // nothing of the section or its editor.
        QTRY_VERIFY2(toastTexts().contains(toast), qPrintable(toastTexts().join(QLatin1Char('|'))));
        QCOMPARE(c.salesRequests("create").size(), 1);
    }

    // The two rows are the two ways of losing the form after an unclear answer. Neither may lose
    // the doubt about the sale along with it.
    void unclearSale_clearedOrSectionLeft_theSameBillAsksFirst_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("Clear") << QStringLiteral("clear");
        QTest::newRow("leaving the section") << QStringLiteral("leave");
    }
    // The doubt belongs to the content of the sale, not to the form it was typed into, so entering
    // the same bill again brings the question back.
    void unclearSale_clearedOrSectionLeft_theSameBillAsksFirst()
    {
        QFETCH(QString, between);
        Counter c;
        QWidget window;
        auto *section = new SalesSection(&window);
        section->resize(1100, 800);
        QVERIFY(shownAtCounterSize(window));
        SaleEditor *editor = section->editor();
        QVERIFY(pickParacip(c, editor));
        FakeBackend::Reply gateway;
        // A gateway timeout without a content type says nothing about the sale, which may have
        // been stored behind it.
        gateway.status = 504;
        gateway.contentType.reset();
        c.backend.on("POST", QStringLiteral("/sales.php"), gateway);
        answerConfirm(true);
        child<QPushButton>(section, "saveButton")->click();
        QTRY_COMPARE(c.salesRequests("create").size(), 1);
        QTRY_VERIFY(!editor->isBusy());

        if (between == QStringLiteral("clear")) {
            child<QPushButton>(section, "clearButton")->click();
            // The form really is empty, so the question that follows cannot come from leftover
            // input.
            QCOMPARE(editor->rowAt(0).stockId, 0);
        } else {
            // The new section knows nothing of the old one, so the doubt has to be kept somewhere
            // that outlives both. The editor is fetched anew because the old pointer went with the
            // section.
            delete section; // another section, then Sales again
            section = new SalesSection(&window);
            section->resize(1100, 800);
            section->show();
            editor = section->editor();
        }
        // The same medicine billed again is the same sale: F9 asks before it goes.
        QVERIFY(pickParacip(c, editor));
        QWidget *field = child<QLineEdit>(editor, "discountField");
        field->setFocus();
        pressF9(field);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QCOMPARE(QApplication::activeModalWidget()->objectName(), QStringLiteral("confirmQuestion"));
        QTRY_COMPARE(QApplication::activeWindow(), QApplication::activeModalWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(!editor->isBusy());
        // Enter has declined, so the one request is still the first save.
        QCOMPARE(c.salesRequests("create").size(), 1);
    }

    // A sale whose save got no clear answer stays in doubt until the history
    // shows it: a bill there under the number the counter announced, with the
    // customer, payment, lines and total as sent, is that sale, so the same
    // bill rung up again is a new sale. A history without such a bill keeps
    // the question.
    void unclearSale_isReleasedOnlyByAHistoryThatShowsIt_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("released");
        // Only this row matches in full: number S-101, named customer, payment, number of lines
        // and total.
        QTest::newRow("the bill shows") << QStringLiteral("shown") << true;
        QTest::newRow("no new bill") << QStringLiteral("none") << false;
        QTest::newRow("the announced number, another total") << QStringLiteral("other total") << false;
        QTest::newRow("the same sale under another number") << QStringLiteral("other number") << false;
        // The bill in the history matches here as well, but "Walk-in" names nobody. Another
        // walk-in customer may have bought the same, so the bill proves nothing about this sale.
        QTest::newRow("the bill shows, walk-in") << QStringLiteral("walk-in") << false;
    }
    // The fake backend keeps state here: its first create stores a bill and loses the answer, and
    // its list then shows that bill. The test rings up the same sale twice and looks at what F9
    // does the second time.
    void unclearSale_isReleasedOnlyByAHistoryThatShowsIt()
    {
        QFETCH(QString, history);
        QFETCH(bool, released);
        Counter c;
        // The handler holds bills and creates by reference, so what a create puts there is seen by
        // the next list request.
        QByteArray bills = "[]";
        int creates = 0;
        c.backend.respond("POST", QStringLiteral("/sales.php"),
            [&bills, &creates, history](const FakeBackend::Request &r) -> std::optional<FakeBackend::Reply> {
                const QJsonObject body = r.json();
                const QString action = body.value(QStringLiteral("action")).toString();
                if (action == QLatin1String("customers"))
                    return FakeBackend::Reply::json(QByteArray(
                        R"({"success":true,"customers":[{"name":"Ravi Kumar","phone":"9876500021","bills":3}]})"));
                if (action == QLatin1String("list"))
                    return FakeBackend::Reply::json("{\"success\":true,\"invoices\":" + bills + "}");
                if (action != QLatin1String("create"))
                    return std::nullopt;
                // From the second create on the answer is a clear success; its invoice_id of 0
                // keeps the test free of printing.
                if (++creates > 1)
                    return FakeBackend::Reply::json(
                        QByteArray(R"({"success":true,"invoice_no":"S-102","invoice_id":0})"));
                // The first save lands on the backend; its answer is lost on the way.
                const double paid = body.value(QStringLiteral("paid_amount")).toDouble();
                // The sale is in cash with the Paid field left empty, so the amount paid is the
                // full total and also serves as grand_total; adding 1 gives a bill that differs in
                // the total alone. The history carries the number of lines, not the lines.
                QJsonObject bill { { QStringLiteral("invoice_id"), 55 },
                    { QStringLiteral("invoice_no"), history == QLatin1String("other number") ? "S-100" : "S-101" },
                    { QStringLiteral("customer_name"), body.value(QStringLiteral("customer_name")) },
                    { QStringLiteral("customer_phone"), body.value(QStringLiteral("customer_phone")) },
                    { QStringLiteral("payment_method"), body.value(QStringLiteral("payment_method")) },
                    { QStringLiteral("paid_amount"), paid },
                    { QStringLiteral("grand_total"), history == QLatin1String("other total") ? paid + 1 : paid },
                    { QStringLiteral("items"), body.value(QStringLiteral("items")).toArray().size() } };
                // In the row without a bill the list stays empty, as if the save had never reached
                // the database.
                if (history != QLatin1String("none"))
                    bills = QJsonDocument(QJsonArray { bill }).toJson(QJsonDocument::Compact);
                FakeBackend::Reply gateway;
                gateway.status = 504;
                gateway.contentType.reset();
                return gateway;
            });
        SalesSection section;
        section.resize(1100, 800);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        SaleEditor *editor = section.editor();
        // The announced number is part of what the history is compared with, so it must be known
        // before the sale is saved.
        QTRY_COMPARE(editor->invoiceNo(), QStringLiteral("S-101"));
        // Enters the same bill both times. In the walk-in row the customer field is left alone and
        // keeps its default.
        const auto ringUp = [&] {
            if (history != QLatin1String("walk-in")) {
                auto *customer = child<QLineEdit>(&section, "customerField");
                // The window may have lost its active state to the dialog of the first save, and
                // without it the customer field cannot get the focus.
                section.activateWindow();
                customer->setFocus();
                QTRY_VERIFY(customer->hasFocus());
                customer->selectAll();
                QTest::keyClicks(customer, QStringLiteral("Ravi"));
                QTRY_VERIFY(child<QWidget>(&section, "customerDropDown")->isVisible());
                // Past "Walk-in" to the customer.
                QTest::keyClick(customer, Qt::Key_Down);
                QTest::keyClick(customer, Qt::Key_Down);
                QTest::keyClick(customer, Qt::Key_Return);
                // The phone number comes with the chosen customer, so seeing it shows that the
                // right line of the list was taken.
                QTRY_COMPARE(child<QLineEdit>(&section, "mobileField")->text(), QStringLiteral("9876500021"));
            }
            searchAndPick(c, rowEditors(editor).at(0), QStringLiteral("para"));
            QTRY_COMPARE(editor->rowAt(0).stockId, 7);
        };
        ringUp();
        answerConfirm(true);
        child<QPushButton>(&section, "saveButton")->click();
        QTRY_COMPARE(c.salesRequests("create").size(), 1);
        QTRY_VERIFY(!editor->isBusy());
        QCOMPARE(c.salesRequests("create").at(0).json().value(QStringLiteral("customer_name")).toString(),
            history == QLatin1String("walk-in") ? QStringLiteral("Walk-in") : QStringLiteral("Ravi Kumar"));

        // The history is read again after the unclear answer, and shows what the backend holds.
        auto *panel = qobject_cast<SaleHistoryPanel *>(section.historyView());
        QVERIFY(panel);
        // Where a bill was stored, waiting for its row puts the toast checks after the history has
        // been read.
        QTRY_COMPARE(panel->model().rowCount(), history == QLatin1String("none") ? 0 : 1);
        const QString told = QStringLiteral("The sale shows in History: it was saved.");
        if (released)
            QTRY_VERIFY2(toastTexts().contains(told), qPrintable(toastTexts().join(QLatin1Char('|'))));
        else
            QVERIFY2(!toastTexts().contains(told), qPrintable(toastTexts().join(QLatin1Char('|'))));

        // Clear ends the first sale on screen, so the second one is entered from an empty form and
        // not resumed.
        child<QPushButton>(&section, "clearButton")->click();
        QTRY_COMPARE(editor->rowAt(0).stockId, 0);
        ringUp();
        QWidget *field = child<QLineEdit>(editor, "discountField");
        field->setFocus();
        if (released) {
            // A new sale of the same lines: the plain confirmation, then it goes.
            int opened = 0;
            answerConfirm(true, nullptr, &opened);
            pressF9(field);
            QTRY_COMPARE(c.salesRequests("create").size(), 2);
            // One confirmation and a second request: the question did not come in between, as the
            // first sale is settled.
            QCOMPARE(opened, 1);
        } else {
            pressF9(field);
            QTRY_VERIFY(QApplication::activeModalWidget());
            QCOMPARE(QApplication::activeModalWidget()->objectName(), QStringLiteral("confirmQuestion"));
            QTRY_COMPARE(QApplication::activeWindow(), QApplication::activeModalWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QTRY_VERIFY(!editor->isBusy());
            QCOMPARE(c.salesRequests("create").size(), 1);
        }
    }

    // The question is tied to the exact sale in doubt. If it came up for other sales too, clerks
    // would soon answer it without reading.
    void changedSaleAfterAnUnclearAnswer_savesWithoutTheQuestion()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        QVERIFY(pickParacip(c, editor));
        // Set after the batch was picked, so the requests made on opening still got normal answers
        // and only the save meets the unreadable one.
        c.backend.on("POST", QStringLiteral("/sales.php"), FakeBackend::Reply::json(QByteArray("garbage")));
        answerConfirm(true);
        child<QPushButton>(&section, "saveButton")->click();
        QTRY_COMPARE(c.salesRequests("create").size(), 1);
        QTRY_VERIFY(!editor->isBusy());
        // Another quantity is another sale: the plain confirmation.
        auto *qty = child<QLineEdit>(rowEditors(editor).at(0), "qtyField");
        qty->selectAll();
        // The quantity goes from 1 strip to 2, which changes the lines and the total of the sale.
        QTest::keyClicks(qty, QStringLiteral("2"));
        int opened = 0;
        answerConfirm(false, nullptr, &opened);
        pressF9(qty);
        QTRY_COMPARE(opened, 1);
        QTRY_VERIFY(!editor->isBusy());
        QCOMPARE(c.salesRequests("create").size(), 1);
    }

    // While a sale is being saved its rows must not change, and yet a scan made in that time must
    // not be lost, so the editor keeps it until the form has been reset.
    void phoneScanWhileSaving_waitsForTheNextSale()
    {
        Counter c;
        SalesSection section;
        QVERIFY(shownAtCounterSize(section));
        SaleEditor *editor = section.editor();
        QVERIFY(pickParacip(c, editor));
        // The 500 ms leave room for a scan between the request and its answer; the invoice_id of 0
        // again means no printing.
        c.backend.queue("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply { 200, QByteArray("application/json"),
                QByteArray(R"({"success":true,"invoice_no":"S-9","invoice_id":0})"), 500 });
        answerConfirm(true);
        child<QPushButton>(&section, "saveButton")->click();
        QTRY_VERIFY(editor->isSaving());
        // Calls the editor directly, without a phone session, so the scan falls exactly into the
        // save.
        editor->onPhoneScan(QStringLiteral("8901234"), 1);
        QCOMPARE(editor->rowCount(), 1);
        QTRY_VERIFY(!editor->isSaving());
        const QByteArray sent = c.salesRequests("create").first().body;
        QVERIFY(sent.contains("\"stock_id\":7"));
        QVERIFY(!sent.contains("\"stock_id\":8"));
        // The scan lands in the fresh sale.
        QTRY_COMPARE(editor->rowCount(), 2);
        // The fresh sale begins with one blank row and the kept scan comes in as a second one,
        // with the batch of its barcode looked up only now.
        QTRY_COMPARE(editor->rowAt(1).stockId, 8);
    }

    // The active row is kept as an index, so removing a row above it has to move the index, and
    // removing the row itself has to clear it. Otherwise the next scan would land in the wrong
    // row.
    void removingRows_keepsTheActiveRow()
    {
        Counter c;
        SaleEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The last row cannot be removed; the editor says so, and later steps can count on one row
        // being there.
        child<QToolButton>(rowEditors(&editor).at(0), "removeRowButton")->click();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("At least one row is needed")));
        editor.addRow();
        editor.addRow();
        QTRY_VERIFY(rowEditors(&editor).at(2)->isVisible());
        QTest::mouseClick(child<QLineEdit>(rowEditors(&editor).at(2), "barcodeField"), Qt::LeftButton);
        QCOMPARE(editor.activeRowIndex(), 2);
        child<QToolButton>(rowEditors(&editor).at(0), "removeRowButton")->click();
        QCOMPARE(editor.rowCount(), 2);
        // Row 2 moved up to 1 when row 0 went, and the index followed it.
        QCOMPARE(editor.activeRowIndex(), 1);
        child<QToolButton>(rowEditors(&editor).at(1), "removeRowButton")->click();
        // No neighbour takes over: -1 means that no row is active until the clerk picks one.
        QCOMPARE(editor.activeRowIndex(), -1);
        // With no active row a scan opens a new row.
        editor.onPhoneScan(QStringLiteral("unknown"), 3);
        QCOMPARE(editor.rowCount(), 2);
        // The barcode and the quantity are in the new row at once, before a lookup could answer,
        // so a barcode without a match still leaves its text for the clerk.
        QCOMPARE(editor.rowAt(1).barcodeText, QStringLiteral("unknown"));
        QCOMPARE(editor.rowAt(1).qtyText, QStringLiteral("3"));
    }
};

// Widgets need a full QApplication, which this macro creates. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSaleCounter)
#include "test_sale_counter.moc"
