/*
 * Builds an editor with 100 stock-filled rows on a fake backend and measures replacing the
 * quantity in the row at index 50. The backend address and the application context are set before
 * the editor exists, and the inner block destroys the editor before the context is unset.
 * Afterwards it checks that the rows still count as valid and the total is still shown.
 */
#include "counter/sale_editor.h"
#include "counter/sale_row_editor.h"

#include "api_service.h"
#include "app_context.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

/// How long one keystroke in a quantity field takes with 100 filled rows:
/// the row's own amount, the totals, the heading and the footer. A
/// benchmark to watch, not a pass/fail timing.
class BenchSaleEditor : public QObject
{
    Q_OBJECT

private slots:
    void recalcPerKeystroke_hundredRows()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", QStringLiteral("/sales.php"), FakeBackend::Reply::json(QByteArray(R"({"success":true})")));
        AppContext context;
        AppContext::setInstance(&context);
        {
            SaleEditor editor;
            editor.show();
            // Adds 99 rows to the one a new editor starts with, giving the 100 checked at the end.
            for (int i = 1; i < 100; ++i)
                editor.addRow();
            for (int i = 0; i < editor.rowCount(); ++i) {
                auto *row = const_cast<SaleRow *>(&editor.rowAt(i));
                row->fillFromStock(QJsonDocument::fromJson(QStringLiteral(
                    R"({"stock_id":%1,"item_name":"Med","units_per_pack":10,"sales_price":35.5,"current_quantity":500,"gst_percent":12})")
                                                                .arg(i + 1).toUtf8()).object());
                // The row was filled directly, behind its widget's back, so the widget has to be
                // refreshed.
                editor.rowEditorAt(i)->refresh();
            }
            auto *qty = editor.rowEditorAt(50)->findChild<QLineEdit *>(QStringLiteral("qtyField"));
            // Alternates the keys 3, 2, 3 and so on, so each round really changes the quantity.
            int n = 0;
            QBENCHMARK {
                qty->selectAll();
                QTest::keyClick(qty, n++ % 2 ? Qt::Key_2 : Qt::Key_3);
            }
            QCOMPARE(editor.validCount(), 100);
            QVERIFY(editor.findChild<QLabel *>(QStringLiteral("totalLabel"))->text().startsWith(QStringLiteral("Total ₹")));
        }
        AppContext::setInstance(nullptr);
    }
};

QTEST_MAIN(BenchSaleEditor)
#include "test_sale_editor_bench.moc"
