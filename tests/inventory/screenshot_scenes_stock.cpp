/*
 * Renders the stock panel and the stock dialogs over computed batches and registers each render as
 * a named screenshot scene. The dialog scenes go through dialogScene(), which sets the backend's
 * answer, opens the dialog, lets the scene drive it and then grabs the picture. A batch depends
 * only on its index and on the longLines flag, so a scene gets the same data on every run.
 * withLongLines() sets that flag around a whole scene, and stockAnswer() and doloBatch() read it
 * while the scene runs.
 */
#include "section/inventory_section.h"
#include "stock/expiry_dashboard_dialog.h"
#include "stock/rate_revision_dialog.h"
#include "stock/stock_adjust_dialog.h"
#include "stock/stock_count_dialog.h"
#include "stock/stock_edit_dialog.h"
#include "stock/stock_merge_dialog.h"
#include "stock/stock_panel.h"

#include "app_theme.h"
#include "fake_backend.h"
#include "screenshot_long_lines.h"
#include "screenshot_registry.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;

const QString kInventory = QStringLiteral("/bulk_inventory.php");

/// 200 batches of a pharmacy's shelves: strips, bottles, low, out, expired and
/// near-expiry ones among them (the fixture clock stands at 16/12/2026).
QJsonObject fixtureBatch(int i)
{
    static const QStringList names { "Paracetamol 650 Tablet", "Azithral 250 Tablet", "Pan 40 Tablet",
        "Benadryl Cough Syrup 100ml", "Cetzine 10 Tablet", "Glycomet 500 SR", "Augmentin 625 Duo", "Shelcal 500",
        "Dolo 650", "ORS Sachet Orange" };
    // Indexes ending in 3 and 9 are the syrup and the sachets in `names`. They count as single
    // units, so their pack size is 1.
    const bool bottle = i % 10 == 3 || i % 10 == 9;
    const int upp = bottle ? 1 : (i % 3 == 0 ? 15 : 10);
    // The quantity stays below 24 packs, and every 17th batch is out of stock. Batch 8 has packs
    // of 10, so it gets 296 % 240 = 56 units.
    const int qty = i % 17 == 0 ? 0 : (i * 37) % (upp * 24);
    // 5 and 36 share no factor, so any 36 batches in a row cover all 36 months. Offsets 0 to 2 end
    // on 30 September, 30 October and 30 November 2026, before the fixture clock, and offset 3
    // falls two weeks after it. addMonths() shortens the day where needed, so offset 5 gives 28
    // February 2027.
    const int month = (i * 5) % 36;
    const QDate expiry = QDate(2026, 9, 30).addMonths(month);
    return QJsonObject { { "stock_id", 1000 + i }, { "purchase_id", 5000 + i },
        { "item_name", QStringLiteral("%1").arg(names[i % names.size()]) },
        { "batch_number", QStringLiteral("%1%2").arg(QChar(u'A' + i % 26)).arg(2400 + i * 7) },
        { "expiry_date", expiry.toString(Qt::ISODate) }, { "current_quantity", qty }, { "units_per_pack", upp },
        { "sales_price", 18.5 + (i * 13) % 240 }, { "purchase_rate", 12 + (i * 11) % 180 }, { "gst_percent", 12 },
        { "barcode", i % 4 == 0 ? QString() : QStringLiteral("P12-%1").arg(5000 + i) } };
}

/// Set while a long-lines scene renders: the batches carry the longest
/// texts the dialogs take.
bool longLines = false;

/// A batch with the longest texts: an 86-character name, a long batch
/// number, prices and quantities of ten digits.
QJsonObject longBatch(int i)
{
    // Starts from the ordinary batch and replaces only the wide values, so ids, expiry and pack
    // size stay those of the same index.
    QJsonObject b = fixtureBatch(i);
    b.insert("item_name",
        QStringLiteral("Dolo %1 Paracetamol 650 mg + Caffeine 50 mg Film-Coated Tablets (Strip of 15)").arg(650 + i));
    // The LL suffix keeps the sum in 64 bits, as 9000000000 does not fit a 32-bit int.
    b.insert("batch_number", QStringLiteral("BN/2026-27/%1").arg(9000000000LL + i));
    b.insert("sales_price", 9876543.21 + i);
    b.insert("purchase_rate", 8765432.1 + i);
    b.insert("current_quantity", 99999000 + i);
    return b;
}

