/*
 * Builds pictures of the purchase screens: the bill editor, the list of bills, the drafts, the
 * phone link, a stored bill and the summary. One generator of stock lines feeds the scenes that
 * need bill lines. Scenes that show the Receive view run inside an application context installed
 * just for them, with the backend's answers set before the widgets are created and the widgets
 * destroyed before the context is removed. Dialogs that get their data through the constructor are
 * built directly, without that context. The typing scene also checks at its steps that the focused
 * field is in sight.
 */
#include "purchase/connect_mobile_dialog.h"
#include "purchase/manage_drafts_dialog.h"
#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_bill_dialog.h"
#include "purchase/purchase_bills_panel.h"
#include "purchase/purchase_editor.h"
#include "purchase/purchase_summary_dialog.h"
#include "purchase/receive_view.h"
#include "section/inventory_section.h"

#include "app_context.h"
#include "app_theme.h"
#include "fake_backend.h"
#include "mobile_link_provider.h"
#include "purchase_row.h"
#include "screenshot_long_lines.h"
#include "screenshot_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;

// Must hold at least the 30 names that stockLines() reads. The first six also serve as the
// suggestions and as the stored lines of the six-line scenes, so their order matters.
const char *kNames[] = { "Dolo 650", "Azee 500", "Pan 40", "Augmentin 625 Duo", "Benadryl Syrup 100ml", "Cetzine 10",
    "Montair LC", "Shelcal 500", "Telma 40", "Glycomet GP 1", "Zerodol SP", "Allegra 120", "Becosules Z", "Calpol 500",
    "Ecosprin 75", "Thyronorm 50", "Limcee 500", "Rantac 150", "Meftal Spas", "Ondem 4", "Combiflam", "Sinarest",
    "Volini Gel 30gm", "Cremaffin 225ml", "Atorva 10", "Amlong 5", "Neurobion Forte", "Evion 400", "Okacet",
    "Digene Syrup 200ml" };

// Derives all values from the index, so each run gives the same 30 lines. Purchase ids run from
// 500 to 529.
QJsonArray stockLines()
{
    QJsonArray lines;
    for (int i = 0; i < 30; ++i) {
        const QString name = QString::fromUtf8(kNames[i]);
        // Decided by the text of the name alone: "Benadryl Syrup 100ml" becomes a pack of 1 with
        // one unit, "Dolo 650" a pack of 10x15 with 15 units. A new name containing either pair of
        // letters changes its pack as well.
        const bool liquid = name.contains(QLatin1String("ml")) || name.contains(QLatin1String("gm"));
        // Quantities stay between 5 and 24, and the sales price stays above the purchase rate. For
        // i = 13 the line gets batch B253K, quantity 16 (5 + 91 % 20), 12 percent GST and expiry
        // 2027-02-28.
        QJsonObject o { { "purchase_id", 500 + i }, { "item_name", name },
            { "manufacturer", i % 3 ? "Micro Labs" : "Cipla" }, { "batch_number", QStringLiteral("B%1K").arg(240 + i) },
            { "pack_size", liquid ? "1" : "10x15" }, { "units_per_pack", liquid ? 1 : 15 },
            { "quantity", 5 + (i * 7) % 20 }, { "purchase_rate", 18.5 + i * 3.25 }, { "sales_price", 26 + i * 4.5 },
            { "gst_percent", i % 4 ? 12 : 5 },
            { "expiry_date", QStringLiteral("2027-%1-28").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) } };
        if (i % 5 == 0)
            o.insert("free_qty", 1);
        lines.append(o);
    }
    return lines;
}

// Sets the standing answers the Receive view starts from. distributorsLoaded() waits for exactly
// two distributors, so adding one here without changing it there would keep the scenes waiting.
void answerPurchaseCalls(FakeBackend &backend)
{
    backend.on("POST", "/distributors.php",
        Reply::json(QByteArray(R"({"success":true,"distributors":[{"distributor_id":3,"name":"Acme Pharma"},)"
                               R"({"distributor_id":4,"name":"Bharat Drug House"}]})")));
    // The bills cover the gaps a row may have: no invoice number, a date without a time, and a
    // last one with neither number, name nor date.
    backend.on("GET", "/bulk_inventory.php", Reply::json(QByteArray(R"({"success":true,"bills":[
          {"invoice_no":"AC/24-25/1187","merchant_name":"Acme Pharma","purchase_date":"2026-12-14 11:05:00","items":30,"strips":402},
          {"invoice_no":"BDH-5521","merchant_name":"Bharat Drug House","purchase_date":"2026-12-12 16:40:00","items":12,"strips":96},
          {"invoice_no":"","merchant_name":"Shree Ganesh Agencies","purchase_date":"2026-12-10","items":3,"strips":24},
          {"invoice_no":"MK-0092","merchant_name":"Mahalaxmi Distributors","purchase_date":"2026-12-02 09:12:00","items":1,"strips":1},
          {"invoice_no":"","merchant_name":"","purchase_date":"","items":2,"strips":7}]})")));
}

