#include "purchase/medicine_row_editor.h"
#include "purchase/purchase_editor.h"

#include "api_service.h"
#include "app_context.h"
#include "fake_backend.h"
#include "purchase_row.h"
#include "test_platform.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <vector>

namespace
{

constexpr int kKeys = 400;

/// An editor of `rows` filled lines, ready for typing.
void fill(PurchaseEditor &editor, int rows)
{
    for (int i = 1; i < rows; ++i)
        editor.addRow();
    for (int i = 0; i < editor.rowCount(); ++i) {
        PurchaseRow *row = editor.rowAt(i);
        row->setNameText(QStringLiteral("Medicine %1").arg(i + 1));
        row->setBatchText(QStringLiteral("B%1").arg(i));
        row->setPackText(QStringLiteral("10x15"));
        row->setUnitsText(QStringLiteral("15"));
        row->setRateText(QStringLiteral("45.50"));
        row->setMrpText(QStringLiteral("60"));
        row->setQtyText(QStringLiteral("10"));
        row->setGstPercent(12);
    }
}

/// Median microseconds of one keystroke in the rate field of the middle row:
/// the row's amount and lines, the editor's counts and totals.
double perKeystrokeUs(int rows)
{
    PurchaseEditor editor;
    editor.resize(1000, 800);
    editor.show();
    fill(editor, rows);
    QCoreApplication::processEvents();
    auto *rate = editor.rowEditorAt(rows / 2)->findChild<QLineEdit *>(QStringLiteral("rateField"));
    rate->setFocus();
    rate->end(false);
    std::vector<double> samples;
    samples.reserve(kKeys);
    QElapsedTimer t;
    for (int k = 0; k < kKeys; ++k) {
        const bool erase = k % 2;
        t.start();
        QTest::keyClick(rate, erase ? Qt::Key_Backspace : Qt::Key_5);
        samples.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    if (editor.validCount() != rows)
        qFatal("rows went invalid while typing");
    std::nth_element(samples.begin(), samples.begin() + kKeys / 2, samples.end());
    return samples[kKeys / 2];
}

} // namespace

/// Recalculation per keystroke with 100 rows, beside the same keystroke in a
/// one-row bill measured in the same run (the floor). A benchmark to watch,
/// not a pass/fail timing.
class BenchPurchaseEditor : public QObject
{
    Q_OBJECT

private slots:
    void recalcPerKeystroke_hundredRowsBesideOne()
    {
        TestEnvironment env;
        FakeBackend backend;
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        backend.on("POST", QStringLiteral("/distributors.php"),
            FakeBackend::Reply::json(QByteArray(R"({"success":true,"distributors":[]})")));
        AppContext context;
        AppContext::setInstance(&context);
        const double floor = perKeystrokeUs(1);
        const double hundred = perKeystrokeUs(100);
        qInfo("purchase editor, one keystroke: %.1f us with 100 rows, floor %.1f us with 1 row (x%.2f)", hundred, floor,
            hundred / floor);
        QVERIFY(hundred > 0 && floor > 0);
        AppContext::setInstance(nullptr);
    }
};

QTEST_MAIN(BenchPurchaseEditor)
#include "test_purchase_editor_bench.moc"