// Builds the whole answer and keeps the batches whose name contains `nameFilter`, ignoring case;
// an empty filter keeps all of them. With 40 batches and "dolo", the ordinary data leaves indexes
// 8, 18, 28 and 38, while the long names all begin with "Dolo" and leave 40. The count is
// therefore the number examined, not the number returned.
QByteArray stockAnswer(int count, const QString &nameFilter = QString())
{
    QJsonArray a;
    for (int i = 0; i < count; ++i) {
        const QJsonObject b = longLines ? longBatch(i) : fixtureBatch(i);
        if (nameFilter.isEmpty() || b.value("item_name").toString().contains(nameFilter, Qt::CaseInsensitive))
            a.append(b);
    }
    return QJsonDocument(QJsonObject { { "success", true }, { "items", a } }).toJson(QJsonDocument::Compact);
}

QImage stockPanel()
{
    Screenshots::applyTheme();
    // The answer is registered before the section is shown, so it is in place for whichever
    // request the section sends first.
    Screenshots::sceneBackend().on("GET", kInventory, Reply::json(stockAnswer(200)));
    InventorySection section;
    section.resize(1180, 820);
    section.setTab(InventorySection::Tab::stockControl);
    section.show();
    // The panel pointer is tested first, so the wait also covers the time before the section has a
    // panel.
    Screenshots::waitFor([&] { return section.stockPanel() && !section.stockPanel()->isLoading(); });
    return Screenshots::grabWindow(&section, 400);
}

/// Opens a dialog over a host window, lets `prepare` drive it, grabs it.
template <typename D>
QImage dialogScene(const std::function<void(QWidget *)> &open, const std::function<void(D *)> &prepare = {})
{
    Screenshots::applyTheme();
    // This answer serves every GET on the path whatever text is searched, so the filtering for
    // "dolo" is done here and not by the backend. A scene that needs other batches has to register
    // its own answer inside `open`.
    Screenshots::sceneBackend().on("GET", kInventory, Reply::json(stockAnswer(40, QStringLiteral("dolo"))));
    QWidget host;
    host.resize(1000, 760);
    host.show();
    open(&host);
    D *dialog = nullptr;
    // `open` returns no pointer, so the dialog is looked up by type among the visible top-level
    // widgets. The loop returns at the first match, which leaves `dialog` pointing at it.
    Screenshots::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((dialog = qobject_cast<D *>(w)) && dialog->isVisible())
                return true;
        return false;
    });
    if (prepare)
        prepare(dialog);
    // The picture has to be taken before reject(), which hides the dialog. Hiding it also keeps a
    // later scene's search by type from finding this one.
    const QImage image = Screenshots::grabWindow(dialog, 500);
    dialog->reject();
    return image;
}

// Needs a line edit named "searchField" in the dialog. The search is started by Return, and the
// pause afterwards gives the answer time to arrive and fill the rows the callers touch next.
void searchFor(QWidget *dialog, const QString &text)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("searchField"));
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(400);
}

// Index 8 is "Dolo 650": batch I2456, 56 units in packs of 10, expiry 30 January 2027. With long
// lines on, the same index gives "Dolo 658 Paracetamol" and so on.
StockBatch doloBatch()
{
    return StockBatch(longLines ? longBatch(8) : fixtureBatch(8));
}

/// `scene` with the longest texts.
QImage withLongLines(QImage (*scene)())
{
    // The flag must cover the whole call, because the scene builds both its answer and its batch
    // inside it. It is cleared afterwards so that the next ordinary scene does not draw long
    // texts.
    longLines = true;
    const QImage image = scene();
    longLines = false;
    return image;
}

QImage editDialog()
{
    return dialogScene<StockEditDialog>([](QWidget *host) { showStockEditDialog(host, doloBatch()); });
}

/// The expiry picker of the edit dialog, with its help line over the calendar.
QImage editExpiryPicker()
{
    QImage image;
    // The picture dialogScene() returns is dropped; the wanted one is taken inside the callback,
    // while the picker is open. Without a picker the result stays a null image.
    dialogScene<StockEditDialog>([](QWidget *host) { showStockEditDialog(host, doloBatch()); },
        [&image](StockEditDialog *d) {
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("expiryBox")), Qt::LeftButton);
            QDialog *picker = nullptr;
            Screenshots::waitFor([&] {
                picker = d->findChild<QDialog *>(QStringLiteral("expiryPicker"));
                return picker && picker->isVisible();
            });
            if (!picker)
                return;
            image = Screenshots::grabWindow(picker, 300);
            picker->reject();
        });
    return image;
}