/// Renders `scene` in a root context of its own that answers the purchase
/// calls; the scene's widgets are gone before the context is.
template <typename Scene> QImage withPurchaseContext(Scene scene)
{
    Screenshots::applyTheme();
    AppContext context;
    // Installed before the scene runs, so that widgets find an instance while they are being
    // built.
    AppContext::setInstance(&context);
    answerPurchaseCalls(Screenshots::sceneBackend());
    // The scene's widgets must be its own locals: they are destroyed when it returns, and only the
    // image, held by value, survives.
    const QImage image = scene();
    // The instance points at a local of this function, so it is cleared before that local goes out
    // of scope.
    AppContext::setInstance(nullptr);
    return image;
}

/// The Receive view in the section, as the clerk sees it: the toolbar under
/// the tab pills.
struct ReceiveInSection {
    // Members are initialised in the order they are declared, and the editor is read from the
    // Receive view, so the view has to stay above it.
    InventorySection section;
    ReceiveView *receive = new ReceiveView;
    PurchaseEditor *editor = receive->editor();

    ReceiveInSection()
    {
        // The view is handed to the section as a tab page first, then attached, and only then is
        // its tab made current. The struct itself never deletes the view.
        section.setTabPage(InventorySection::Tab::receive, receive);
        receive->attachTo(section);
        section.setTab(InventorySection::Tab::receive);
    }
    /// Whether the distributors' list came, which every bill starts from.
    bool distributorsLoaded() const { return editor->distributors().size() == 2; }
};

