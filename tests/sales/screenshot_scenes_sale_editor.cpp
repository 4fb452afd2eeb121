/*
 * Draws the sales counter for screenshots: a filled sale, the stock suggestions, the keyboard
 * focus, a sale of ten lines and the confirmation. The counter scenes set up a context, answer
 * "/sales.php" and build a SalesSection in an inner block, so that it is destroyed before the
 * context is taken away. Some fill rows directly and refresh their editors, which is quick; others
 * type real keys, which also runs the search and the focus handling. The ten-line scene checks at
 * each step that the focused widget is in sight, so it is a test as much as a picture.
 */
#include "counter/sale_confirm_dialog.h"
#include "counter/sale_editor.h"
#include "counter/sale_row_editor.h"
#include "sales_section.h"

#include "app_context.h"
#include "app_theme.h"
#include "choice_chip.h"
#include "clock.h"
#include "fake_backend.h"
#include "platform.h"
#include "screenshot_registry.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

namespace {

using Reply = FakeBackend::Reply;

/// The next invoice number, no previous customers.
void answerSalesCalls(FakeBackend &backend)
{
    // One body serves the calls to this path whatever their action, so it carries the keys of
    // several: the next number and two empty lists.
    backend.on("POST", "/sales.php",
               Reply::json(QByteArray(R"({"success":true,"invoice_no":"INV-2026-0142","customers":[],"invoices":[]})")));
}

/// The sales counter mid-sale: three rows from stock, a discount and UPI.
QImage filledSale(bool dark)
{
    Screenshots::applyTheme();
    // Scene functions own their context; the global pointer is reset before this object goes out
    // of scope.
    AppContext context;
    AppContext::setInstance(&context);
    auto &backend = Screenshots::sceneBackend();
    answerSalesCalls(backend);
    QImage image;
    {
        SalesSection section;
        section.resize(1180, 820);
        SaleEditor *editor = section.editor();
        // Three kinds of stock: strips of 10 and of 6, and a syrup sold as a single unit at a
        // different GST rate.
        const char *stock[] = {
            R"({"stock_id":7,"item_name":"Paracip 500","batch_number":"B12","units_per_pack":10,"sales_price":35.5,"current_quantity":250,"gst_percent":12,"expiry_date":"2027-03-31"})",
            R"({"stock_id":8,"item_name":"Azithral 250","batch_number":"AZ77","units_per_pack":6,"sales_price":118,"current_quantity":40,"gst_percent":12,"expiry_date":"2027-01-31"})",
            R"({"stock_id":9,"item_name":"Benadryl Syrup 100ml","batch_number":"BN3","units_per_pack":1,"sales_price":122.4,"current_quantity":6,"gst_percent":18,"expiry_date":"2026-12-31"})"};
        const char *qty[] = {"2", "1", "1"};
        // The editor starts with one row, so a row is added only from the second item on.
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                editor->addRow();
            // rowAt() hands out a const row. The cast lets the scene write the data directly, as
            // if a suggestion had been picked.
            auto *row = const_cast<SaleRow *>(&editor->rowAt(i));
            row->fillFromStock(QJsonDocument::fromJson(QByteArray(stock[i])).object());
            row->qtyText = QString::fromLatin1(qty[i]);
            // Writing to the row does not touch its widgets; refresh() brings them up to date.
            editor->rowEditorAt(i)->refresh();
        }
        auto *discount = editor->findChild<QLineEdit *>(QStringLiteral("discountField"));
        discount->setText(QStringLiteral("10"));
        // setText() emits textChanged but not textEdited, which Qt keeps for typing. It is sent by
        // hand so that code listening for a user's edit hears of the discount.
        emit discount->textEdited(discount->text());
        editor->findChild<ChoiceChip *>(QStringLiteral("payment_upi"))->click();
        image = Screenshots::grabWindow(&section, 600);
    }
    AppContext::setInstance(nullptr);
    Screenshots::applyTheme();
    return image;
}

