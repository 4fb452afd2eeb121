/*
 * Types, clicks and presses keys in a PurchaseEditor as a clerk would, then checks both what the
 * form shows and which requests reached the fake backend held by PurchaseDesk. The tests build the
 * desk before the editor, so the editor is destroyed first and never outlives the backend it talks
 * to. The usual path is to fill row cards, start a save by F9 or save(), answer the summary
 * dialog, and then look at the recorded request, the toasts and the form. Things that should
 * happen are awaited with the QTRY macros; things that must not happen are checked after a fixed
 * qWait that gives them time to show up.
 */
#include "purchase_desk.h"

#include "mobile_link_provider.h"
#include "purchase/medicine_row_editor.h"
#include "purchase_row.h"

#include "app_theme.h"
#include "date_pick_dialog.h"
#include "month_calendar.h"
#include "two_line_item_delegate.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>

namespace
{

using Reply = FakeBackend::Reply;

// The index is the card's position at the moment of the call. After a row is removed the same
// index names another card, so tests that remove rows fetch the card again instead of keeping the
// pointer.
MedicineRowEditor *card(PurchaseEditor &e, int i)
{
    return e.rowEditorAt(i);
}

/// Name, strips and rate typed into row i; GST picked by keys in its section.
void fillRow(PurchaseEditor &e, int i, const QString &name, const QString &qty, const QString &rate, int gstChoice = 0)
{
    // gstChoice counts Down presses from the slab now selected, not an index: on a new row 1 press
    // gives 5% and 2 presses give 12%. A second call on the same row would step on from there. An
    // empty name leaves the name field untouched, which is how a test makes an incomplete row.
    MedicineRowEditor *c = card(e, i);
    if (!name.isEmpty())
        typeInto(c, "nameField", name);
    typeInto(c, "qtyField", qty);
    typeInto(c, "rateField", rate);
    if (gstChoice > 0) {
        // The combo box is found by its object name, so this works even while the tax section that
        // holds it is still closed.
        auto *gst = child<QComboBox>(c, "gstChoice");
        gst->setFocus();
        for (int k = 0; k < gstChoice; ++k)
            QTest::keyClick(gst, Qt::Key_Down);
    }
}

// Two lines of one stored bill in the two shapes the editor has to read. The first uses the long
// key names and real numbers; the second has a text id, text quantity and rate, the short keys
// batch, qty, rate, mrp, gst and exp, and a month/year expiry. The second also has no manufacturer
// and no units per pack, so it shows what a missing value turns into.
const QList<QJsonObject> storedLines()
{
    const QByteArray json = R"([
      {"purchase_id":21,"item_name":"Dolo 650","manufacturer":"Micro Labs","batch_number":"DL1","pack_size":"1x15",
       "units_per_pack":15,"quantity":10,"free_qty":1,"purchase_rate":30,"sales_price":45.5,"gst_percent":12,
       "expiry_date":"2028-07-31"},
      {"purchase_id":"22","item_name":"Azee 500","batch":"AZ9","qty":"4","rate":"62.5","mrp":90,"gst":5,"exp":"03/2027"}])";
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        out.append(v.toObject());
    return out;
}

/// WCAG contrast of two opaque colours.
double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel is first made linear, then weighted. White gives 1 and
    // black gives 0.
    const auto lum = [](const QColor &c) {
        const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    // The lighter colour goes on top, so the order of the arguments doesn't matter and the result
    // is never below 1. Black on white gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give
    // 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The most common colour of `area` (its ground) and the one that stands out
/// most from it (its text's ink).
std::pair<QColor, QColor> groundAndInk(const QImage &image, const QRect &area)
{
    // First pass: count how often each exact colour occurs. Text covers far less of a label than
    // its background does, so the most frequent colour is taken as the ground.
    QHash<QRgb, int> counts;
    // The bounds are inclusive because QRect::bottom() and right() name the last row and column
    // inside the rectangle. The caller must clip the area to the image, since pixel() needs valid
    // coordinates.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), ground = it.key();
    QColor ink = QColor::fromRgb(ground);
    // Starting at 1, the contrast of a colour with itself, means an area of one flat colour
    // returns ink equal to ground. The caller then measures a contrast of 1 and fails, instead of
    // passing when no text was drawn.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = contrast(QColor::fromRgb(it.key()), QColor::fromRgb(ground));
        if (c > best)
            best = c, ink = QColor::fromRgb(it.key());
    }
    return { QColor::fromRgb(ground), ink };
}
} // namespace

// Lets a canned reply be a column of a data table, as failedSave_keepsTheFormAndTheEditMode_data
// uses it. The macro specialises a Qt template, so it has to stand outside the unnamed namespace
// and before the first use.
Q_DECLARE_METATYPE(FakeBackend::Reply)