/// The Receive view with a distributor's bill of 30 lines typed in, at its top or scrolled to its last lines.
QImage thirtyLineBill(bool atEnd)
{
    return withPurchaseContext([atEnd] {
        ReceiveInSection shown;
        PurchaseEditor *editor = shown.editor;
        shown.section.show();
        // The bill names its distributor, so the list of distributors has to be there before the
        // bill is filled in.
        Screenshots::waitFor([&] { return shown.distributorsLoaded(); });
        QList<QJsonObject> lines;
        for (const QJsonValue &v : stockLines())
            lines.append(v.toObject());
        // No invoice number is given and the last argument is false, which makes this a new bill;
        // the scene for a bill under edit passes true along with a number.
        editor->prefillFromBill(Screenshots::backendName(QStringLiteral("Acme Pharma")), QString(),
            QStringLiteral("2026-12-16"), lines, false);
        auto *invoice = editor->findChild<QLineEdit *>(QStringLiteral("invoiceNoField"));
        invoice->setText(QStringLiteral("AC/24-25/1203"));
        auto *discount = editor->findChild<QLineEdit *>(QStringLiteral("billDiscountField"));
        discount->setText(QStringLiteral("2.5"));
        // setText() does not emit textEdited, which QLineEdit keeps for typing by the user, so the
        // signal is sent by hand to let the editor react to the discount.
        emit discount->textEdited(discount->text());
        if (atEnd) {
            auto *scroll = editor->findChild<QScrollArea *>(QStringLiteral("purchaseEditorScroll"));
            // The scroll range grows as the 30 rows are laid out. Jumping to the maximum too early
            // would stop partway down the bill, so this waits for a range that only a long bill
            // reaches.
            Screenshots::waitFor([&] { return scroll->verticalScrollBar()->maximum() > 5000; });
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        return Screenshots::grabWindow(&shown.section, 600);
    });
}

/// The drafts list with the longest texts it takes: a distributor's full
/// trading name and a long invoice number, the second draft selected.
QImage draftsWithLongLines()
{
    Screenshots::applyTheme();
    QList<PurchaseDraft> drafts;
    const QDateTime at(QDate(2026, 12, 16), QTime(14, 5, 9));
    for (int i = 0; i < 3; ++i) {
        PurchaseDraft d;
        d.id = i + 1;
        // The middle draft has no distributor, and it is also the one selected below, so the
        // picture shows that case highlighted.
        d.distributorName
            = i == 1 ? QString() : QStringLiteral("Shree Mahalaxmi Pharmaceutical Distributors & Surgical Agencies");
        d.invoiceNo = QStringLiteral("SMPD/2026-27/GST/0001234%1").arg(i);
        d.billDiscount = 12.5;
        // Default rows, 30 to 32 of them: they give the draft a row count but no content.
        d.rows = QList<PurchaseRowData>(30 + i);
        // Each draft is an hour older than the one before: 14:05:09, 13:05:09, 12:05:09.
        d.invoiceDate = d.createdAt = d.updatedAt = at.addSecs(-3600 * i);
        drafts.append(d);
    }
    ManageDraftsDialog dialog(drafts);
    dialog.show();
    dialog.findChild<QListWidget *>(QStringLiteral("draftList"))->setCurrentRow(1);
    return Screenshots::grabWindow(&dialog, 300);
}

/// The phone link with the longest scans it lists: a GS1 code with batch,
/// expiry and serial, five-digit quantities.
QImage mobileLinkWithLongScans()
{
    Screenshots::applyTheme();
    FakeBackend &backend = Screenshots::sceneBackend();
    const QString path = QStringLiteral("/mobile_link.php");
    // The JSON array is put together as text. The second placeholder occurs twice, so the index
    // ends both the product code and the serial; it must stay a single digit for the code to keep
    // its 14 digits. Quantities run from 99991 to 99996.
    QByteArray scans = "[";
    for (int i = 1; i <= 6; ++i)
        scans += QStringLiteral("%1{\"barcode\":\"(01)0890123456789%2(17)271231(10)BN2026270001(21)SN00001234567%2\","
                                "\"qty\":%3}")
                     .arg(i > 1 ? "," : "")
                     .arg(i)
                     .arg(99990 + i)
                     .toUtf8();
    scans += "]";
    // The order matters: the first answer opens the session, the second delivers the six scans,
    // and the standing one keeps later polls active without sending the scans again.
    backend.queue("POST", path,
        Reply::json(QByteArray(R"({"success":true,"session_id":"s-91","code":"K7P2QX","expires_in":300})")));
    backend.queue(
        "POST", path, Reply::json(QByteArray(R"({"success":true,"session_status":"active","scans":)") + scans + "}"));
    backend.on("POST", path, Reply::json(QByteArray(R"({"success":true,"session_status":"active"})")));
    // Declared before the host so that it is destroyed after it, since the dialog opened over the
    // host works with this provider.
    MobileLinkProvider provider;
    // A short interval brings the poll that carries the scans round quickly.
    provider.setPollIntervalForTesting(40);
    QWidget host;
    host.resize(1000, 700);
    host.show();
    ConnectMobileDialog *dialog = showConnectMobileDialog(&host, provider);
    // The scan list may not exist or be visible yet while the code is still on show, hence the
    // null check. The count must match the number of scans built above.
    Screenshots::waitFor([&] {
        auto *list = dialog->findChild<QTableView *>(QStringLiteral("scanList"));
        return list && list->isVisible() && list->model()->rowCount() == 6;
    });
    const QImage image = Screenshots::grabWindow(dialog, 300);
    dialog->reject();
    return image;
}

/// Six lines of a stored bill, its purchase ids kept: loaded for editing.
QList<QJsonObject> sixStoredLines()
{
    QList<QJsonObject> lines;
    const QJsonArray all = stockLines();
    for (int i = 0; i < 6; ++i)
        lines.append(all.at(i).toObject());
    return lines;
}

/// A stored bill of six lines under edit in the Receive view, walked by Tab
/// from the top: every field of every line comes into sight as it is reached.
QImage sixLineBillUnderEdit()
{
    return withPurchaseContext([] {
        ReceiveInSection shown;
        shown.section.show();
        Screenshots::waitFor([&] { return shown.distributorsLoaded(); });
        shown.editor->prefillFromBill(Screenshots::backendName(QStringLiteral("Acme Pharma")),
            QStringLiteral("AC/24-25/1187"), QStringLiteral("2026-12-14"), sixStoredLines(), true);
        shown.section.activateWindow();
        // Keyboard focus takes effect only in the active window, so the first line's name is
        // focused after activation has really happened.
        Screenshots::waitFor([&] { return shown.section.isActiveWindow(); });
        shown.editor->rowEditorAt(0)->focusName();
        return Screenshots::grabWindow(&shown.section, 600);
    });
}

/// A new bill of six lines typed by keys: each name picked from the master's
/// suggestions, Enter through the line's fields and past its last into the
/// next line. The field typed in and its open suggestions are in sight at
/// every step.
QImage sixLinesByKeys()
{
    return withPurchaseContext([] {
        // Answers only the autocomplete action; for any other action on this path it returns
        // nullopt and so gives no answer of its own.
        Screenshots::sceneBackend().respond("GET", QStringLiteral("/bulk_inventory.php"),
            [](const FakeBackend::Request &request) -> std::optional<Reply> {
                if (request.query(QStringLiteral("action")) != QLatin1String("autocomplete"))
                    return std::nullopt;
                QJsonArray found;
                // The same six names come back whatever was typed, so the "do" below merely opens
                // the list, and the line's index decides which name is picked.
                for (int i = 0; i < 6; ++i)
                    found.append(QJsonObject { { "name", QString::fromUtf8(kNames[i]) },
                        { "generic_name", "Paracetamol" }, { "category", "Tablet" } });
                return Reply::json(QJsonObject { { "success", true }, { "suggestions", found } });
            });
        ReceiveInSection shown;
        InventorySection &section = shown.section;
        PurchaseEditor *editor = shown.editor;
        section.resize(Screenshots::sectionSize());
        section.show();
        section.activateWindow();
        Screenshots::waitFor([&] { return shown.distributorsLoaded() && section.isActiveWindow(); });
        // The editor is expected to hold i + 1 rows when line i starts; the checks on rowCount()
        // below rest on that.
        for (int i = 0; i < 6; ++i) {
            const QString line = QStringLiteral("line %1").arg(i + 1);
            auto *name = editor->rowEditorAt(i)->findChild<QLineEdit *>(QStringLiteral("nameField"));
            // Only the first line is focused by hand. Later ones must get the focus from Enter in
            // the line before, which the wait below confirms.
            if (i == 0)
                name->setFocus(Qt::TabFocusReason);
            Screenshots::waitFor([&] { return name->hasFocus(); });
            Screenshots::checkFocusInSight(line + QStringLiteral(", new line"));
            QTest::keyClicks(name, QStringLiteral("do"));
            auto *list = editor->rowEditorAt(i)->findChild<QWidget *>(QStringLiteral("suggestionList"));
            auto *spinner = editor->rowEditorAt(i)->findChild<QWidget *>(QStringLiteral("searchSpinner"));
            // The master's answer to what was typed, not an earlier line's list.
            QTest::qWait(50);
            Screenshots::waitFor([&] { return list->isVisible() && !spinner->isVisible(); }, 3000);
            Screenshots::checkFocusInSight(line + QStringLiteral(", typing"));
            Screenshots::checkWidgetInSight(list, line + QStringLiteral(", suggestions"));
            // The first Down goes to the name field; the following ones go to whatever has the
            // focus then, since it may have moved to the list. Line i sends i + 1 of them, so the
            // third line sends three, aimed at the third name, "Pan 40".
            QTest::keyClick(name, Qt::Key_Down);
            for (int d = 0; d < i; ++d)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Screenshots::checkFocusInSight(line + QStringLiteral(", picked"));
            // Enter through the line's fields, a figure in each empty one, until the next line starts.
            for (int step = 0; step < 24 && editor->rowCount() == i + 1 && QApplication::focusWidget(); ++step) {
                QWidget *at = QApplication::focusWidget();
                // No barcode: the line is the master's medicine, typed in by hand.
                if (auto *field = qobject_cast<QLineEdit *>(at);
                    field && field->text().isEmpty() && field->objectName() != QLatin1String("barcodeField"))
                    QTest::keyClicks(field, QString::number(step % 9 + 1));
                // The focused widget is asked for again, as typing may have moved the focus.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                Screenshots::checkFocusInSight(line + QStringLiteral(", Enter %1").arg(step + 1));
            }
            // No new row came, so the remaining lines could not be typed; the loop ends here and
            // the picture is taken of the state reached.
            if (editor->rowCount() == i + 1) {
                Screenshots::checkFocusInSight(line + QStringLiteral(": Enter never reached the next line"));
                break;
            }
        }
        return Screenshots::grabWindow(&section, 600);
    });
}

/// A stored bill of six lines opened from the list: long names and long
/// makers, an invoice number, so both Duplicate and Edit in Purchase show.
QImage storedBillOfSixLines()
{
    Screenshots::applyTheme();
    QList<QJsonObject> lines = sixStoredLines();
    const char *longNames[] = { "Augmentin 625 Duo Tablet (Amoxycillin + Clavulanic Acid)",
        "Dolo 650 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)",
        "Cetirizine Hydrochloride 10mg Tablet IP", "Montelukast Sodium & Levocetirizine Dihydrochloride",
        "Pantoprazole Gastro-resistant 40mg", "Calcium Carbonate + Vitamin D3 Tablets 500mg" };
    // Inserting under an existing key replaces its value, so each line keeps its purchase id,
    // quantity and rates. There must be a long name for each of the six lines.
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].insert("item_name", QString::fromUtf8(longNames[i]));
        lines[i].insert("manufacturer", "GlaxoSmithKline Pharmaceuticals Limited");
        lines[i].insert("batch_number", QStringLiteral("GSKB%1-2026-A").arg(2400 + i));
    }
    const QJsonObject bill { { "invoice_no", "AC/24-25/1187-REV2" },
        { "merchant_name", "Shree Siddhivinayak Pharma Distributors Pvt Ltd" },
        { "purchase_date", "2026-12-14 11:05:00" }, { "items", 6 }, { "strips", 84 } };
    // Both the bill's head and its lines are passed in, so this scene sets no backend answer and
    // needs no wait.
    PurchaseBillDialog dialog(bill, lines);
    return Screenshots::grabWindow(&dialog, 300);
}

