#include "sale_counter_fixture.h"

#include "history/bill_detail_dialog.h"
#include "history/sale_history_panel.h"
#include "history/sale_history_table.h"

#include <QAccessible>
#include <QListWidget>
#include <QMessageBox>

using namespace CounterTest;

namespace
{

QWidget *focused()
{
    return QApplication::focusWidget();
}

/// Keys into whatever holds the focus, as the clerk's keyboard sends them.
void type(const QString &text)
{
    QTest::keyClicks(focused(), text);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

/// "row 2 medicineField" for a field of a row, the object name otherwise.
QString where(SaleEditor *editor, QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    for (int i = 0; i < editor->rowCount(); ++i) {
        if (editor->rowEditorAt(i)->isAncestorOf(w))
            return QStringLiteral("row %1 %2").arg(i + 1).arg(w->objectName());
    }
    return w->objectName();
}

QLineEdit *rowField(SaleEditor *editor, int row, const char *name)
{
    return child<QLineEdit>(editor->rowEditorAt(row), name);
}

QListWidget *customerList(SaleEditor *editor)
{
    return editor->window()->findChild<QListWidget *>(QStringLiteral("customerDropDown"));
}

QStringList lines(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text().section(QLatin1Char('\n'), 0, 0));
    return out;
}

/// Waits for a modal dialog of this name to hold the keyboard.
bool dialogActive(const QString &name)
{
    return QTest::qWaitFor(
        [&] {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == name && QApplication::activeWindow() == modal;
        },
        TestWait::acrossProcessMs);
}

/// A closed dialog hands the keyboard back to the window, as the window
/// manager does on the desktop.
bool backTo(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

/// The section shown and active, with the focus where it puts it.
struct Shown {
    explicit Shown(SalesSection &section)
    {
        section.resize(1100, 820);
        section.show();
        section.activateWindow();
        ok = QTest::qWaitForWindowActive(&section);
    }
    bool ok = false;
};

const QByteArray kSavedBill = R"({"invoice_id":41,"invoice_no":"S-101","customer_name":"Ravi Kumar",)"
                              R"("sale_date":"2026-12-16 10:00:00","subtotal":106.5,"gst_amount":12.78,"discount":0,)"
                              R"("grand_total":119.28,"paid_amount":119.28,"due_amount":0,"payment_method":"cash",)"
                              R"("status":"completed","items":2})";

} // namespace

class TestSaleCounterKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void wholeSale_byKeysAlone_data()
    {
        QTest::addColumn<bool>("newPatient");
        QTest::newRow("patient from the list") << false;
        QTest::newRow("new patient") << true;
    }
    void wholeSale_byKeysAlone()
    {
        QFETCH(bool, newPatient);
        Counter c;
        c.backend.on("POST", QStringLiteral("/patients_list.php"),
            FakeBackend::Reply::json(
                QByteArray(R"({"success":true,"patients":[)"
                           R"({"patient_id":31,"patient_name":"Ravi Kumar","mobile_number":"01711000001"},)"
                           R"({"patient_id":32,"patient_name":"Rani Das","mobile_number":"01711000002"}]})")));
        c.backend.on("POST", QStringLiteral("/patients.php"),
            FakeBackend::Reply::json(
                QByteArray(R"({"success":true,"patient":{"patient_id":77,"patient_name":"Mina Roy"}})")));
        SalesSection section;
        Shown shown(section);
        QVERIFY(shown.ok);
        SaleEditor *editor = section.editor();

        // Showing the section puts the focus in the medicine field.
        QTRY_COMPARE(focused(), rowField(editor, 0, "medicineField"));

        // A medicine typed, its second batch picked by arrows and Enter; the
        // focus moves to the quantity, ready to be typed over.
        type(QStringLiteral("para"));
        QTRY_VERIFY(child<QWidget>(editor->rowEditorAt(0), "suggestionList")->isVisible());
        QTest::qWait(20);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QCOMPARE(editor->rowAt(0).stockId, 8);
        QCOMPARE(focused(), rowField(editor, 0, "qtyField"));
        type(QStringLiteral("2"));
        QCOMPARE(editor->rowAt(0).qtyTabs(), 20);

        // A second row by its key takes the focus in its medicine field.
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(editor->rowCount(), 2);
        QCOMPARE(focused(), rowField(editor, 1, "medicineField"));
        type(QStringLiteral("para"));
        QTRY_VERIFY(child<QWidget>(editor->rowEditorAt(1), "suggestionList")->isVisible());
        QTest::qWait(20);
        press(Qt::Key_Return);
        QCOMPARE(editor->rowAt(1).stockId, 7);

        // The customer field by its caption's key, the customer from its list.
        press(Qt::Key_C, Qt::AltModifier);
        QCOMPARE(focused(), child<QLineEdit>(editor, "customerField"));
        QByteArray customerKeys;
        if (!newPatient) {
            type(QStringLiteral("ra"));
            QTRY_COMPARE(
                lines(customerList(editor)), (QStringList { "Walk-in", "Ravi Kumar", "Rani Das", "Add new patient" }));
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QCOMPARE(customerList(editor)->currentRow(), 1);
            press(Qt::Key_Return);
            customerKeys = R"("customer_name":"Ravi Kumar","customer_phone":"01711000001","patient_id":31,)";
        } else {
            type(QStringLiteral("01711999999"));
            QTRY_VERIFY(lines(customerList(editor)).contains(QStringLiteral("Add new patient for 01711999999")));
            press(Qt::Key_Up); // from no line: the last one
            press(Qt::Key_Return);
            QCOMPARE(focused(), child<QLineEdit>(editor, "patientNameField"));
            type(QStringLiteral("mina roy"));
            customerKeys = R"("customer_name":"Mina Roy","customer_phone":"01711999999","patient_id":77,)";
        }
        QVERIFY(!customerList(editor)->isVisible());

        // F9 and Esc: nothing saved, the focus back where it was.
        QWidget *before = focused();
        press(Qt::Key_F9);
        QVERIFY(dialogActive(QStringLiteral("confirmSaleDialog")));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(backTo(&section));
        QTRY_COMPARE(focused(), before);
        QVERIFY(c.salesRequests("create").isEmpty());

        // F9, then Enter on the confirmation.
        c.backend.queue("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"invoice_no":"S-101","invoice_id":41})")));
        c.backend.on("POST", QStringLiteral("/sales.php"),
            FakeBackend::Reply::json(QByteArray(QByteArray(R"({"success":true,"invoice_no":"S-102","customers":[],)")
                + R"("invoices":[)" + kSavedBill + R"(],"invoice":)" + kSavedBill + R"(,"items":[]})")));
        press(Qt::Key_F9);
        QVERIFY(dialogActive(QStringLiteral("confirmSaleDialog")));
        press(Qt::Key_Return);
        QTRY_COMPARE(c.salesRequests("create").size(), 1);
        const QByteArray body = c.salesRequests("create").first().body;
        QVERIFY2(body.startsWith(QByteArray(QByteArray(R"({"action":"create",)") + customerKeys)), body.constData());
        QVERIFY2(
            body.contains(R"("stock_id":8,"qty":20)") && body.contains(R"("stock_id":7,"qty":10)"), body.constData());

        // History: the newest bill is current; Enter opens it, Esc closes it.
        QTRY_COMPARE(section.currentTab(), 1);
        QVERIFY(backTo(&section));
        auto *history = qobject_cast<SaleHistoryPanel *>(section.historyView());
        QVERIFY(history);
        QTRY_COMPARE(focused(), history->table());
        QCOMPARE(history->table()->currentIndex().row(), 0);
        QTRY_VERIFY(!editor->isSaving());
        const qsizetype detailsBefore = c.salesRequests("detail").size();
        press(Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<BillDetailDialog *>(QApplication::activeModalWidget()));
        QTRY_COMPARE(QApplication::activeWindow(), QApplication::activeModalWidget());
        QCOMPARE(c.salesRequests("detail").size(), detailsBefore + 1);
        QCOMPARE(c.salesRequests("detail").last().body, QByteArray(R"({"action":"detail","invoice_id":41})"));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(backTo(&section));
        QTRY_COMPARE(focused(), history->table());
        QCOMPARE(history->table()->currentIndex().row(), 0);

        // Back to New Sale by its key, typing where the next sale starts.
        press(Qt::Key_1, Qt::AltModifier);
        QCOMPARE(section.currentTab(), 0);
        QTRY_COMPARE(focused(), rowField(editor, 0, "medicineField"));
        QCOMPARE(editor->rowAt(0).stockId, 0);
    }

    void tabOrder_followsTheScreen()
    {
        Counter c;
        SalesSection section;
        Shown shown(section);
        QVERIFY(shown.ok);
        SaleEditor *editor = section.editor();
        QTRY_COMPARE(focused(), rowField(editor, 0, "medicineField"));
        // Row 1 a strip medicine, row 2 blank.
        type(QStringLiteral("para"));
        QTRY_VERIFY(child<QWidget>(editor->rowEditorAt(0), "suggestionList")->isVisible());
        QTest::qWait(20);
        press(Qt::Key_Return);
        QCOMPARE(editor->rowAt(0).stockId, 7);
        press(Qt::Key_Insert);
        QCOMPARE(editor->rowCount(), 2);

        press(Qt::Key_C, Qt::AltModifier);
        QCOMPARE(focused(), child<QLineEdit>(editor, "customerField"));
        const QStringList forward { // the customer line and the payment
            "walkInButton", "mobileField", "payment_cash", // the chosen chip; arrows move among the four
            // each row's fields
            "row 1 medicineField", "row 1 barcodeField", "row 1 qtyField", "row 1 mrpField", "row 2 medicineField",
            "row 2 barcodeField", "row 2 qtyField", "row 2 mrpField",
            // discount and paid
            "discountField", "paidField",
            // then the buttons of the rows and of the form
            "row 1 clearMedicineButton", "row 1 lookupBarcodeButton", "row 1 removeRowButton", "row 1 qtyMinus",
            "row 1 qtyPlus", "row 1 stripChip", "row 1 tabChip", "row 2 lookupBarcodeButton", "row 2 removeRowButton",
            "row 2 qtyMinus", "row 2 qtyPlus", "clearButton"
        };
        QStringList landed;
        for (qsizetype i = 0; i < forward.size(); ++i) {
            press(Qt::Key_Tab);
            landed.append(where(editor, focused()));
        }
        QCOMPARE(landed, forward);

        // Backwards from the customer field: the bar above the form, the two
        // pills one stop (an exclusive group; the arrows move between them).
        press(Qt::Key_C, Qt::AltModifier);
        landed.clear();
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            landed.append(where(editor, focused()));
        }
        QCOMPARE(landed.mid(0, 2), (QStringList { "saveButton", "addRowButton" }));
        QVERIFY2(landed.at(2).startsWith(QLatin1String("tab")), qPrintable(landed.at(2)));
    }

    void tabPills_takeTheFocus_andSwitchHoweverTicked()
    {
        Counter c;
        SalesSection section;
        Shown shown(section);
        QVERIFY(shown.ok);
        auto *newSale = child<QToolButton>(&section, "tabNewSale");
        auto *history = child<QToolButton>(&section, "tabHistory");
        QVERIFY(history->toolTip().contains(QStringLiteral("Alt+2")));
        QVERIFY(child<QPushButton>(&section, "addRowButton")->toolTip().contains(QStringLiteral("Ctrl+N")));

        // As a screen reader activates it.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(history);
        QVERIFY(a && a->actionInterface());
        const QStringList actions = a->actionInterface()->actionNames();
        QVERIFY(!actions.isEmpty());
        a->actionInterface()->doAction(actions.first());
        QTRY_COMPARE(section.currentTab(), 1);
        QVERIFY(history->isChecked());
        QVERIFY(!newSale->isChecked());

        // A focused pill by Space.
        newSale->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), newSale);
        press(Qt::Key_Space);
        QCOMPARE(section.currentTab(), 0);
        QVERIFY(newSale->isChecked() && !history->isChecked());
        QTRY_COMPARE(focused(), rowField(section.editor(), 0, "medicineField"));

        press(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(section.currentTab(), 1);
        QVERIFY(history->isChecked() && !newSale->isChecked());
    }

    void deleteEscapeAndEnter_onRowsAndLists()
    {
        Counter c;
        SalesSection section;
        Shown shown(section);
        QVERIFY(shown.ok);
        SaleEditor *editor = section.editor();
        QTRY_COMPARE(focused(), rowField(editor, 0, "medicineField"));

        // Delete on the only row keeps it and says why.
        press(Qt::Key_Delete);
        QCOMPARE(editor->rowCount(), 1);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("At least one row is needed")));
        // The toast is a window of its own here: the keyboard back to the counter.
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        QTRY_VERIFY(toastTexts().isEmpty());
        QVERIFY(backTo(&section));
        QTRY_COMPARE(focused(), rowField(editor, 0, "medicineField"));

        // Enter in the last row's MRP field opens the next row; Delete on the
        // empty one takes it away, and the focus goes back up.
        rowField(editor, 0, "mrpField")->setFocus(Qt::TabFocusReason);
        type(QStringLiteral("5"));
        press(Qt::Key_Return);
        QCOMPARE(editor->rowCount(), 2);
        QCOMPARE(focused(), rowField(editor, 1, "medicineField"));
        press(Qt::Key_Delete);
        QCOMPARE(editor->rowCount(), 1);
        QCOMPARE(focused(), rowField(editor, 0, "medicineField"));

        // Esc closes the suggestions and picks nothing; Delete in a typed
        // field edits the text.
        type(QStringLiteral("para"));
        auto *suggestions = child<QWidget>(editor->rowEditorAt(0), "suggestionList");
        QTRY_VERIFY(suggestions->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!suggestions->isVisible());
        QCOMPARE(editor->rowAt(0).stockId, 0);
        QCOMPARE(rowField(editor, 0, "medicineField")->text(), QStringLiteral("para"));
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        QCOMPARE(rowField(editor, 0, "medicineField")->text(), QStringLiteral("ara"));
        QCOMPARE(editor->rowCount(), 1);

        // Esc closes the customer list and changes nothing.
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(customerList(editor)->isVisible());
        press(Qt::Key_Down);
        press(Qt::Key_Escape);
        QVERIFY(!customerList(editor)->isVisible());
        press(Qt::Key_Tab);
        QCOMPARE(child<QLineEdit>(editor, "customerField")->text(), QStringLiteral("Walk-in"));
        QVERIFY(c.salesRequests("create").isEmpty());
    }

    void expiredFirstBatch_isNeverPickedByEnter()
    {
        // The earlier batch expired last month: by expiry alone it would come first.
        Counter c;
        c.backend.on("GET", QStringLiteral("/bulk_inventory.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"items":[)"
                R"({"stock_id":21,"item_name":"Diclofenac 75","batch_number":"DI26080008","units_per_pack":10,)"
                R"("sales_price":20,"current_quantity":40,"gst_percent":12,"expiry_date":"2026-11-19"},)"
                R"({"stock_id":22,"item_name":"Diclofenac 75","batch_number":"DI27050011","units_per_pack":10,)"
                R"("sales_price":20,"current_quantity":40,"gst_percent":12,"expiry_date":"2027-05-31"}]})")));
        SalesSection section;
        Shown shown(section);
        QVERIFY(shown.ok);
        SaleEditor *editor = section.editor();
        QTRY_COMPARE(focused(), rowField(editor, 0, "medicineField"));

        type(QStringLiteral("diclo"));
        auto *list = child<QListWidget>(editor->rowEditorAt(0), "suggestionList");
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        QVERIFY2(list->item(0)->text().contains(QLatin1String("DI27050011"))
                && !list->item(0)->text().contains(QLatin1String("Expired")),
            qPrintable(list->item(0)->text()));
        QVERIFY2(list->item(1)->text().contains(QLatin1String("DI26080008"))
                && list->item(1)->text().endsWith(QLatin1String("Expired")),
            qPrintable(list->item(1)->text()));
        QTest::qWait(20);
        press(Qt::Key_Return);
        QCOMPARE(editor->rowAt(0).stockId, 22);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // The expired batch picked by arrows asks first; Enter answers No.
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(focused(), rowField(editor, 1, "medicineField"));
        type(QStringLiteral("diclo"));
        QTRY_VERIFY(child<QWidget>(editor->rowEditorAt(1), "suggestionList")->isVisible());
        QTest::qWait(20);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QVERIFY(dialogActive(QStringLiteral("destructiveQuestion")));
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(question);
        QCOMPARE(question->informativeText(), QStringLiteral("This batch expired on 11/2026. Sell it anyway?"));
        QCOMPARE(question->defaultButton()->text(), QStringLiteral("No"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!question->isVisible() || QApplication::activeModalWidget() == nullptr);
        QVERIFY(backTo(&section));
        QCOMPARE(editor->rowAt(1).stockId, 0);

        // The suggestions stay for another pick. A click on the expired batch
        // asks too; sold anyway on a clear yes, the confirmation names the line.
        QTRY_COMPARE(focused(), rowField(editor, 1, "medicineField"));
        auto *second = child<QListWidget>(editor->rowEditorAt(1), "suggestionList");
        QVERIFY(second->isVisible());
        QTest::mouseClick(second->viewport(), Qt::LeftButton, {}, second->visualItemRect(second->item(1)).center());
        QVERIFY(dialogActive(QStringLiteral("destructiveQuestion")));
        QCOMPARE(editor->rowAt(1).stockId, 0);
        qobject_cast<QMessageBox *>(QApplication::activeModalWidget())
            ->findChild<QPushButton *>(QStringLiteral("confirmButton"))
            ->click();
        QTRY_COMPARE(editor->rowAt(1).stockId, 21);
        QVERIFY(backTo(&section));
        QStringList confirmLines;
        answerConfirm(false, &confirmLines);
        pressF9(editor);
        QTRY_VERIFY(!confirmLines.isEmpty());
        QVERIFY2(confirmLines.contains(QStringLiteral("Expired=Diclofenac 75 — DI26080008, expired 11/2026")),
            qPrintable(confirmLines.join(u'\n')));
        QVERIFY(c.salesRequests("create").isEmpty());
    }
};

QTEST_MAIN(TestSaleCounterKeyboard)
#include "test_sale_counter_keyboard.moc"
