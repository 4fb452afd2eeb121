/*
 * Drives the stock list by keyboard to reprint a sticker and reads the printed sheet back. A fake
 * backend supplies one stock row whose purchase id and bar code vary by test row, which decides
 * between a warning toast, storing a code before printing, and printing at once. The requests that
 * reached the backend then show whether a code was saved and the list loaded again.
 */
#include "documents_registration.h"
#include "stock/stock_panel.h"
#include "stock/stock_sticker_hooks.h"

#include "full_width_table.h"

#include "sticker_test_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>

namespace
{

const QString kInventory = QStringLiteral("/bulk_inventory.php");

// Only the purchase id and the bar code vary, because these two decide what the reprint does.
QByteArray stockAnswer(int purchaseId, const QString &barcode)
{
    const QJsonObject b { { "stock_id", 7 }, { "purchase_id", purchaseId }, { "item_name", "Dolo 650" },
        { "batch_number", "DL42" }, { "expiry_date", "2027-05-31" }, { "current_quantity", 30 },
        { "units_per_pack", 15 }, { "sales_price", 33 }, { "barcode", barcode } };
    return QJsonDocument(QJsonObject { { "success", true }, { "items", QJsonArray { b } } }).toJson();
}

int requestsWithAction(const FakeBackend &backend, const QString &action)
{
    int n = 0;
    // A GET carries its action in the query and other requests in their JSON body, so the method
    // decides where to look.
    for (const FakeBackend::Request &r : backend.requestsTo(kInventory))
        if ((r.method == "GET" ? r.query("action") : r.json().value("action").toString()) == action)
            ++n;
    return n;
}

} // namespace

/// The stock list's one-click sticker reprint, through the application's own
/// registration and the recording printer: the sheet is read back.
class TestStockStickerReprint : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row. Clearing the hooks keeps those of one desk from
    // being used after that desk is gone.
    void cleanup() { setStockStickerHooks({}); }

    void reprint_data()
    {
        QTest::addColumn<int>("purchaseId");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no purchase link") << 0 << ""
                                          << "" << false << "No purchase link — open Edit to fix this batch";
        // The backend answers the save with success alone and sends no code back, so "P12-507" has
        // to be made on this side from purchase id 507.
        QTest::newRow("missing code: stored, then printed") << 507 << ""
                                                            << "P12-507" << true << "";
        // The code 77 differs from purchase id 507 on purpose: printing "P12-77" proves that the
        // existing code was used and none was made anew.
        QTest::newRow("existing code printed at once") << 507 << "P12-77"
                                                       << "P12-77" << false << "";
    }
    void reprint()
    {
        QFETCH(int, purchaseId);
        QFETCH(QString, barcode);
        QFETCH(QString, printed);
        QFETCH(bool, stored);
        QFETCH(QString, toast);
        StickerDesk desk;
        registerDocuments(desk.context);
        // The answers must be in place before the panel exists, as it loads its list from them.
        // The GET reply stays the same after a save, so the reload shows the old row again.
        desk.backend.on("GET", kInventory, FakeBackend::Reply::json(stockAnswer(purchaseId, barcode)));
        desk.backend.on("POST", kInventory, FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        auto *panel = new StockPanel(&desk.window);
        panel->resize(900, 600);
        panel->show();
        // The spy has to be connected before the event loop runs again, or the first load could
        // pass unseen.
        QSignalSpy loaded(panel, &StockPanel::loaded);
        QVERIFY(loaded.wait(5000));

        // Down into the table, Enter for the row menu, its second entry "Reprint barcode".
        panel->searchField()->setFocus();
        QTest::keyClick(panel->searchField(), Qt::Key_Down);
        QTest::keyClick(panel->table()->view(), Qt::Key_Return);
        QMenu *menu = panel->findChild<QMenu *>("stockRowMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Reprint barcode"));
        // A single Down has to land on the second entry, so this relies on the menu opening with
        // its first entry current.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);

        if (printed.isEmpty()) {
            QTRY_VERIFY(toastTexts().contains(toast));
            // That nothing is printed can't be waited for, so a job started by mistake gets 100 ms
            // to appear before the list is checked.
            QTest::qWait(100);
            QVERIFY(desk.env.printer.jobNames.isEmpty());
        } else {
            QTRY_COMPARE(desk.env.printer.jobNames, QStringList { "Medicine Stickers" });
            // Waited for separately, since a job can be listed by name before its PDF is there.
            QTRY_COMPARE(desk.env.printer.pdfFiles.size(), 1);
            const QString pdf = desk.env.printer.pdfFiles.first();
            QCOMPARE(PdfTools::pageCount(pdf), 1);
            QCOMPARE(decodeCode128(pdf), QStringList { printed });
            QVERIFY(PdfTools::text(pdf).contains(QStringLiteral("Dolo 650")));
        }
        QCOMPARE(requestsWithAction(desk.backend, "save_barcode"), stored ? 1 : 0);
        if (stored) {
            // The list reloads: its request may still be on its way when the sheet is printed.
            QVERIFY(loaded.count() == 2 || loaded.wait(5000));
            // The last request being a GET shows that the list was fetched after the code had been
            // posted.
            QCOMPARE(desk.backend.requestsTo(kInventory).last().method, QByteArray("GET"));
        }
    }
};

QTEST_MAIN(TestStockStickerReprint)
#include "test_stock_sticker_reprint.moc"