/// The confirmation of a bill under edit that drops stored lines and skips
/// incomplete rows: both warnings, a long distributor, ten-digit figures.
QImage summaryOfAnEditedBill()
{
    Screenshots::applyTheme();
    PurchaseSummary summary;
    summary.distributor = QStringLiteral("Shree Siddhivinayak Pharma Distributors Pvt Ltd");
    summary.invoiceNo = QStringLiteral("AC/24-25/1187-REV2");
    summary.date = QDate(2026, 12, 14);
    summary.medicines = 28;
    // This count and the one for removed stored lines must both be above zero, with editing set
    // below, for the scene to have both warnings to show.
    summary.skipped = 2;
    summary.storedLinesRemoved = 3;
    summary.totalQty = 12480;
    // Filled by position, so the order of the fields in the totals type matters. The figures
    // agree: 9876543.25 less 123456.5 plus 1185160.75 is 10938247.5.
    summary.totals = { 9876543.25, 123456.5, 1185160.75, 10938247.5 };
    summary.billDiscountPercent = 2.5;
    // 2.5 percent of 9876543.25, rounded to two places; taking it off leaves the 9629629.67 given
    // as taxable.
    summary.billDiscount = 246913.58;
    summary.taxable = 9629629.67;
    summary.editing = true;
    PurchaseSummaryDialog dialog(summary);
    return Screenshots::grabWindow(&dialog, 300);
}