class TestPurchaseEditor : public QObject
{
    Q_OBJECT

private slots:
    void save_sendsTheValidRowsAndResetsTheForm()
    {
        // The whole path of a new bill: three rows of which the middle one has no name, a bill
        // discount, the summary, the request, and the reset form. The incomplete row runs through
        // the test to show that it is counted in the heading, named in the warning, and left out
        // of the totals, the request and the stickers.
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.resize(1000, 900);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // The distributor list arrives from the backend after the editor is shown. Without this
        // wait the Down key below could find no distributor to select.
        QTRY_COMPARE(editor.distributors().size(), 2);
        QSignalSpy saved(&editor, &PurchaseEditor::saved);

        auto *dist = child<QComboBox>(&editor, "distributorChoice");
        dist->setFocus();
        QTest::keyClick(dist, Qt::Key_Down);
        QCOMPARE(editor.distributor()->name, QStringLiteral("Acme Pharma"));
        typeInto(&editor, "invoiceNoField", QStringLiteral("INV-7"));
        typeInto(&editor, "billDiscountField", QStringLiteral("10"));
        editor.addRow();
        editor.addRow();
        // The name is typed in small letters on purpose: the request below must carry "Dolo 650",
        // so the first letter is raised somewhere between the key and the save.
        fillRow(editor, 0, QStringLiteral("dolo 650"), QStringLiteral("10"), QStringLiteral("60"), 2);
        fillRow(editor, 1, QString(), QStringLiteral("3"), QStringLiteral("20"));
        fillRow(editor, 2, QStringLiteral("Azee 500"), QStringLiteral("4"), QStringLiteral("100"), 2);
        // A month and year stand for the last day of that month, so 07/2028 is sent as 2028-07-31.
        // Row 0 gets no expiry, and its item in the request has no expiry_date key at all rather
        // than an empty one.
        typeInto(card(editor, 2), "expiryField", QStringLiteral("07/2028"));
        QCOMPARE(child<QLabel>(&editor, "medicinesHeading")->text(), QStringLiteral("Medicines (2/3)"));
        // 10 × 60 + 4 × 100 = 1,000, less the 10% bill discount = 900. The nameless row's 3 × 20
        // is not in it, and neither is GST.
        QCOMPARE(editor.totalAmount(), 900.0);

        // F9 is pressed inside a field of a row card, so the shortcut has to work while a child of
        // the editor has the focus.
        pressKey(child<QLineEdit>(card(editor, 2), "rateField"), Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        // The GST of 120 is 12% of the 1,000 subtotal, and the grand total is 900 + 120 = 1,020.
        // The quantity is 10 + 4 = 14 strips. No step of the test enters a date, so the one shown
        // is the editor's default on this desk.
        QCOMPARE(summaryLines(summary),
            (QStringList { "Distributor=Acme Pharma", "Invoice No=INV-7", "Date=16/12/2026", "Medicines=2 item(s)",
                "Total Qty=14", "Subtotal (after row disc.)=₹1,000", "Bill Discount 10%=-₹100", "Taxable Amount=₹900",
                "GST (CGST+SGST)=₹120", "Grand Total=₹1,020" }));
        QCOMPARE(child<QLabel>(summary, "summaryWarning")->text(),
            QStringLiteral("1 incomplete row is skipped and will not be saved."));
        QCOMPARE(
            child<QLabel>(summary, "summaryNote")->text(), QStringLiteral("This adds to purchases + stock together."));
        child<QPushButton>(summary, "confirmButton")->click();

        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(desk.distributorCalls("ensure").size(), 1);
        const auto sent = desk.inventory("quick_add");
        QCOMPARE(sent.size(), 1);
        // The body is compared as text, so the order of the keys and the form of the numbers count
        // too: whole quantities have no decimals while rates and percentages are written as 60.0.
        // A field added to the request or moved within it has to be changed here as well.
        QCOMPARE(QString::fromUtf8(sent.first().body),
            QStringLiteral(
                R"({"action":"quick_add","items":[)"
                R"({"item_name":"Dolo 650","quantity":10,"purchase_rate":60.0,"sales_price":0.0,"batch_number":"",)"
                R"("manufacturer":"","category":"","pack_size":"","units_per_pack":1,"gst_percent":12.0,"free_qty":0,)"
                R"("scheme":"","discount_percent":0.0},)"
                R"({"item_name":"Azee 500","quantity":4,"purchase_rate":100.0,"sales_price":0.0,"batch_number":"",)"
                R"("manufacturer":"","category":"","pack_size":"","units_per_pack":1,"gst_percent":12.0,"free_qty":0,)"
                R"("scheme":"","discount_percent":0.0,"expiry_date":"2028-07-31"}],)"
                R"("merchant_name":"Acme Pharma","purchase_date":"2026-12-16","invoice_no":"INV-7"})"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("2 medicine(s) added to stock!")));

        // A blank bill is left, and the received lines go to the sticker dialog.
        QCOMPARE(editor.rowCount(), 1);
        // The reset must cover the header as well as the rows: the discount goes back to "0" and
        // the distributor to none, or the next bill would inherit them.
        QVERIFY(editor.isEmptyForm());
        QCOMPARE(child<QLineEdit>(&editor, "billDiscountField")->text(), QStringLiteral("0"));
        QVERIFY(!editor.distributor());
        QVERIFY(!editor.isSaving());
        QCOMPARE(desk.stickerDialogs.size(), 1);
        // The ids come from the backend's answer and are paired with the sent lines by position.
        // The skipped middle row was never sent, so the second id, 12, belongs to "Azee 500", the
        // editor's third row. The number of copies is the quantity received.
        const QList<ReceivedLabel> labels = desk.stickerDialogs.first();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.at(0).purchaseId, 11);
        QCOMPARE(labels.at(0).copies, 10);
        QCOMPARE(labels.at(1).purchaseId, 12);
        QCOMPARE(labels.at(1).itemName, QStringLiteral("Azee 500"));
        QCOMPARE(labels.at(1).expiryDate, QStringLiteral("2028-07-31"));
    }

    /// A distributor whose name came with a right-to-left override, an
    /// isolate and a control character: the choice and the summary read it
    /// as written, and the bill is saved under the name exactly as the
    /// backend keeps it, or it would land under another distributor.
    void markedDistributorName_drawnCleanAndSentAsItCame()
    {
        PurchaseDesk desk;
        const QString kept = QStringLiteral("\u202EAcme\u0007 Pharma\u2066");
        // One reply serves both calls to this address: the list read at start-up takes the
        // "distributors" array, and the ensure call at save takes the top-level id and name. It
        // must be set before the editor exists, because the editor asks for the list by itself.
        desk.backend.on("POST", QStringLiteral("/distributors.php"),
            FakeBackend::Reply::json(QJsonObject { { "success", true },
                { "distributors", QJsonArray { QJsonObject { { "distributor_id", 3 }, { "name", kept } } } },
                { "distributor_id", 3 }, { "name", kept } }));
        PurchaseEditor editor;
        editor.resize(1000, 900);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTRY_COMPARE(editor.distributors().size(), 1);
        auto *dist = child<QComboBox>(&editor, "distributorChoice");
        dist->setFocus();
        QTest::keyClick(dist, Qt::Key_Down);
        QCOMPARE(dist->currentText(), QStringLiteral("Acme Pharma"));
        QCOMPARE(editor.distributor()->name, kept);

        typeInto(&editor, "invoiceNoField", QStringLiteral("INV-8"));
        fillRow(editor, 0, QStringLiteral("dolo 650"), QStringLiteral("10"), QStringLiteral("60"), 2);
        pressKey(child<QLineEdit>(card(editor, 0), "rateField"), Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        // value(0) gives an empty string for an empty list, so a summary without lines fails the
        // comparison instead of reading out of range.
        QCOMPARE(summaryLines(summary).value(0), QStringLiteral("Distributor=Acme Pharma"));
        child<QPushButton>(summary, "confirmButton")->click();

        QTRY_COMPARE(desk.inventory("quick_add").size(), 1);
        const QList<FakeBackend::Request> ensured = desk.distributorCalls("ensure");
        QCOMPARE(ensured.size(), 1);
        // The raw name has to survive twice: in the ensure request and in the bill. If the drawn
        // form were sent to ensure, the backend would see a different name and could answer with
        // another distributor.
        QCOMPARE(ensured.first().json().value("name").toString(), kept);
        QCOMPARE(desk.inventory("quick_add").first().json().value("merchant_name").toString(), kept);
    }

    /// A clerk who works by Enter alone: every field of a line in screen
    /// order, the GST slab picked on the way, and past the last field of the
    /// last line a new line to type into. Both lines keep their own GST.
    void twoLineBill_enteredWithEnterAlone_carriesEachLinesGst()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.resize(1000, 900);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QTRY_COMPARE(editor.distributors().size(), 2);
        auto *dist = child<QComboBox>(&editor, "distributorChoice");
        dist->setFocus();
        QTest::keyClick(dist, Qt::Key_Down);

        // The three helpers ask for the focused widget at each call, because Enter moves the focus
        // between calls. A pointer taken once would keep typing into the first field.
        const auto typed
            = [](const char *text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); };
        const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
        const auto focusedName
            = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        struct Line {
            const char *name, *company, *batch, *expiry, *pack, *rate, *mrp, *qty;
            int slabDowns;
        };
        // slabDowns is the number of Down presses in the GST choice: 2 for the 12% and 1 for the
        // 5% expected at the end. The lines differ in every value so that one leaking into the
        // other would be noticed.
        const Line lines[2] = { { "Dolo 650", "Micro", "DL1", "07/2028", "1x15", "30", "45", "10", 2 },
            { "Azee 500", "Alembic", "AZ9", "03/2027", "1x3", "62.5", "90", "4", 1 } };
        card(editor, 0)->focusName();
        for (int i = 0; i < 2; ++i) {
            const Line &l = lines[i];
            // The row for the second round is not added by the test. It has to come from the Enter
            // pressed in the discount field at the end of the first round, so the count is 1 and
            // then 2.
            QCOMPARE(editor.rowCount(), i + 1);
            // A new line's card is shown when the event loop next runs, as
            // it does between a clerk's keys.
            QTRY_VERIFY(card(editor, i)->isVisible());
            QVERIFY(card(editor, i)->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(focusedName(), QStringLiteral("nameField"));
            typed(l.name);
            enter();
            QCOMPARE(focusedName(), QStringLiteral("barcodeField"));
            enter();
            // The order of this list is the focus order being tested. The empty text for
            // unitsField means Enter is pressed without typing, so the tablets per strip stay as
            // the pack text set them: "1x15" gives the 15 checked in the request below.
            const std::pair<const char *, const char *> fields[] = { { "companyField", l.company },
                { "batchField", l.batch }, { "expiryField", l.expiry }, { "packField", l.pack },
                { "rateField", l.rate }, { "mrpField", l.mrp }, { "qtyField", l.qty }, { "unitsField", "" } };
            for (const auto &[field, text] : fields) {
                QCOMPARE(focusedName(), QString::fromLatin1(field));
                typed(text);
                enter();
            }
            // The tax section opens on the way; the arrows pick the slab.
            QCOMPARE(focusedName(), QStringLiteral("gstChoice"));
            QVERIFY2(child<QWidget>(card(editor, i), "taxSection")->isVisible(),
                qPrintable(QStringLiteral("line %1, card shown: %2").arg(i).arg(card(editor, i)->isVisible())));
            for (int k = 0; k < l.slabDowns; ++k)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            enter();
            for (const char *field : { "freeQtyField", "schemeField", "discountField" }) {
                QCOMPARE(focusedName(), QString::fromLatin1(field));
                enter();
            }
        }
        // Past the last line's last field: a third, blank line to type into.
        QCOMPARE(editor.rowCount(), 3);
        QVERIFY(card(editor, 2)->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(focusedName(), QStringLiteral("nameField"));
        QCOMPARE(editor.validCount(), 2);

        pressKey(QApplication::focusWidget(), Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_COMPARE(desk.inventory("quick_add").size(), 1);
        const QJsonArray items
            = QJsonDocument::fromJson(desk.inventory("quick_add").first().body).object().value("items").toArray();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).toObject().value("item_name").toString(), QStringLiteral("Dolo 650"));
        // Had the GST choice been shared between the cards, or the Down keys gone to the wrong
        // one, the two slabs would not come out as 12 and 5.
        QCOMPARE(items.at(0).toObject().value("gst_percent").toDouble(), 12.0);
        QCOMPARE(items.at(0).toObject().value("units_per_pack").toInt(), 15);
        QCOMPARE(items.at(0).toObject().value("expiry_date").toString(), QStringLiteral("2028-07-31"));
        QCOMPARE(items.at(1).toObject().value("item_name").toString(), QStringLiteral("Azee 500"));
        QCOMPARE(items.at(1).toObject().value("gst_percent").toDouble(), 5.0);
        QCOMPARE(items.at(1).toObject().value("purchase_rate").toDouble(), 62.5);
    }

