/*
 * Drives the list of stored purchase bills and what follows from it: searching, opening a bill in
 * its dialog, handing it to the editor, and saving it as an update or as a new bill. The list and
 * a bill's lines come from the same GET path, so a test changes that path's standing answer
 * between steps, after the previous load has arrived. Requests are then told apart with
 * desk.inventory(), by the name of what was asked. The first tests use the panel alone; later ones
 * place it in a ReceiveView or a whole InventorySection, where saving also reloads the list and
 * can change the tab.
 */
#include "purchase_desk.h"

#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_bills_panel.h"
#include "purchase/receive_view.h"
#include "purchase_row.h"
#include "section/inventory_section.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

namespace
{

using Reply = FakeBackend::Reply;

// The order matters, as tests open bills by row: row 0 has an invoice number and a time of day,
// row 1 has neither.
const QByteArray kBills = R"({"success":true,"bills":[
  {"invoice_no":"INV-7","merchant_name":"Acme Pharma","purchase_date":"2024-06-01 10:15:00","items":2,"strips":14},
  {"invoice_no":"","merchant_name":"Bharat Drug House","purchase_date":"2024-05-20","items":1,"strips":1}]})";

// The first line costs 10 × 12.5 = 125 and the second 4 × 8 = 32, 157 together; the 2 free units
// aren't charged. The second line gives its price as "rate" instead of "purchase_rate" and leaves
// out the free quantity, so both forms of a line are covered.
const QByteArray kLines = R"({"success":true,"items":[
  {"purchase_id":21,"item_name":"Dolo 650","batch_number":"DL1","manufacturer":"Micro Labs","quantity":10,"free_qty":2,
   "purchase_rate":12.5,"sales_price":20,"gst_percent":12,"expiry_date":"2028-07-31"},
  {"purchase_id":22,"item_name":"Azee 500","quantity":4,"rate":8,"gst_percent":5}]})";

// The result covers the desk's whole life, so tests compare its size with the running total of
// searches, not with the searches since the last step.
QList<FakeBackend::Request> billSearches(const PurchaseDesk &desk)
{
    return desk.inventory("purchase_bills");
}

/// Opens the bill at `row` of the list with Enter and waits for its dialog.
QDialog *openBill(PurchaseBillsPanel *panel, int row)
{
    // Enter acts on the current row of the focused list, so focus and row are set before the key.
    // Callers check the returned dialog for null before using it.
    auto *list = child<QListWidget>(panel, "billList");
    list->setFocus();
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Return);
    return waitForDialog("purchaseBillDialog");
}

} // namespace

class TestPurchaseBillsPanel : public QObject
{
    Q_OBJECT

private slots:
    void search_asksOnce400msAfterTyping()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        PurchaseBillsPanel panel;
        panel.show();
        // Showing the panel is enough to load the list. With nothing typed the query has no search
        // parameter at all, not an empty one.
        QTRY_COMPARE(billSearches(desk).size(), 1);
        QTRY_COMPARE(child<QLabel>(&panel, "billCount")->text(), QStringLiteral("(2)"));
        QVERIFY(!billSearches(desk).first().rawQuery.contains("search="));

        auto *search = child<QLineEdit>(&panel, "billSearchField");
        QTest::keyClicks(search, QStringLiteral("acm"));
        // 300 ms is still inside the 400 ms pause, so no request may have gone out yet. The three
        // keystrokes then lead to one request with the whole text "acm".
        QTest::qWait(300);
        QCOMPARE(billSearches(desk).size(), 1);
        QTRY_COMPARE(billSearches(desk).size(), 2);
        QCOMPARE(billSearches(desk).last().query(QStringLiteral("search")), QStringLiteral("acm"));
        // Longer than the pause, so a second request from the same typing would show up here.
        QTest::qWait(500);
        QCOMPARE(billSearches(desk).size(), 2);