/// A medicine being typed: the stock suggestions under the row, one batch
/// close to its expiry and one expired last month, listed after the batches
/// that may be sold and marked.
QImage stockSuggestions()
{
    Screenshots::applyTheme();
    AppContext context;
    AppContext::setInstance(&context);
    auto &backend = Screenshots::sceneBackend();
    answerSalesCalls(backend);
    const QDate today = Platform::clock().now().date();
    // The first of this month less one day is the last day of the month before: 16 December 2026
    // gives 2026-11-30, and any day in January gives 31 December of the previous year. Taken from
    // the platform clock, the batch is expired whatever day the scene runs on.
    const QString lastMonth = QDate(today.year(), today.month(), 1).addDays(-1).toString(Qt::ISODate);
    // The expired batch comes first in the answer, so its place at the end of the list is the
    // program's own ordering. The last item has no batch number, which shows how a suggestion
    // looks without one.
    backend.on("GET", "/bulk_inventory.php",
               Reply::json(QString(
                   R"({"success":true,"items":[)"
                   R"({"stock_id":6,"item_name":"Paracip 500","batch_number":"PA26080008","units_per_pack":10,"sales_price":34,"current_quantity":40,"expiry_date":"%1"},)"
                   R"({"stock_id":7,"item_name":"Paracip 500","batch_number":"B12","units_per_pack":10,"sales_price":35.5,"current_quantity":25,"expiry_date":"2027-01-31"},)"
                   R"({"stock_id":8,"item_name":"Paracip 500","batch_number":"B19","units_per_pack":10,"sales_price":36,"current_quantity":250,"expiry_date":"2027-09-30"},)"
                   R"({"stock_id":9,"item_name":"Paracip 650","batch_number":"","units_per_pack":15,"sales_price":48.25,"current_quantity":60,"expiry_date":"2028-02-29"}]})")
                   .arg(lastMonth).toUtf8()));
    QImage image;
    {
        SalesSection section;
        section.resize(1180, 560);
        section.show();
        auto *name = section.editor()->rowEditorAt(0)->findChild<QLineEdit *>(QStringLiteral("medicineField"));
        name->setFocus();
        // Real key presses emit textEdited, so the search starts as it does for a clerk.
        QTest::keyClicks(name, QStringLiteral("para"));
        image = Screenshots::grabWindow(&section, 1500);
    }
    AppContext::setInstance(nullptr);
    return image;
}

/// The counter by keys: a row picked, a second row added by Ctrl+N, the
/// focus ring in its medicine field.
QImage keyboardFocus(bool dark)
{
    Screenshots::applyTheme();
    AppContext context;
    AppContext::setInstance(&context);
    auto &backend = Screenshots::sceneBackend();
    answerSalesCalls(backend);
    QImage image;
    {
        SalesSection section;
        section.resize(1180, 620);
        section.show();
        section.activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the key press below is sent to that widget.
        Screenshots::waitFor([&] { return section.isActiveWindow(); });
        SaleEditor *editor = section.editor();
        // The first row is filled without the suggestion list, because only the focus in the
        // second row matters here.
        auto *row = const_cast<SaleRow *>(&editor->rowAt(0));
        row->fillFromStock(QJsonDocument::fromJson(QByteArray(
            R"({"stock_id":7,"item_name":"Paracip 500","batch_number":"B12","units_per_pack":10,"sales_price":35.5,"current_quantity":250,"gst_percent":12,"expiry_date":"2027-03-31"})")).object());
        editor->rowEditorAt(0)->refresh();
        // Sent to whatever holds the focus, so the shortcut has to work from there, not just from
        // the section itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        image = Screenshots::grabWindow(&section, 600);
    }
    AppContext::setInstance(nullptr);
    Screenshots::applyTheme();
    return image;
}

// Supplies the flag, as a registered scene takes no arguments.
QImage keyboardFocusLight()
{
    return keyboardFocus(false);
}

/// Ten medicines with long names, for the ten-line sale.
QByteArray tenMedicines()
{
    // Very long names stand next to short ones, so the rows show both the tightest and the loosest
    // fit.
    const char *names[] = { "Amoxicillin and Potassium Clavulanate 625 mg Tablets IP", "Paracip 500", "Azithral 250",
        "Benadryl Cough Formula Syrup 100ml", "Pantoprazole Gastro-resistant 40 mg",
        "Montelukast Sodium and Levocetirizine 10 mg", "Shelcal 500", "Telma 40", "Glycomet GP 1 Forte",
        "Calcium Carbonate with Vitamin D3 Chewable 500 mg" };
    QByteArray items;
    // The markers are filled in order, and a comma goes before each item but the first. Item 0
    // becomes stock 100, batch BN240K2026, 87 in stock, expiry 2028-01-28; item 9 becomes stock
    // 109, batch BN249K2026, 204 in stock. The month is i % 9 + 1, which stays a single digit, so
    // the "0" in front keeps the date valid. Names must not contain a percent sign followed by a
    // digit, or a later value would be put into them.
    for (int i = 0; i < 10; ++i)
        items
            += QStringLiteral(R"(%1{"stock_id":%2,"item_name":"%3","batch_number":"BN%4K2026","units_per_pack":15,)"
                              R"("sales_price":%5,"current_quantity":%6,"gst_percent":12,"expiry_date":"2028-0%7-28"})")
                   .arg(i ? "," : "")
                   .arg(100 + i)
                   .arg(QString::fromUtf8(names[i]))
                   .arg(240 + i)
                   .arg(12345.75 + i)
                   .arg(87 + i * 13)
                   .arg(i % 9 + 1)
                   .toUtf8();
    return R"({"success":true,"items":[)" + items + "]}";
}