    /// "Add Row" leaves the clerk typing in the new line, not on the button.
    void addRow_putsTheFocusInTheNewLinesName()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.resize(1000, 900);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // Puts the focus in the first row, so that the check below can't pass just because the
        // focus was somewhere useful already. The checks after addRow() don't wait: the new row
        // and its focus must be in place when the call returns.
        card(editor, 0)->focusName();
        editor.addRow();
        QCOMPARE(editor.rowCount(), 2);
        QVERIFY(card(editor, 1)->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("nameField"));
    }

    void save_withoutValidRows_saysWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("expected");
        // Each row has a single fault: the first has a quantity but no name, the second a name but
        // no quantity. The message can then come from one check alone.
        QTest::newRow("blank form") << ""
                                    << "1"
                                    << "Medicine name missing";
        QTest::newRow("no quantity") << "Dolo"
                                     << ""
                                     << "“Dolo”: qty must be 1+ (whole strips)";
    }
    void save_withoutValidRows_saysWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, qty);
        QFETCH(QString, expected);
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        if (!name.isEmpty())
            typeInto(card(editor, 0), "nameField", name);
        typeInto(card(editor, 0), "qtyField", qty);
        editor.save();
        QTRY_VERIFY(toastTexts().contains(expected));
        // The refusal comes instead of the summary dialog, not after it.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void f9_savesOncePerPressAndNeverTwice()
    {
        PurchaseDesk desk;
        // The function is called on the spot to build one reply with a delay. The 300 ms hold the
        // save open long enough for a second F9 and a direct save() to arrive while it is still
        // running.
        desk.backend.on("POST", QStringLiteral("/bulk_inventory.php"), [] {
            Reply r = Reply::json(QByteArray(R"({"success":true,"purchase_ids":[5]})"));
            r.delayMs = 300;
            return r;
        }());
        PurchaseEditor editor;
        editor.show();
        QLineEdit *name = child<QLineEdit>(card(editor, 0), "nameField");

        // Nothing to save yet: F9 does nothing.
        pressKey(name, Qt::Key_F9);
        QTest::qWait(30);
        QVERIFY(!QApplication::activeModalWidget());

        fillRow(editor, 0, QStringLiteral("Dolo"), QStringLiteral("2"), QStringLiteral("10"));
        // The last argument marks the key as an automatic repeat. The form is valid by now, so
        // what stops the save is the repeat and not a missing row.
        pressKey(name, Qt::Key_F9, true);
        QTest::qWait(30);
        QVERIFY2(!QApplication::activeModalWidget(), "a held key's repeat saved");

        pressKey(name, Qt::Key_F9);
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        // isBusy() is already true while the summary is open, whereas isSaving() is awaited after
        // the confirmation. The F9 that follows goes to the editor itself and must not open a
        // second summary on top of the first.
        QVERIFY(editor.isBusy());
        pressKey(&editor, Qt::Key_F9);
        QTest::qWait(30);
        QCOMPARE(editor.findChildren<QDialog *>(QStringLiteral("purchaseSummaryDialog")).size(), 1);
        child<QPushButton>(summary, "cancelButton")->click();
        QTRY_VERIFY(!editor.isBusy());
        // Cancelling releases the busy state and sends nothing, and the next F9 can start afresh.
        // A busy flag left set would lock the form here.
        QVERIFY(desk.inventory("quick_add").isEmpty());

        pressKey(name, Qt::Key_F9);
        summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_VERIFY(editor.isSaving());
        pressKey(&editor, Qt::Key_F9);
        // Both ways into a save are tried during the request, the key and the method. A guard in
        // the shortcut alone would let this second call through, and the bill would be stored
        // twice.
        editor.save();
        QTRY_VERIFY(!editor.isSaving());
        QTest::qWait(50);
        QCOMPARE(desk.inventory("quick_add").size(), 1);
    }

    void failedSave_keepsTheFormAndTheEditMode_data()
    {
        QTest::addColumn<FakeBackend::Reply>("reply");
        QTest::addColumn<QString>("expected");
        // Two kinds of failure with different messages. An answer with a boolean false is a clear
        // refusal and shows the server's text, or "Save failed" if there is none. An answer that
        // can't be read as yes or no, such as "true" as a text or a dropped connection, leaves
        // open whether the bill was stored, so the clerk is told to look before saving again.
        QTest::newRow("refused") << Reply::json(QByteArray(R"({"success":false,"message":"Bill is locked"})"))
                                 << "Bill is locked";
        QTest::newRow("refused without message") << Reply::json(QByteArray(R"({"success":false})")) << "Save failed";
        const QString unsure = QStringLiteral("No clear answer from the server: the bill may have been stored. Check "
                                              "Purchase Bills before saving again.");
        QTest::newRow("success as a text") << Reply::json(QByteArray(R"({"success":"true"})")) << unsure;
        Reply dropped;
        dropped.drop = true;
        QTest::newRow("connection dropped") << dropped << unsure;
    }
    void failedSave_keepsTheFormAndTheEditMode()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(QString, expected);
        PurchaseDesk desk;
        desk.backend.on("POST", QStringLiteral("/bulk_inventory.php"), reply);
        PurchaseEditor editor;
        editor.show();
        QTRY_COMPARE(editor.distributors().size(), 2);
        QSignalSpy saved(&editor, &PurchaseEditor::saved);
        // The name is given in small letters and still has to find "Acme Pharma", so the match
        // ignores case. The list must have arrived first, hence the wait for two distributors
        // above.
        QVERIFY(editor.prefillFromBill(QStringLiteral("acme pharma"), QStringLiteral("INV-7"),
            QStringLiteral("2024-06-01 10:15:00"), storedLines(), true));
        QVERIFY(editor.isEditing());
        QCOMPARE(editor.distributor()->name, QStringLiteral("Acme Pharma"));
        editor.save();
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        QCOMPARE(summary->windowTitle(), QStringLiteral("Update Bill"));
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_VERIFY(toastTexts().contains(expected));
        QTRY_VERIFY(!editor.isSaving());
        // Gives an automatic retry or a late reset time to show itself. One request and an
        // unchanged form mean that the editor leaves the decision to repeat the save to the clerk.
        QTest::qWait(100);
        QCOMPARE(desk.inventory("update_purchase_bill").size(), 1);
        QCOMPARE(saved.size(), 0);
        QVERIFY(editor.isEditing());
        QCOMPARE(editor.rowCount(), 2);
        QCOMPARE(editor.rowAt(1)->nameText(), QStringLiteral("Azee 500"));
        QVERIFY(desk.stickerDialogs.isEmpty());
    }

    void prefill_readsTheStoredBill()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QTRY_COMPARE(editor.distributors().size(), 2);
        QVERIFY(editor.prefillFromBill(QStringLiteral("Acme Pharma"), QStringLiteral("INV-7"),
            QStringLiteral("2024-06-01 10:15:00"), storedLines(), true));
        // The time of day in the stored value is dropped.
        QCOMPARE(editor.invoiceDate(), QDate(2024, 6, 1));
        // Both ids are read, though the first is stored as a number and the second as a text.
        QCOMPARE(editor.originalPurchaseIds(), (QList<int> { 21, 22 }));
        const PurchaseRow *a = editor.rowAt(0);
        QCOMPARE(a->unitsText(), QStringLiteral("15"));
        // Amounts are shown without decimals when whole and with two when not: 45.5 becomes
        // "45.50" and 90 stays "90".
        QCOMPARE(a->mrpText(), QStringLiteral("45.50"));
        QCOMPARE(a->freeQty(), 1);
        const PurchaseRow *b = editor.rowAt(1);
        QCOMPARE(b->qtyText(), QStringLiteral("4"));
        QCOMPARE(b->rateText(), QStringLiteral("62.50"));
        QCOMPARE(b->mrpText(), QStringLiteral("90"));
        // The second stored line names no units per pack. The field is left blank instead of being
        // given a made-up number.
        QCOMPARE(b->unitsText(), QString());
        QCOMPARE(b->gstPercent(), 5.0);
        QCOMPARE(b->expiryDate(), std::optional<QDate>(QDate(2027, 3, 31)));
        QCOMPARE(child<QLineEdit>(card(editor, 1), "expiryField")->text(), QStringLiteral("03/2027"));
        QCOMPARE(child<QLineEdit>(card(editor, 1), "batchField")->text(), QStringLiteral("AZ9"));
        QCOMPARE(editor.activeRowIndex(), 0);

        // The update keeps the stored date and names the lines it replaces.
        editor.save();
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        QCOMPARE(child<QLabel>(summary, "summaryNote")->text(),
            QStringLiteral("This replaces the original bill (stock untouched check applies)."));
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_COMPARE(desk.inventory("update_purchase_bill").size(), 1);
        const QJsonObject body = desk.inventory("update_purchase_bill").first().json();
        // These three original values tell the backend which bill to replace. They are taken from
        // the prefill and sent beside the current header, so a changed invoice number or
        // distributor would still point to the old bill.
        QCOMPARE(body.value(QStringLiteral("orig_purchase_ids")).toArray(), (QJsonArray { 21, 22 }));
        QCOMPARE(body.value(QStringLiteral("orig_invoice_no")).toString(), QStringLiteral("INV-7"));
        QCOMPARE(body.value(QStringLiteral("orig_merchant_name")).toString(), QStringLiteral("Acme Pharma"));
        QCOMPARE(body.value(QStringLiteral("purchase_date")).toString(), QStringLiteral("2024-06-01"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Bill updated (2 item(s))")));
        QTRY_VERIFY(!editor.isEditing());
    }

    void prefill_refusesEditingThatWouldStoreTheBillAgain_data()
    {
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<int>("dropIdOf");
        QTest::addColumn<QString>("expected");
        // dropIdOf is the index of the stored line that loses its purchase id, or -1 to keep them
        // all. An invoice number of blanks counts as none. Both cases lack something the update
        // request needs to name what it replaces.
        QTest::newRow("line without purchase id") << "INV-7" << 1
                                                  << "This bill can't be edited here: some of its lines have no "
                                                     "purchase id. Use Duplicate to enter it as a new bill.";
        QTest::newRow("no invoice number")
            << "  " << -1 << "A bill without an invoice number can't be edited; use Duplicate instead.";
    }
    void prefill_refusesEditingThatWouldStoreTheBillAgain()
    {
        QFETCH(QString, invoiceNo);
        QFETCH(int, dropIdOf);
        QFETCH(QString, expected);
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        // Something already typed, to show that a refused prefill changes nothing: the checks must
        // come before the form is cleared or filled.
        typeInto(card(editor, 0), "nameField", QStringLiteral("Typed"));
        QList<QJsonObject> lines = storedLines();
        if (dropIdOf >= 0)
            lines[dropIdOf].remove(QStringLiteral("purchase_id"));
        QVERIFY(!editor.prefillFromBill(QStringLiteral("Acme"), invoiceNo, QString(), lines, true));
        QTRY_VERIFY(toastTexts().contains(expected));
        QVERIFY(!editor.isEditing());
        QCOMPARE(editor.rowAt(0)->nameText(), QStringLiteral("Typed"));
    }

    void editMode_warnsBeforeAStoredLineIsRemoved()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QVERIFY(editor.prefillFromBill(
            QStringLiteral("Acme Pharma"), QStringLiteral("INV-7"), QStringLiteral("2024-06-01"), storedLines(), true));
        // A quantity of 0 makes a stored line invalid, so the same row appears in both sentences
        // of the warning. It is skipped like any incomplete row, and since the update replaces the
        // whole bill, leaving it out also takes it from the two stored lines.
        typeInto(card(editor, 1), "qtyField", QStringLiteral("0"));
        editor.save();
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        QCOMPARE(child<QLabel>(summary, "summaryWarning")->text(),
            QStringLiteral("1 incomplete row is skipped and will not be saved. "
                           "1 line of the stored bill will be removed."));
        child<QPushButton>(summary, "cancelButton")->click();
        QTRY_VERIFY(!editor.isBusy());
        QVERIFY(desk.inventory("update_purchase_bill").isEmpty());
        QVERIFY(editor.isEditing());
    }

    void distributorMissingFromTheList_isKeptByName_data()
    {
        QTest::addColumn<bool>("listFails");
        QTest::addColumn<QString>("ensuredName");
        QTest::newRow("list failed to load") << true << "Acme Pharma";
        // Here the list does load, but it holds the new spelling and not the name on the bill, so
        // the name has to be kept just as when the list failed.
        QTest::newRow("ensure gives a new spelling") << false << "ACME PHARMA PVT LTD";
    }
    void distributorMissingFromTheList_isKeptByName()
    {
        QFETCH(bool, listFails);
        QFETCH(QString, ensuredName);
        PurchaseDesk desk;
        desk.backend.on("POST", QStringLiteral("/distributors.php"),
            listFails ? Reply::json(QByteArray(R"({"success":false,"message":"down"})"), 500)
                      : Reply::json(PurchaseDesk::distributorAnswer(ensuredName.toUtf8().constData())));
        // The bill itself is refused on purpose. A successful save would empty the form, and the
        // distributor that the ensure call gave back could no longer be looked at.
        desk.backend.on("POST", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":false,"message":"Try later"})")));
        PurchaseEditor editor;
        editor.show();
        // Waits for the list request and then a little for its answer, so that the prefill runs
        // after the list has failed or loaded and not in between.
        QTRY_VERIFY(!desk.distributorCalls("list").isEmpty());
        QTest::qWait(50);
        // With editing off, an empty invoice number and date are accepted; the same call with
        // editing on is refused for want of an invoice number.
        QVERIFY(editor.prefillFromBill(QStringLiteral("Acme Pharma"), QString(), QString(), storedLines(), false));
        QCOMPARE(editor.distributor()->name, QStringLiteral("Acme Pharma"));
        if (listFails)
            QCOMPARE(child<QComboBox>(&editor, "distributorChoice")->currentText(),
                QStringLiteral("Acme Pharma (not in list)"));

        // Replaces the first reply before the save. In the failing case the backend is up again by
        // now, so the ensure call succeeds for a name the list never showed.
        desk.backend.on("POST", QStringLiteral("/distributors.php"),
            Reply::json(PurchaseDesk::distributorAnswer(ensuredName.toUtf8().constData())));
        editor.save();
        QDialog *summary = waitForDialog("purchaseSummaryDialog");
        QVERIFY(summary);
        child<QPushButton>(summary, "confirmButton")->click();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Try later")));
        // The bill goes out under the name the ensure call returned and not the one on the form.
        // For the second case that is "ACME PHARMA PVT LTD", and the choice in the header must
        // follow it.
        QCOMPARE(
            desk.inventory("quick_add").first().json().value(QStringLiteral("merchant_name")).toString(), ensuredName);
        QVERIFY(editor.distributor().has_value());
        QCOMPARE(editor.distributor()->name, ensuredName);
        QVERIFY(child<QComboBox>(&editor, "distributorChoice")->currentText().startsWith(ensuredName));
    }

    void barcodeLookup_writesIntoItsOwnRow_data()
    {
        QTest::addColumn<int>("removeRow");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::newRow("an earlier row removed") << 0 << QStringList { "Azee 500", "Third" };
        QTest::newRow("its own row removed") << 1 << QStringList { "First", "Third" };
    }
    void barcodeLookup_writesIntoItsOwnRow()
    {
        QFETCH(int, removeRow);
        QFETCH(QStringList, namesAfter);
        PurchaseDesk desk;
        // The delay keeps the look-up under way while a row is removed, which is the moment this
        // test is about.
        Reply match
            = Reply::json(QByteArray(R"({"success":true,"found":true,)"
                                     R"("medicine":{"name":"Azee 500","manufacturer":"Cipla","category":"Tablet"},)"
                                     R"("batch":"AZ1","exp":"07/2028"})"));
        match.delayMs = 250;
        PurchaseEditor editor;
        editor.show();
        editor.addRow();
        editor.addRow();
        typeInto(card(editor, 0), "nameField", QStringLiteral("First"));
        typeInto(card(editor, 2), "nameField", QStringLiteral("Third"));
        // The name searches and the barcode look-up use the same address. Both searches started by
        // the typing above must be over before the match is queued, or one of them would take the
        // reply meant for the look-up. Clearing the requests then makes the empty autocomplete
        // check at the end count from here.
        QTRY_COMPARE(desk.inventory("autocomplete").size(), 2);
        desk.backend.clearRequests();
        desk.backend.queue("GET", QStringLiteral("/bulk_inventory.php"), match);
        typeInto(card(editor, 1), "barcodeField", QStringLiteral("8901"));
        QTest::keyClick(child<QLineEdit>(card(editor, 1), "barcodeField"), Qt::Key_Return);
        QTRY_COMPARE(desk.inventory("barcode_lookup").size(), 1);
        QVERIFY(card(editor, 1)->isLookingUp());
        // With row 0 removed, the row that asked moves from index 1 to 0 and must still get the
        // answer. With its own row removed, the answer has nowhere to go and must not land in
        // "Third", which has moved up to index 1.
        child<QToolButton>(card(editor, removeRow), "removeRowButton")->click();
        QCOMPARE(editor.rowCount(), 2);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Barcode matched — details filled")));
        // Longer than the 400 ms a name search waits after typing, so a search set off by the
        // filled name would have been sent by the time the requests are checked.
        QTest::qWait(500);
        QStringList names;
        for (int i = 0; i < editor.rowCount(); ++i)
            names.append(editor.rowAt(i)->nameText());
        QCOMPARE(names, namesAfter);
        if (removeRow == 0) {
            QCOMPARE(editor.rowAt(0)->batchText(), QStringLiteral("AZ1"));
            QCOMPARE(child<QLineEdit>(card(editor, 0), "companyField")->text(), QStringLiteral("Cipla"));
            QCOMPARE(child<QLineEdit>(card(editor, 0), "expiryField")->text(), QStringLiteral("07/2028"));
        }
        // A name written by the look-up is no typing: no name search follows.
        QVERIFY(desk.inventory("autocomplete").isEmpty());
        // The stock history is asked when a barcode is unknown, so a match must not lead to that
        // request.
        QVERIFY(desk.inventory("stock_list").isEmpty());
    }

    void barcodeNotFound_fillsFromStockHistory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("mrp");
        QTest::addColumn<QString>("toast");
        QTest::newRow("same name, other case and blanks") << "DOLO 650"
                                                          << "45"
                                                          << "45.50"
                                                          << "Filled rate/MRP from your stock history";
        QTest::newRow("partial name does not match") << "Dolo"
                                                     << ""
                                                     << ""
                                                     << "Barcode not found — enter manually";
    }
    void barcodeNotFound_fillsFromStockHistory()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QString, mrp);
        QFETCH(QString, toast);
        PurchaseDesk desk;
        // Queued replies are used up in order: the first answers the barcode look-up with "not
        // found", the second the stock list search that follows it.
        desk.backend.queue(
            "GET", QStringLiteral("/bulk_inventory.php"), Reply::json(QByteArray(R"({"success":true,"found":false})")));
        desk.backend.queue("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(
                R"({"success":true,"items":[{"item_name":" dolo 650 ","purchase_rate":45,)"
                R"("sales_price":"45.5","batch_number":"B7","units_per_pack":15,"expiry_date":"2028-01-31"}]})")));
        PurchaseEditor editor;
        editor.show();
        auto *c = card(editor, 0);
        // The name is set as a look-up would, so no search is queued before the barcode.
        editor.rowAt(0)->setNameText(name);
        typeInto(c, "barcodeField", QStringLiteral("777"));
        // Set up after the barcode is typed, so the changes counted are those made by the look-up
        // and not by the typing.
        QSignalSpy changed(&editor, &PurchaseEditor::changed);
        QTest::mouseClick(child<QToolButton>(c, "lookupButton"), Qt::LeftButton);
        // The history search may return medicines that merely contain the text, so the name is
        // compared again. " dolo 650 " equals "DOLO 650" once blanks and case are set aside, while
        // "Dolo" is only a part of it and fills nothing.
        QTRY_VERIFY(toastTexts().contains(toast));
        // A fill from the history tells the section's header like any other change.
        QCOMPARE(changed.count() > 0, !rate.isEmpty());
        QCOMPARE(desk.inventory("stock_list").size(), 1);
        QCOMPARE(desk.inventory("stock_list").first().query(QStringLiteral("search")), name);
        QCOMPARE(child<QLineEdit>(c, "rateField")->text(), rate);
        QCOMPARE(child<QLineEdit>(c, "mrpField")->text(), mrp);
    }

    void header_enterMovesOn_andBillDiscountTakesOnlyANumberUpTo100()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *distributor = child<QComboBox>(&editor, "distributorChoice");
        auto *invoice = child<QLineEdit>(&editor, "invoiceNoField");
        auto *date = child<QDateEdit>(&editor, "invoiceDateField");
        auto *discount = child<QLineEdit>(&editor, "billDiscountField");
        distributor->setFocus();
        QTest::keyClick(distributor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), invoice);
        QTest::keyClicks(invoice, QStringLiteral("INV-1"));
        QTest::keyClick(invoice, Qt::Key_Return);
        // A date field can pass its focus to the line edit inside it, so either of the two counts
        // as the date field having the focus.
        QVERIFY(date->hasFocus() || date->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), discount);

        discount->selectAll();
        QTest::keyClicks(discount, QStringLiteral("Dolo x"));
        // The letters are refused key by key, so even the selected "0" they would have replaced is
        // still there.
        QCOMPARE(discount->text(), QStringLiteral("0"));
        discount->clear();
        QTest::keyClicks(discount, QStringLiteral("12.5"));
        QCOMPARE(discount->text(), QStringLiteral("12.5"));
        discount->clear();
        QTest::keyClicks(discount, QStringLiteral("150"));
        // "1" and "15" are fine, but the last key would make 150 and is refused. The field keeps
        // 15 and the toast says why.
        QCOMPARE(discount->text(), QStringLiteral("15"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Bill discount cannot be more than 100%")));
        QTest::keyClick(discount, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(card(editor, 0), "nameField"));

        // A discount that came in by other ways is still refused at the save.
        fillRow(editor, 0, QStringLiteral("Dolo 650"), QStringLiteral("2"), QStringLiteral("100"));
        discount->setText(QStringLiteral("150"));
        // The row is worth 2 × 100 = 200, and 150% off would leave -100. The total must not go
        // below zero even while the discount is out of range.
        QVERIFY(editor.totalAmount() >= 0);
        editor.save();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Bill discount cannot be more than 100%")));
        QTest::qWait(50);
        QVERIFY(!editor.isBusy());
        QVERIFY(desk.inventory("quick_add").isEmpty());
    }

    void phoneScan_fillsTheActiveRowThenAddsRows()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // The scan handler is registered with the link provider some time after the editor is
        // shown. The scans below call onPhoneScan() directly, so this line is what checks the
        // connection to the provider.
        QTRY_VERIFY(desk.context.provider<MobileLinkProvider>().hasPurchaseScanHandler());
        child<QLineEdit>(card(editor, 0), "nameField")->setFocus();
        QTRY_COMPARE(editor.activeRowIndex(), 0);
        // The active row has no barcode yet, so the first scan fills it along with its quantity.
        // The second finds it taken and adds a row, which becomes the active one for the scan
        // after that.
        editor.onPhoneScan(QStringLiteral("111"), 3);
        QCOMPARE(editor.rowCount(), 1);
        QCOMPARE(editor.rowAt(0)->barcodeText(), QStringLiteral("111"));
        QCOMPARE(child<QLineEdit>(card(editor, 0), "qtyField")->text(), QStringLiteral("3"));
        editor.onPhoneScan(QStringLiteral("222"), 2);
        QCOMPARE(editor.rowCount(), 2);
        QCOMPARE(editor.rowAt(1)->barcodeText(), QStringLiteral("222"));
        QCOMPARE(editor.activeRowIndex(), 1);
        QTRY_COMPARE(desk.inventory("barcode_lookup").size(), 2);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Barcode not found — enter manually")));
    }

    void nameSuggestions_askOnce400msAfterTheLastKey()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":true,"suggestions":[)"
                                   R"({"name":"Dolo 650","generic_name":"Paracetamol","category":"Tablet"},)"
                                   R"({"name":"Dolokind"}]})")));
        PurchaseEditor editor;
        editor.show();
        auto *c = card(editor, 0);
        auto *name = child<QLineEdit>(c, "nameField");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_D);
        // Longer than the 400 ms delay, so a search for one letter would have been sent by now.
        QTest::qWait(450);
        QVERIFY2(desk.inventory("autocomplete").isEmpty(), "one letter searched");
        QTest::keyClicks(name, QStringLiteral("ol"));
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        QTRY_COMPARE(desk.inventory("autocomplete").size(), 1);
        // The clock starts after the last key has been handled and a Qt timer may fire a little
        // early, so the limit is 380 ms and not 400. One request with "Dol" also shows that the
        // keys before the last did not search by themselves.
        QVERIFY(sinceLastKey.elapsed() >= 380);
        QCOMPARE(desk.inventory("autocomplete").first().query(QStringLiteral("q")), QStringLiteral("Dol"));
        QTRY_COMPARE(c->suggestions().size(), 2);
        QTest::keyClick(name, Qt::Key_Down);
        QTest::keyClick(child<QListWidget>(c, "suggestionList"), Qt::Key_Return);
        QCOMPARE(editor.rowAt(0)->nameText(), QStringLiteral("Dolo 650"));
        QCOMPARE(editor.rowAt(0)->category(), QStringLiteral("Tablet"));
        QVERIFY(c->suggestions().isEmpty());
        // Picking writes the name into the field. The wait outlasts the search delay to show that
        // this is not taken for typing and starts no second search.
        QTest::qWait(500);
        QCOMPARE(desk.inventory("autocomplete").size(), 1);
    }

    void nameSuggestion_oneClickPicks_genericNameSetApart()
    {
        PurchaseDesk desk;
        desk.backend.on("GET", QStringLiteral("/bulk_inventory.php"),
            Reply::json(QByteArray(R"({"success":true,"suggestions":[)"
                                   R"({"name":"Dolokind"},)"
                                   R"({"name":"Dolo 650","generic_name":"Paracetamol","category":"Tablet"}]})")));
        PurchaseEditor editor;
        editor.show();
        auto *c = card(editor, 0);
        auto *name = child<QLineEdit>(c, "nameField");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Dol"));
        QTRY_COMPARE(c->suggestions().size(), 2);
        auto *list = child<QListWidget>(c, "suggestionList");
        QTRY_VERIFY(list->isVisible());
        // The generic name is a second, smaller line in the muted colour, not part of the name.
        QCOMPARE(list->item(1)->text(), QStringLiteral("Dolo 650"));
        QCOMPARE(list->item(1)->data(TwoLineItemDelegate::SubtitleRole).toString(), QStringLiteral("Paracetamol"));
        QVERIFY(qobject_cast<TwoLineItemDelegate *>(list->itemDelegate()));
        QVERIFY(TwoLineItemDelegate::subtitleFont(list->font()).pointSizeF() < list->font().pointSizeF());
        // The first suggestion has no generic name, so it takes one line and has to be the lower
        // of the two items.
        QVERIFY(list->visualItemRect(list->item(1)).height() > list->visualItemRect(list->item(0)).height());
        // The list shows before its layout gives it its height: on a busy
        // machine a grab taken at once holds no second line to read.
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(1))));
        const QImage shot = list->viewport()->grab().toImage();
        const QRect second = list->visualItemRect(list->item(1));
        // The darkest pixel of the lower line is the muted colour, not the name's black.
        QColor darkest = Qt::white;
        // Starts below the middle of the item so that the name in the upper half isn't measured.
        // If nothing were drawn there, the darkest colour would stay that of the background and be
        // far from the muted one.
        for (int y = second.center().y() + 1; y < second.bottom(); ++y)
            for (int x = second.left(); x < second.right(); ++x)
                if (shot.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = shot.pixelColor(x, y);
        const QColor muted = AppTheme::current().mutedText;
        // The difference is summed over red, green and blue. The 60 allows for smoothed letter
        // edges, which mix the ink with the background.
        const int off = std::abs(darkest.red() - muted.red()) + std::abs(darkest.green() - muted.green())
            + std::abs(darkest.blue() - muted.blue());
        QVERIFY2(off <= 60, qPrintable(darkest.name()));
        // The click goes to the viewport because an item view receives its mouse events there, and
        // item rectangles are in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(editor.rowAt(0)->nameText(), QStringLiteral("Dolo 650"));
        QCOMPARE(editor.rowAt(0)->category(), QStringLiteral("Tablet"));
        QVERIFY(c->suggestions().isEmpty());
    }

    void packText_setsTabsPerStrip_data()
    {
        QTest::addColumn<QString>("typedUnits");
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("units");
        // The number after the x is the tablets in a strip, and a number alone is taken as that
        // too. A number with ml is a volume, so 100ml or 2ml leaves 1 unit. Units the clerk typed
        // first win over the pack text: 12 stays although "10x10" would give 10.
        QTest::newRow("10x15") << ""
                               << "10x15"
                               << "15";
        QTest::newRow("100ml keeps 1") << ""
                                       << "100ml"
                                       << "1";
        QTest::newRow("Inj 2ml vial keeps 1") << ""
                                              << "Inj 2ml vial"
                                              << "1";
        QTest::newRow("typed 12 stays") << "12"
                                        << "10x10"
                                        << "12";
        QTest::newRow("15") << ""
                            << "15"
                            << "15";
        QTest::newRow("Syrup 100ml") << ""
                                     << "Syrup 100ml"
                                     << "1";
    }
    void packText_setsTabsPerStrip()
    {
        QFETCH(QString, typedUnits);
        QFETCH(QString, pack);
        QFETCH(QString, units);
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        auto *c = card(editor, 0);
        if (!typedUnits.isEmpty())
            typeInto(c, "unitsField", typedUnits);
        typeInto(c, "packField", pack);
        QCOMPARE(child<QLineEdit>(c, "unitsField")->text(), units);
    }

    void expiryAndScheme_typedByKeys()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        auto *c = card(editor, 0);
        typeInto(c, "expiryField", QStringLiteral("7/2028"));
        // A month of one digit is accepted and, as with two digits, means the last day of the
        // month.
        QCOMPARE(editor.rowAt(0)->expiryDate(), std::optional<QDate>(QDate(2028, 7, 31)));
        QVERIFY(child<QLabel>(c, "expiryError")->isHidden());
        // "17/2028": a month that does not exist shows the hint and keeps the date.
        auto *expiry = child<QLineEdit>(c, "expiryField");
        // Putting a 1 in front turns the valid "7/2028" into "17/2028" in one key, so the row
        // already holds a date when the text becomes invalid.
        QTest::keyClick(expiry, Qt::Key_Home);
        QTest::keyClick(expiry, Qt::Key_1);
        QCOMPARE(expiry->text(), QStringLiteral("17/2028"));
        // isHidden() tells whether the label itself was hidden and doesn't depend on its parents
        // being on screen, as isVisible() would.
        QVERIFY(!child<QLabel>(c, "expiryError")->isHidden());
        QCOMPARE(child<QLabel>(c, "expiryError")->text(), QStringLiteral("Use MM/YYYY, e.g. 07/2028"));
        QCOMPARE(editor.rowAt(0)->expiryDate(), std::optional<QDate>(QDate(2028, 7, 31)));

        child<QToolButton>(c, "taxSummary")->click();
        QVERIFY(c->isTaxOpen());
        // "10+2" is 10 strips and 2 free. It sets the quantity here because none has been typed
        // yet. After a typed 5, "6+1" changes the free strips to 1 and leaves the quantity alone.
        typeInto(c, "schemeField", QStringLiteral("10+2"));
        QCOMPARE(child<QLineEdit>(c, "qtyField")->text(), QStringLiteral("10"));
        QCOMPARE(editor.rowAt(0)->freeQty(), 2);
        QCOMPARE(child<QLineEdit>(c, "freeQtyField")->text(), QStringLiteral("2"));
        typeInto(c, "qtyField", QStringLiteral("5"));
        typeInto(c, "schemeField", QStringLiteral("6+1"));
        QCOMPARE(child<QLineEdit>(c, "qtyField")->text(), QStringLiteral("5"));
        QCOMPARE(editor.rowAt(0)->freeQty(), 1);
        typeInto(c, "discountField", QStringLiteral("-5"));
        // The result is 0 and not 5: a negative discount counts as none instead of losing its
        // sign.
        QCOMPARE(editor.rowAt(0)->discountPercent(), 0.0);
    }

    void expiryCalendar_opensTwoYearsOn_picksByKeys_andReopensOnThePick()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *c = card(editor, 0);
        const QDate today = QDate::currentDate();
        auto openPicker = [c] {
            QTest::mouseClick(child<QToolButton>(c, "expiryCalendar"), Qt::LeftButton);
            DatePickDialog *picker = nullptr;
            (void)QTest::qWaitFor([&] { return (picker = c->findChild<DatePickDialog *>()) && picker->isVisible(); },
                TestWait::acrossProcessMs);
            return picker;
        };
        DatePickDialog *picker = openPicker();
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Expiry date"));
        QCOMPARE(picker->calendar()->first(), today);
        QCOMPARE(picker->calendar()->last(), today.addDays(3650));
        // The range runs from today for 3650 days and opens 730 days on. These are plain day
        // counts, so they don't keep to the same day of the month, and the test has to compute
        // them the same way.
        QCOMPARE(picker->calendar()->selectedDate(), today.addDays(730));
        QTRY_VERIFY(QApplication::focusWidget() == picker->calendar()->selectedButton());
        // Shift+Page Down a year on, Enter picks it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QDate picked = today.addDays(730).addYears(1);
        QTRY_COMPARE(editor.rowAt(0)->expiryDate(), std::optional<QDate>(picked));
        QCOMPARE(child<QLineEdit>(c, "expiryField")->text(), picked.toString(QStringLiteral("MM/yyyy")));

        picker = openPicker();
        QVERIFY(picker);
        // The field shows only month and year, yet the calendar reopens on the exact day. The
        // picked date must therefore be read from the row and not from the text, which would give
        // the month's last day.
        QCOMPARE(picker->calendar()->selectedDate(), picked);
        QTRY_VERIFY(QApplication::focusWidget() == picker->calendar()->selectedButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Moves the selection and leaves with Escape, which must not change the row. The dialog
        // also has to be gone as a child of the card, or the next search for it could find the old
        // one.
        QTRY_VERIFY(!c->findChild<DatePickDialog *>());
        QCOMPARE(editor.rowAt(0)->expiryDate(), std::optional<QDate>(picked));
    }

    /// Each draft is named to a screen reader, and the selected draft's
    /// second line reads on the selection's ground, light and dark.
    void drafts_eachNamed_andTheSelectedOnesLinesRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void drafts_eachNamed_andTheSelectedOnesLinesRead()
    {
        QFETCH(bool, dark);
        PurchaseDesk desk;
        // The theme is shared by the whole program, so it is set before the editor is built and
        // put back to light at the end for the tests that follow.
        AppTheme::apply(dark ? ThemeMode::dark : ThemeMode::light);
        PurchaseEditor editor;
        editor.show();
        QTRY_COMPARE(editor.distributors().size(), 2);
        typeInto(&editor, "invoiceNoField", QStringLiteral("INV-9"));
        fillRow(editor, 0, QStringLiteral("Dolo 650"), QStringLiteral("3"), QStringLiteral("12.50"));
        editor.saveAsDraft();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Draft saved (ID: 1)")));
        editor.showManageDraftsDialog();
        QDialog *dialog = waitForDialog("manageDraftsDialog");
        QVERIFY(dialog);
        auto *list = child<QListWidget>(dialog, "draftList");
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
        QVERIFY(a && a->tableInterface());
        QCOMPARE(a->tableInterface()->rowCount(), 1);
        QAccessibleInterface *cell = a->tableInterface()->cellAt(0, 0);
        QVERIFY(cell);
        const QString name = cell->text(QAccessible::Name);
        // The accessible name joins the two lines of the draft with a comma. The rest of the
        // second line holds values that this test does not fix, hence the check of the start
        // alone.
        QVERIFY2(name.startsWith(QStringLiteral("No Distributor • INV-9, 1 items • ")), qPrintable(name));

        QCOMPARE(list->currentRow(), 0);
        QLabel *second = list->findChild<QLabel *>(QStringLiteral("draftSecondLine"));
        QVERIFY(second);
        const QImage shot = list->viewport()->grab().toImage();
        // The label's place is converted to viewport coordinates, because the picture is of the
        // viewport. It is then clipped to the picture, as a long line may reach past the edge.
        const QRect area(second->mapTo(list->viewport(), QPoint(0, 0)), second->size());
        const auto [ground, ink] = groundAndInk(shot, area.intersected(shot.rect()));
        QVERIFY2(contrast(ground, ink) >= 3.0,
            qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(contrast(ground, ink))));
        dialog->reject();
        AppTheme::apply(ThemeMode::light);
    }

    void drafts_saveListLoadAndDelete()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QTRY_COMPARE(editor.distributors().size(), 2);
        typeInto(&editor, "invoiceNoField", QStringLiteral("INV-9"));
        typeInto(&editor, "billDiscountField", QStringLiteral("2.5"));
        fillRow(editor, 0, QStringLiteral("Dolo 650"), QStringLiteral("3"), QStringLiteral("12.50"));
        editor.saveAsDraft();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Draft saved (ID: 1)")));
        // Gives the second draft a later time than the first, so their order in the list is
        // settled. Saving the same form again adds a draft with a new id and doesn't overwrite the
        // first.
        desk.env.clock.advanceSecs(60);
        editor.saveAsDraft();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Draft saved (ID: 2)")));
        editor.clearForm();
        QVERIFY(editor.isEmptyForm());

        // An empty form takes the draft without asking.
        editor.showManageDraftsDialog();
        QDialog *list = waitForDialog("manageDraftsDialog");
        QVERIFY(list);
        const auto lines = list->findChildren<QLabel *>(QStringLiteral("draftFirstLine"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first()->text(), QStringLiteral("No Distributor • INV-9"));
        QVERIFY(list->findChildren<QLabel *>(QStringLiteral("draftSecondLine"))
                    .first()
                    ->text()
                    .endsWith(QStringLiteral(" • Discount: 2.5%")));
        // The first entry of the list is current when the dialog opens, so Enter loads it without
        // any arrow key.
        QTest::keyClick(child<QListWidget>(list, "draftList"), Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Draft loaded")));
        QCOMPARE(editor.invoiceNo(), QStringLiteral("INV-9"));
        QCOMPARE(child<QLineEdit>(&editor, "billDiscountField")->text(), QStringLiteral("2.5"));
        QCOMPARE(child<QLineEdit>(card(editor, 0), "rateField")->text(), QStringLiteral("12.50"));

        // A form with entries asks first; Cancel keeps them.
        typeInto(card(editor, 0), "nameField", QStringLiteral("Changed"));
        editor.showManageDraftsDialog();
        list = waitForDialog("manageDraftsDialog");
        QVERIFY(list);
        QTest::keyClick(child<QListWidget>(list, "draftList"), Qt::Key_Return);
        QDialog *ask = waitForDialog("confirmQuestion");
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QStringLiteral("Load Draft"));
        child<QPushButton>(ask, "cancelButton")->click();
        QTest::qWait(30);
        QCOMPARE(editor.rowAt(0)->nameText(), QStringLiteral("Changed"));

        // Delete asks, then removes only that draft.
        editor.showManageDraftsDialog();
        list = waitForDialog("manageDraftsDialog");
        QVERIFY(list);
        QTest::keyClick(child<QListWidget>(list, "draftList"), Qt::Key_Delete);
        ask = waitForDialog("confirmQuestion");
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QStringLiteral("Delete Draft"));
        child<QPushButton>(ask, "confirmButton")->click();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Draft deleted")));
        // Reads the drafts through a separate service, so the check covers what is stored and not
        // what the dialog shows. Draft 1 is left, which means that the deleted first entry was
        // draft 2: the newest draft stands on top.
        auto left = DraftService().loadDrafts();
        QTRY_VERIFY(left.isFinished());
        QCOMPARE(left.value().size(), 1);
        QCOMPARE(left.value().first().id, std::optional<int>(1));
    }

    void removeRow_keepsOneRowAndMovesTheActiveRow()
    {
        PurchaseDesk desk;
        PurchaseEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        child<QToolButton>(card(editor, 0), "removeRowButton")->click();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("At least one row is needed")));
        QCOMPARE(editor.rowCount(), 1);
        editor.addRow();
        editor.addRow();
        child<QLineEdit>(card(editor, 2), "nameField")->setFocus();
        QTRY_COMPARE(editor.activeRowIndex(), 2);
        // The pointer is kept to compare the row itself and not just its number. When row 0 goes,
        // the active row moves from index 2 to 1 and must still be the same object.
        PurchaseRow *active = editor.rowAt(2);
        child<QToolButton>(card(editor, 0), "removeRowButton")->click();
        QCOMPARE(editor.activeRowIndex(), 1);
        QCOMPARE(editor.rowAt(1), active);
        child<QToolButton>(card(editor, 1), "removeRowButton")->click();
        // Removing the active row leaves no row active, even though one row remains. Code that
        // uses activeRowIndex() has to expect -1.
        QCOMPARE(editor.activeRowIndex(), -1);
    }
};

// Makes the main function that runs the private slots above, once per table row where a slot has a
// partner ending in _data. The include after it is needed because a class with Q_OBJECT defined in
// a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestPurchaseEditor)
#include "test_purchase_editor.moc"
