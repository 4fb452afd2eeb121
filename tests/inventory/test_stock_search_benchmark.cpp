#include "stock_fixture.h"

#include "stock/stock_panel.h"
#include "stock/stock_table_model.h"

#include "full_width_table.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using namespace StockFixture;

namespace
{

constexpr int kBatches = 20000;

QList<QJsonObject> manyBatches()
{
    static const QStringList names { "Paracetamol 650 mg Tablet", "Amoxicillin 500 Capsule", "Cetirizine 10 Tablet",
        "Pantoprazole 40 Tablet", "Azithromycin 250 Tablet", "Metformin 500 SR", "Cough Syrup 100ml",
        "Vitamin D3 60K Capsule" };
    QList<QJsonObject> out;
    out.reserve(kBatches);
    for (int i = 0; i < kBatches; ++i)
        out.append(batch(i + 1, QStringLiteral("%1 %2").arg(names[i % names.size()]).arg(i / names.size()), i * 7 % 900,
            i % 3 == 0 ? 15 : 10,
            { { "batch_number", QStringLiteral("BT%1X").arg(i) },
                { "expiry_date", QStringLiteral("2027-%1-28").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) } }));
    return out;
}

struct Timing {
    double median = 0;
    double worst = 0;
};

Timing summarise(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return { ms.at(ms.size() / 2), ms.last() };
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

/// One keystroke as the clerk makes it, up to the repainted window: the key,
/// then every event it posted (layout, paint) handled; nothing sleeps.
double keystroke(QWidget *target, Qt::Key key)
{
    return elapsedMs([target, key] {
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    });
}

QList<Qt::Key> typing(const QString &word)
{
    QList<Qt::Key> keys;
    for (const QChar c : word)
        keys.append(c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()));
    for (int i = 0; i < word.size(); ++i)
        keys.append(Qt::Key_Backspace);
    return keys;
}

} // namespace

/// Search-as-you-type over 20,000 batches, per keystroke (typing a name,
/// then erasing it), beside floors measured in the same run: the same
/// keystrokes into a bare field of the same window, a repaint of the
/// unchanged table (what showing any result costs), and one pass over the
/// lower-cased name and batch keys (what any search must at least read).
class TestStockSearchBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void searchAsYouType_overTwentyThousandBatches()
    {
        Bench bench;
        bench.backend.on("GET", kInventory, items(manyBatches()));
        auto *panel = new StockPanel(bench.window.get());
        panel->resize(1080, 740);
        panel->show();
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        connect(panel, &StockPanel::loaded, &loop, &QEventLoop::quit);
        connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(60000);
        loop.exec();
        QCOMPARE(panel->model()->loadedCount(), kBatches);
        QCoreApplication::processEvents();

        auto *bare = new QLineEdit(bench.window.get());
        bare->show();
        QWidget *viewport = panel->table()->view()->viewport();

        const QString word = QStringLiteral("paracetamol 65");
        const QList<Qt::Key> keys = typing(word);
        QList<double> search, bareKeys, repaint;
        for (int round = 0; round < 5; ++round) {
            panel->searchField()->setFocus();
            for (const Qt::Key key : keys) {
                search.append(keystroke(panel->searchField(), key));
                repaint.append(elapsedMs([viewport] { viewport->repaint(); }));
            }
            bare->setFocus();
            for (const Qt::Key key : keys)
                bareKeys.append(keystroke(bare, key));
        }
        // The keystrokes searched: all rows are back after erasing, and the
        // whole word keeps the 650 mg batches only.
        QCOMPARE(panel->searchField()->text(), QString());
        QCOMPARE(panel->model()->rowCount(), kBatches);
        QTest::keyClicks(panel->searchField(), word);
        QCOMPARE(panel->model()->rowCount(), kBatches / 8);
        QCOMPARE(panel->table()->visibleRowCount(), kBatches / 8);

        QStringList keysLower;
        for (const QJsonObject &o : manyBatches())
            keysLower << o.value("item_name").toString().toLower() << o.value("batch_number").toString().toLower();
        QList<double> scan;
        int hits = 0;
        for (int round = 0; round < 5; ++round)
            for (int n = 1; n <= word.size(); ++n) {
                const QString q = word.left(n);
                scan.append(elapsedMs([&] {
                    for (const QString &k : std::as_const(keysLower))
                        hits += k.contains(q) ? 1 : 0;
                }));
            }
        QVERIFY(hits > 0);

        const Timing s = summarise(search), b = summarise(bareKeys), r = summarise(repaint), k = summarise(scan);
        qInfo("search-as-you-type, %d batches, %lld keystrokes: median %.2f ms, worst %.2f ms per keystroke", kBatches,
            qlonglong(search.size()), s.median, s.worst);
        qInfo("floor, the same keystroke into a bare field: median %.2f ms, worst %.2f ms", b.median, b.worst);
        qInfo("floor, repaint of the unchanged table: median %.2f ms, worst %.2f ms", r.median, r.worst);
        qInfo("floor, one pass over the 40,000 lower-cased keys: median %.2f ms, worst %.2f ms", k.median, k.worst);
    }
};

QTEST_MAIN(TestStockSearchBenchmark)
#include "test_stock_search_benchmark.moc"