/// Ten lines sold by keys at the counter, each batch picked from the
/// suggestions: the medicine field, its list and the quantity are in sight
/// at every step, and the form needs no sideways scroll with every batch
/// chip shown.
QImage tenLineSale()
{
    Screenshots::applyTheme();
    AppContext context;
    AppContext::setInstance(&context);
    auto &backend = Screenshots::sceneBackend();
    answerSalesCalls(backend);
    // The same ten medicines come back for whatever is typed, so "med" works as the search text on
    // each line.
    backend.on("GET", "/bulk_inventory.php", Reply::json(tenMedicines()));
    QImage image;
    {
        SalesSection section;
        section.resize(Screenshots::sectionSize());
        section.show();
        section.activateWindow();
        Screenshots::waitFor([&] { return section.isActiveWindow(); });
        SaleEditor *editor = section.editor();
        for (int i = 0; i < 10; ++i) {
            const QString line = QStringLiteral("line %1").arg(i + 1);
            if (i > 0) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
                // The new row has to exist before rowEditorAt(i) is asked for it.
                Screenshots::waitFor([&] { return editor->rowCount() == i + 1; });
            }
            auto *name = editor->rowEditorAt(i)->findChild<QLineEdit *>(QStringLiteral("medicineField"));
            // Adding a row is expected to move the focus into its medicine field; the keys typed
            // next depend on it.
            Screenshots::waitFor([&] { return name->hasFocus(); });
            Screenshots::checkFocusInSight(line + QStringLiteral(", new line"));
            QTest::keyClicks(name, QStringLiteral("med"));
            auto *list = editor->rowEditorAt(i)->findChild<QWidget *>(QStringLiteral("suggestionList"));
            Screenshots::waitFor([&] { return list->isVisible(); });
            // Delivers pending layout and resize events, so the checks below measure the final
            // positions.
            QCoreApplication::sendPostedEvents();
            Screenshots::checkFocusInSight(line + QStringLiteral(", typing"));
            Screenshots::checkWidgetInSight(list, line + QStringLiteral(", suggestions"));
            for (int d = 0; d < i; ++d)
                QTest::keyClick(name, Qt::Key_Down);
            QTest::keyClick(name, Qt::Key_Return);
            auto *qty = editor->rowEditorAt(i)->findChild<QLineEdit *>(QStringLiteral("qtyField"));
            // Picking a batch should take the clerk straight to the quantity, without a Tab.
            Screenshots::waitFor([&] { return qty->hasFocus(); });
            Screenshots::checkFocusInSight(line + QStringLiteral(", picked"));
            // The third line asks for more than its batch holds: the warning with its counts.
            QTest::keyClicks(qty, i == 2 ? QStringLiteral("99") : QString::number(i % 3 + 1));
            // Leaves the quantity; the next round sends Ctrl+N from wherever this puts the focus.
            QTest::keyClick(qty, Qt::Key_Tab);
            Screenshots::checkFocusInSight(line + QStringLiteral(", Tab past the quantity"));
        }
        image = Screenshots::grabWindow(&section, 600);
    }
    AppContext::setInstance(nullptr);
    return image;
}

// Fills in the flag for the registered scene.
QImage lightSale()
{
    return filledSale(false);
}

/// The confirmation of a sale to a named customer with a long name, paid
/// over the total (so "Change" shows) and two expired lines to hand over.
QImage confirmWithExpiredLines()
{
    Screenshots::applyTheme();
    // The dialog is built from this snapshot alone, so the scene needs neither a context nor a
    // backend.
    SaleSnapshot sale;
    sale.invoiceNo = QStringLiteral("INV-2026-000142");
    sale.customerName = QStringLiteral("Venkataramanan Subramaniam Iyer");
    sale.phone = QStringLiteral("9812345678");
    sale.paymentMethod = QStringLiteral("upi");
    sale.discount = 1250.5;
    sale.paid = 100000;
    // The amounts fit together: 95432.75 plus 4771.64 less the discount of 1250.5 is 98953.89. The
    // 100000 paid is 1046.11 more than that.
    sale.totals = { 95432.75, 4771.64, 98953.89, 0 };
    sale.itemCount = 10;
    // These are finished texts, given to the dialog as they should read, so no expiry date is
    // compared with the clock here.
    sale.expiredLines = { QStringLiteral("Augmentin 625 Duo Tablet — AUG2411K, expired 11/2026"),
        QStringLiteral("Benadryl Dry Cough Syrup 150ml — BN3, expired 10/2026") };
    SaleConfirmDialog dialog(sale);
    return Screenshots::grabWindow(&dialog, 300);
}

} // namespace

VELORA_SCREENSHOT_SCENE("sales_new_sale_light", lightSale);
VELORA_SCREENSHOT_SCENE("sales_stock_suggestions", stockSuggestions);
VELORA_SCREENSHOT_SCENE("sales_keyboard_focus_light", keyboardFocusLight);
VELORA_FOCUS_WALK_SCENE("sales_ten_lines", tenLineSale, SaleEditor);
VELORA_FOCUS_WALK_SCENE("sales_confirm_sale", confirmWithExpiredLines, SaleConfirmDialog);