QImage billsPanel()
{
    return withPurchaseContext([] {
        // The Receive view stands alone here, without the section around it. Being a local of the
        // lambda, it is gone before the context is removed.
        ReceiveView view;
        view.resize(1180, 640);
        // Switches to the list of bills before the view is shown, so the editor is never the page
        // in the picture.
        view.setView(1);
        view.show();
        Screenshots::waitFor([&] { return !view.billsPanel()->isLoading(); });
        return Screenshots::grabWindow(&view, 500);
    });
}

} // namespace

// One function gives both scenes, and the flag fixed in the lambda decides whether the bill is
// shown from its top or scrolled to its end.
VELORA_SCREENSHOT_SCENE("inventory_purchase_bill_30_lines", [] { return thirtyLineBill(false); });
VELORA_SCREENSHOT_SCENE("inventory_purchase_bill_30_lines_end", [] { return thirtyLineBill(true); });
VELORA_SCREENSHOT_SCENE("inventory_purchase_bills_panel", billsPanel);
// This macro takes the scene before the widget type, while the long-lines one below takes the type
// first; mind the order when adding a scene.
VELORA_FOCUS_WALK_SCENE("inventory_purchase_six_lines_edit", sixLineBillUnderEdit, PurchaseEditor);
VELORA_FOCUS_WALK_SCENE("inventory_purchase_six_lines_by_keys", sixLinesByKeys, PurchaseEditor);
VELORA_FOCUS_WALK_SCENE("inventory_purchase_stored_bill", storedBillOfSixLines, PurchaseBillDialog);
VELORA_FOCUS_WALK_SCENE("inventory_purchase_summary_edit", summaryOfAnEditedBill, PurchaseSummaryDialog);
VELORA_LONG_LINES_SCENE("inventory_purchase_drafts_long_lines", ManageDraftsDialog, draftsWithLongLines);
VELORA_LONG_LINES_SCENE("inventory_connect_mobile_long_lines", ConnectMobileDialog, mobileLinkWithLongScans);