        // Enter asks at once; blanks alone search like an empty field.
        search->setText(QStringLiteral("   "));
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(billSearches(desk).size(), 3);
        QVERIFY(!billSearches(desk).last().rawQuery.contains("search="));
    }

    void overtakenAnswer_isDropped()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        PurchaseBillsPanel panel;
        panel.show();
        QTRY_COMPARE(panel.bills().size(), 2);
        // This answer goes to the search for "old" and arrives 300 ms late, after the one for
        // "new" has been shown.
        Reply slow = Reply::json(QByteArray(R"({"success":true,"bills":[{"invoice_no":"OLD-1"}]})"));
        slow.delayMs = 300;
        desk.backend.queue("GET", QStringLiteral("/bulk_inventory.php"), slow);
        desk.backend.queue("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":true,"bills":[{"invoice_no":"NEW-2"}]})")));
        auto *search = child<QLineEdit>(&panel, "billSearchField");
        // Set without typing, so that only the two Enter presses ask.
        search->setText(QStringLiteral("old"));
        QTest::keyClick(search, Qt::Key_Return);
        search->setText(QStringLiteral("new"));
        QTest::keyClick(search, Qt::Key_Return);
        // The first load and the two Enter presses make 3.
        QTRY_COMPARE(billSearches(desk).size(), 3);
        QTRY_VERIFY(!panel.isLoading());
        // Loading ends with the newest answer, while the slow one may still be on its way. 450 ms
        // outlasts its 300 ms delay, so by the check below it has had its chance to replace the
        // list.
        QTest::qWait(450);
        QCOMPARE(panel.bills().size(), 1);
        QCOMPARE(panel.bills().first().value(QStringLiteral("invoice_no")).toString(), QStringLiteral("NEW-2"));
    }

    void failedLoad_showsTheErrorAndKeepsTheCount()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        PurchaseBillsPanel panel;
        panel.show();
        QTRY_COMPARE(child<QLabel>(&panel, "billCount")->text(), QStringLiteral("(2)"));
        // Replaces the standing answer once the first load is in, so it is the refresh that fails.
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":false,"message":"Search is down"})")));
        child<QToolButton>(&panel, "refreshButton")->click();
        QTRY_VERIFY(child<QLabel>(&panel, "billsError")->isVisible());
        QCOMPARE(child<QLabel>(&panel, "billsError")->text(), QStringLiteral("Search is down"));
        // The count still tells of the last load that worked.
        QCOMPARE(child<QLabel>(&panel, "billCount")->text(), QStringLiteral("(2)"));
        desk.backend.on(
            "GET", QStringLiteral("/bulk_inventory.php"), Reply::json(QByteArray(R"({"success":true,"bills":[]})")));
        // Retry asks again, and a good answer without bills shows the "no bills" label, which is
        // separate from the error.
        child<QPushButton>(&panel, "retryButton")->click();
        QTRY_VERIFY(child<QLabel>(&panel, "noBills")->isVisible());
    }

    void oneClick_opensABill_once()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        PurchaseBillsPanel panel;
        panel.show();
        // The click below is aimed at a position, so the list must have its final layout first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_COMPARE(panel.bills().size(), 2);
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kLines));
        auto *list = child<QListWidget>(&panel, "billList");
        // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QDialog *dialog = waitForDialog("purchaseBillDialog");
        QVERIFY(dialog);
        // An item view can report one click as both clicked and activated, depending on the
        // platform. Handling both would ask for the lines twice.
        QCOMPARE(desk.inventory("purchase_bill_items").size(), 1);
        dialog->reject();
    }

    void billDialog_showsTheLinesAndHandsTheBillOver_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<bool>("editing");
        // A duplicate goes over without the invoice number and not as an edit. Editing keeps
        // "INV-7", which the later update needs to name the stored bill.
        QTest::newRow("Duplicate") << "duplicateButton"
                                   << "" << false;
        QTest::newRow("Edit in Purchase") << "editButton"
                                          << "INV-7" << true;
    }
    void billDialog_showsTheLinesAndHandsTheBillOver()
    {
        QFETCH(QString, button);
        QFETCH(QString, invoiceNo);
        QFETCH(bool, editing);
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        PurchaseBillsPanel panel;
        panel.show();
        QTRY_COMPARE(panel.bills().size(), 2);
        // The signal carries, in this order, the merchant, invoice number, purchase date, lines
        // and whether the bill is being edited.
        QSignalSpy handed(&panel, &PurchaseBillsPanel::editBill);
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kLines));
        QDialog *dialog = openBill(&panel, 0);
        QVERIFY(dialog);
        const auto items = desk.inventory("purchase_bill_items");
        QCOMPARE(items.size(), 1);
        // The lines are asked for by invoice number and merchant together.
        QCOMPARE(items.first().query(QStringLiteral("invoice_no")), QStringLiteral("INV-7"));
        QCOMPARE(items.first().query(QStringLiteral("merchant_name")), QStringLiteral("Acme Pharma"));
        QCOMPARE(child<QLabel>(dialog, "billTitle")->text(), QStringLiteral("INV-7"));
        // The subtitle cuts the date to its day. The signal checked further down still carries the
        // full "2024-06-01 10:15:00".
        QCOMPARE(child<QLabel>(dialog, "billSubtitle")->text(),
            QStringLiteral("Acme Pharma • 2024-06-01 • 2 items • 14 strips"));
        QStringList cells;
        // Texts are gathered column by column: both quantities, then both rates, then both
        // amounts. "10+2" is bought plus free, and a line without free units shows just "4". Whole
        // amounts have no decimals, while 12.5 is written with two.
        for (const char *name : { "lineQty", "lineRate", "lineAmount" }) {
            for (QLabel *l : dialog->findChildren<QLabel *>(QString::fromLatin1(name)))
                cells.append(l->text());
        }
        QCOMPARE(cells, (QStringList { "10+2", "4", "₹12.50", "₹8", "₹125", "₹32" }));

        child<QPushButton>(dialog, button.toLatin1().constData())->click();
        QTRY_COMPARE(handed.size(), 1);
        const QList<QVariant> args = handed.first();
        QCOMPARE(args.at(0).toString(), QStringLiteral("Acme Pharma"));
        QCOMPARE(args.at(1).toString(), invoiceNo);
        QCOMPARE(args.at(2).toString(), QStringLiteral("2024-06-01 10:15:00"));
        QCOMPARE(args.at(3).value<QList<QJsonObject>>().size(), 2);
        QCOMPARE(args.at(4).toBool(), editing);
    }

    void editInPurchase_isRefusedWhenTheBillCannotBeReplaced()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        PurchaseBillsPanel panel;
        panel.show();
        QTRY_COMPARE(panel.bills().size(), 2);
        QSignalSpy handed(&panel, &PurchaseBillsPanel::editBill);

        // A line without purchase id: told why, nothing handed over.
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(
                QByteArray(R"({"success":true,"items":[{"purchase_id":21,"item_name":"A"},{"item_name":"B"}]})")));
        // The second line of this answer has no purchase id. An update names the stored lines it
        // replaces by their ids, so one missing id is enough to refuse the whole bill.
        QDialog *dialog = openBill(&panel, 0);
        QVERIFY(dialog);
        child<QPushButton>(dialog, "editButton")->click();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("This bill can't be edited here: some of its lines have no "
                                                         "purchase id. Use Duplicate to enter it as a new bill.")));
        // The dialog stays open after the refusal, which leaves Duplicate within reach.
        QVERIFY(dialog->isVisible());
        QCOMPARE(handed.size(), 0);
        child<QPushButton>(dialog, "closeButton")->click();
        // The next dialog has the same object name, so the first must be gone before it is looked
        // for.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // No invoice number: only Duplicate is offered.
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kLines));
        dialog = openBill(&panel, 1);
        QVERIFY(dialog);
        // child() gives null for a widget that isn't there, and here that is the wanted result.
        QVERIFY(!child<QPushButton>(dialog, "editButton"));
        QVERIFY(child<QPushButton>(dialog, "duplicateButton"));
        // Without an invoice number the title is made from the merchant and the day.
        QCOMPARE(child<QLabel>(dialog, "billTitle")->text(), QStringLiteral("Bharat Drug House • 2024-05-20"));
    }

    void receive_editInPurchaseUpdatesTheStoredBill()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        desk.backend.on("POST", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":true,"imported":2,"purchase_ids":[31,32]})")));
        ReceiveView view;
        view.resize(1100, 800);
        view.show();
        QSignalSpy saved(&view, &ReceiveView::saved);
        QTRY_COMPARE(view.billsPanel()->bills().size(), 2);
        child<QToolButton>(&view, "billsViewButton")->click();
        // View 1 is the bills list and view 0 the editor.
        QCOMPARE(view.view(), 1);
        QVERIFY(child<QPushButton>(&view, "newGrnButton")->isVisible());

        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kLines));
        QDialog *dialog = openBill(view.billsPanel(), 0);
        QVERIFY(dialog);
        child<QPushButton>(dialog, "editButton")->click();
        // Handing a bill over fills the editor, marks it as editing and brings the view back to 0.
        // The save button's text follows from that state.
        QTRY_VERIFY(view.editor()->isEditing());
        QCOMPARE(view.view(), 0);
        auto *save = child<QPushButton>(&view, "saveButton");
        QCOMPARE(save->text(), QStringLiteral("Update Bill"));
        // 125 + 32 = 157: the lines' tax percentages aren't added to this total.
        QCOMPARE(child<QLabel>(&view, "receiveTotals")->text(), QStringLiteral("2 item(s) • ₹157"));

        // Saving reloads the list over the path that has just served the bill's lines, so the list
        // answer has to be back in place before the click.
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        const qsizetype searchesBefore = billSearches(desk).size();
        save->click();
        // Save first opens a summary; the request goes out once that is confirmed.
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_COMPARE(saved.size(), 1);
        const auto sent = desk.inventory("update_purchase_bill");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        // 21 and 22 are the ids from the bill's lines and tell the backend which stored lines to
        // replace. The original invoice number is sent beside the current one, so the bill can be
        // found even if the clerk has changed its number.
        QCOMPARE(body.value(QStringLiteral("orig_purchase_ids")).toArray(), (QJsonArray { 21, 22 }));
        QCOMPARE(body.value(QStringLiteral("orig_invoice_no")).toString(), QStringLiteral("INV-7"));
        QCOMPARE(body.value(QStringLiteral("invoice_no")).toString(), QStringLiteral("INV-7"));
        QCOMPARE(body.value(QStringLiteral("purchase_date")).toString(), QStringLiteral("2024-06-01"));
        QCOMPARE(body.value(QStringLiteral("items")).toArray().size(), 2);
        // New bills are saved with quick_add, so an edit must not cause one, or the bill would be
        // stored twice.
        QVERIFY(desk.inventory("quick_add").isEmpty());
        // The bills list is made anew and loads again; the button reads as for a new bill.
        QTRY_COMPARE(billSearches(desk).size(), searchesBefore + 1);
        QTRY_COMPARE(save->text(), QStringLiteral("Save GRN (F9)"));
        QCOMPARE(desk.stickerDialogs.size(), 1);
        // Labels are needed for free units too: 10 bought and 2 free make 12 copies for the first
        // line.
        QCOMPARE(desk.stickerDialogs.first().at(0).copies, 12);
    }

    void receive_duplicateSavesANewBillWithoutInvoiceNumber()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        ReceiveView view;
        view.resize(1100, 800);
        view.show();
        QTRY_COMPARE(view.billsPanel()->bills().size(), 2);
        view.setView(1);
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kLines));
        QDialog *dialog = openBill(view.billsPanel(), 0);
        QVERIFY(dialog);
        child<QPushButton>(dialog, "duplicateButton")->click();
        // Waits for the two lines to reach the editor. The checks that follow show that it holds
        // them as a new bill, with no invoice number taken over.
        QTRY_COMPARE(view.editor()->rowCount(), 2);
        QVERIFY(!view.editor()->isEditing());
        QCOMPARE(child<QPushButton>(&view, "saveButton")->text(), QStringLiteral("Save GRN (F9)"));
        QCOMPARE(view.editor()->invoiceNo(), QString());

        // F9 is pressed inside a field of the second row, so the shortcut must work while a line
        // is being typed in.
        pressKey(child<QLineEdit>(view.editor()->rowEditorAt(1), "nameField"), Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_COMPARE(desk.inventory("quick_add").size(), 1);
        const QJsonObject body = desk.inventory("quick_add").first().json();
        // The key has to be missing from the request; an empty invoice number would fail this
        // check.
        QVERIFY(!body.contains(QStringLiteral("invoice_no")));
        QCOMPARE(body.value(QStringLiteral("merchant_name")).toString(), QStringLiteral("Acme Pharma"));
        QVERIFY(desk.inventory("update_purchase_bill").isEmpty());
    }

    void section_receiveTabHostsTheEditorAndShowsTheStockAfterASave()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        InventorySection section;
        section.resize(1100, 800);
        section.show();
        auto *view = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
        QVERIFY(view);
        QTRY_COMPARE(view->billsPanel()->bills().size(), 2);
        // The toolbar sits in the section's header, shown only on this tab.
        auto *save = child<QPushButton>(&section, "saveButton");
        QVERIFY(save && save->isVisible());
        // An empty bill can't be saved. The name typed below is enough to enable the button, and
        // the line then counts as one item worth ₹0.
        QVERIFY(!save->isEnabled());
        PurchaseEditor *editor = view->editor();
        typeInto(editor->rowEditorAt(0), "nameField", QStringLiteral("Dolo 650"));
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(child<QLabel>(&section, "receiveTotals")->text(), QStringLiteral("1 item(s) • ₹0"));
        // Both counters are noted before saving, because loading the section may already have
        // moved them. The checks below look for a rise of exactly one.
        const int stockBefore = section.stockVersion();
        const qsizetype searchesBefore = billSearches(desk).size();

        pressKey(child<QLineEdit>(editor->rowEditorAt(0), "nameField"), Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        child<QPushButton>(summary, "confirmButton")->click();
        // A save moves the section on to the stock tab. The toolbar belongs to the receive tab, so
        // its save button is hidden from then on.
        QTRY_COMPARE(section.currentTab(), InventorySection::Tab::stockControl);
        QCOMPARE(section.stockVersion(), stockBefore + 1);
        QTRY_COMPARE(billSearches(desk).size(), searchesBefore + 1);
        QVERIFY(!save->isVisible());
        QCOMPARE(desk.inventory("quick_add").size(), 1);
    }

    /// Through the accessibility interface, as a screen reader acts: each of
    /// the section's choices (the tab pills, the New/Bills switch), pressed
    /// or toggled, does what a click does. Every checkable button of the
    /// section is tried, so a new one cannot escape.
    void section_everyChoiceActedOnByAReader_doesWhatAClickDoes()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"), Reply::json(kBills));
        InventorySection section;
        section.resize(1100, 800);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        auto *view = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
        QVERIFY(view);
        section.setTab(InventorySection::Tab::receive); // its New/Bills switch on view
        // A QVERIFY that fails in here leaves the lambda, not the test, so the action isn't
        // carried out. The click count checked by the loop then fails as well.
        const auto act = [](QAbstractButton *b, const QString &action) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            QVERIFY(a && a->actionInterface());
            QVERIFY2(a->actionInterface()->actionNames().contains(action), qPrintable(b->objectName()));
            a->actionInterface()->doAction(action);
        };
        int tried = 0;
        // The buttons are collected before any is pressed, since pressing them changes which page,
        // and so which buttons, can be seen. Check boxes are left out.
        QList<QAbstractButton *> choices;
        for (QAbstractButton *b : section.findChildren<QAbstractButton *>()) {
            if (b->isCheckable() && b->isVisibleTo(&section) && !qobject_cast<QCheckBox *>(b))
                choices.append(b);
        }
        for (QAbstractButton *b : choices) {
            for (const QString &action :
                { QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction() }) {
                // An earlier action may have led to another tab, where the New/Bills switch is
                // hidden, so each try starts from the receive tab.
                section.setTab(InventorySection::Tab::receive);
                QSignalSpy clicked(b, &QAbstractButton::clicked);
                act(b, action);
                // QAbstractButton::toggle() changes the checked state without emitting clicked. A
                // page change tied to clicked would be missed if the reader's toggle did no more
                // than that.
                QVERIFY2(clicked.size() == 1, qPrintable(b->objectName() + u' ' + action));
                ++tried;
            }
        }
        // Two actions on six buttons make 12 tries. Without this the loop would also pass if it
        // found no buttons.
        QVERIFY(tried >= 2 * 6); // four pills and the two segments at least

        // And what the click does: the page changes.
        act(child<QToolButton>(&section, "tabMasters"), QAccessibleActionInterface::toggleAction());
        QCOMPARE(section.currentTab(), InventorySection::Tab::masters);
        act(child<QToolButton>(&section, "tabReceive"), QAccessibleActionInterface::toggleAction());
        QCOMPARE(section.currentTab(), InventorySection::Tab::receive);
        act(child<QToolButton>(&section, "billsViewButton"), QAccessibleActionInterface::toggleAction());
        QCOMPARE(view->view(), 1);
        QVERIFY(child<QPushButton>(&section, "newGrnButton")->isVisible());
        act(child<QToolButton>(&section, "newViewButton"), QAccessibleActionInterface::toggleAction());
        QCOMPARE(view->view(), 0);
    }

    /// The toolbar's "Add Row" leaves the clerk typing in the new line.
    void receive_addRowButton_putsTheFocusInTheNewLinesName()
    {
        PurchaseDesk desk;
        InventorySection section;
        section.resize(1100, 800);
        section.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&section));
        auto *view = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
        PurchaseEditor *editor = view->editor();
        child<QPushButton>(&section, "addRowButton")->click();
        // A blank form already has one line, so the added one is number 2, at index 1.
        QCOMPARE(editor->rowCount(), 2);
        // The focus may arrive a little later, hence the retry. isAncestorOf() gives false for
        // null, so it can be asked while nothing has the focus, and once it holds, the next line
        // can use the pointer.
        QTRY_VERIFY(editor->rowEditorAt(1)->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("nameField"));
    }

    /// Clear, by keys: asked, answered "Clear" or Esc. A blank bill is typed from its distributor; a bill kept has the
    /// keyboard back on the Clear that asked.
    void receive_clearByKeys_landsOnTheBillsFirstField_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Clear confirmed by Enter") << true;
        QTest::newRow("Clear declined by Esc") << false;
    }
    void receive_clearByKeys_landsOnTheBillsFirstField()
    {
        QFETCH(bool, confirmed);
        PurchaseDesk desk;
        InventorySection section;
        section.resize(1100, 800);
        section.show();
        QVERIFY(QTest::qWaitForWindowActive(&section));
        auto *view = qobject_cast<ReceiveView *>(section.tabPage(InventorySection::Tab::receive));
        PurchaseEditor *editor = view->editor();
        // A blank bill would give nothing to ask about, so one name is typed first.
        typeInto(editor->rowEditorAt(0), "nameField", QStringLiteral("Dolo 650"));
        auto *clear = child<QToolButton>(&section, "clearFormButton");
        QVERIFY(clear && clear->isVisible());
        clear->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), clear);
        QTest::keyClick(clear, Qt::Key_Space);
        QDialog *ask = waitForDialog("confirmQuestion");
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QStringLiteral("Start new bill?"));
        // Keys go to the focused widget, which lies in the question only once that window is
        // active.
        QTRY_COMPARE(QApplication::activeWindow(), ask);
        // "Cancel" is the question's default: the clerk Tabs to "Clear" first.
        if (confirmed) {
            auto *yes = child<QPushButton>(ask, "confirmButton");
            // Three Tabs at most, so an unreachable button ends in the failed comparison below and
            // not in an endless loop.
            for (int i = 0; i < 3 && QApplication::focusWidget() != yes; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), yes);
        }
        QTest::keyClick(QApplication::focusWidget(), confirmed ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The window manager gives the window back its activation.
        section.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&section));
        // Confirming empties the form and Esc leaves it filled, so the form's state must equal the
        // answer given.
        QCOMPARE(editor->isEmptyForm(), confirmed);
        // The cast gives both branches the common type QWidget*; a QComboBox* and a QToolButton*
        // have none of their own in a conditional expression.
        QWidget *expected = confirmed ? static_cast<QWidget *>(child<QComboBox>(editor, "distributorChoice")) : clear;
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    void receive_newGrnAsksBeforeClearing()
    {
        PurchaseDesk desk;
        ReceiveView view;
        view.show();
        typeInto(view.editor()->rowEditorAt(0), "nameField", QStringLiteral("Dolo"));
        // "New GRN" belongs to the bills view, so the half-typed bill is out of sight when the
        // button is pressed.
        view.setView(1);
        child<QPushButton>(&view, "newGrnButton")->click();
        QDialog *ask = waitForDialog("confirmQuestion");
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QStringLiteral("Start new bill?"));
        child<QPushButton>(ask, "cancelButton")->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Cancelling changes neither the view nor the typed line.
        QCOMPARE(view.view(), 1);
        QCOMPARE(view.editor()->rowAt(0)->nameText(), QStringLiteral("Dolo"));
        // Asked a second time and confirmed, the same button clears the form and goes back to the
        // editor.
        child<QPushButton>(&view, "newGrnButton")->click();
        ask = waitForDialog("confirmQuestion");
        QVERIFY(ask);
        child<QPushButton>(ask, "confirmButton")->click();
        QTRY_COMPARE(view.view(), 0);
        QVERIFY(view.editor()->isEmptyForm());
    }
};

QTEST_MAIN(TestPurchaseBillsPanel)
#include "test_purchase_bills_panel.moc"