QImage adjustDialog()
{
    return dialogScene<StockAdjustDialog>([](QWidget *host) { showStockAdjustDialog(host, doloBatch()); },
        [](StockAdjustDialog *d) {
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("adjustQty")), QStringLiteral("-2"));
        });
}

QImage countDialog()
{
    return dialogScene<StockCountDialog>([](QWidget *host) { showStockCountDialog(host); },
        [](StockCountDialog *d) {
            searchFor(d, QStringLiteral("dolo"));
            auto *table = d->findChild<QTableWidget *>(QStringLiteral("countTable"));
            // Needs a second row, which the four "dolo" batches provide. The cell is set directly,
            // without key events.
            if (table && table->rowCount() > 1)
                table->item(1, 1)->setText(QStringLiteral("18"));
        });
}

QImage mergeDialog()
{
    return dialogScene<StockMergeDialog>([](QWidget *host) { showStockMergeDialog(host); },
        [](StockMergeDialog *d) {
            searchFor(d, QStringLiteral("dolo"));
            auto *list = d->findChild<QTableWidget *>(QStringLiteral("mergeList"));
            // More than two rows are required, so at least one stays unticked beside the two
            // ticked ones. Row 1 is ticked before row 0, and the dialog receives the changes in
            // that order.
            if (list && list->rowCount() > 2) {
                list->item(1, 0)->setCheckState(Qt::Checked);
                list->item(0, 0)->setCheckState(Qt::Checked);
            }
        });
}

QImage mrpDialog()
{
    return dialogScene<RateRevisionDialog>([](QWidget *host) { showRateRevisionDialog(host); },
        [](RateRevisionDialog *d) {
            searchFor(d, QStringLiteral("dolo"));
            auto *list = d->findChild<QListWidget *>(QStringLiteral("mrpList"));
            if (list && list->count() > 1)
                list->item(0)->setCheckState(Qt::Checked);
            // The price is typed after the tick, so the dialog already has a chosen batch when the
            // key events arrive.
            QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("newMrpField")), QStringLiteral("32.50"));
        });
}

QImage expiryDashboard()
{
    Screenshots::applyTheme();
    Screenshots::sceneBackend().on("GET", kInventory, Reply::json(stockAnswer(200)));
    return dialogScene<ExpiryDashboardDialog>([](QWidget *host) {
        // dialogScene() has just registered its 40-batch "dolo" answer when it calls this, so the
        // 200-batch answer is set again before the dashboard opens.
        Screenshots::sceneBackend().on("GET", kInventory, Reply::json(stockAnswer(200)));
        showExpiryDashboardDialog(host);
    });
}

} // namespace

VELORA_SCREENSHOT_SCENE("inventory_stock_panel", stockPanel);
VELORA_FOCUS_WALK_SCENE("inventory_stock_edit", editDialog, StockEditDialog);
VELORA_SCREENSHOT_SCENE("inventory_stock_edit_expiry_picker", editExpiryPicker);
VELORA_SCREENSHOT_SCENE("inventory_stock_adjust", adjustDialog);
VELORA_SCREENSHOT_SCENE("inventory_stock_count", countDialog);
VELORA_SCREENSHOT_SCENE("inventory_stock_merge", mergeDialog);
VELORA_SCREENSHOT_SCENE("inventory_revise_mrp", mrpDialog);
VELORA_SCREENSHOT_SCENE("inventory_expiry_dashboard", expiryDashboard);
// The long-lines scenes run the same functions as the ordinary ones, so a change to adjustDialog()
// shows in both pictures.
VELORA_LONG_LINES_SCENE("inventory_stock_adjust_long_lines", StockAdjustDialog, [] { return withLongLines(adjustDialog); });
VELORA_LONG_LINES_SCENE("inventory_stock_count_long_lines", StockCountDialog, [] { return withLongLines(countDialog); });
VELORA_LONG_LINES_SCENE("inventory_stock_merge_long_lines", StockMergeDialog, [] { return withLongLines(mergeDialog); });
VELORA_LONG_LINES_SCENE("inventory_revise_mrp_long_lines", RateRevisionDialog, [] { return withLongLines(mrpDialog); });
VELORA_LONG_LINES_SCENE(
    "inventory_expiry_dashboard_long_lines", ExpiryDashboardDialog, [] { return withLongLines(expiryDashboard); });
