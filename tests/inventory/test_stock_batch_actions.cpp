/*
 * Exercises the dialogs that work on stock batches: merge, MRP revision, adjustment, count and the
 * expiry dashboard. A dialog test sets the fake backend's answers first, calls a show function
 * that returns a Future at once, picks up the open dialog, then searches and ticks rows by
 * keyboard. It checks the exact request bodies, the toasts, the rows shown and, where the dialog
 * finishes, the Future's value. Price parsing and the expiry window are also tested directly,
 * without a dialog. The bench holds the backend, the parent window and the fixed clock, and is
 * built anew for each run.
 */
#include "full_width_table.h"
#include "full_width_table_delegate.h"
#include "stock_fixture.h"

#include "stock/expiry_dashboard_dialog.h"
#include "stock/expiry_rules.h"
#include "stock/expiry_table_model.h"
#include "stock/rate_revision_dialog.h"
#include "stock/stock_adjust_dialog.h"
#include "stock/stock_count_dialog.h"
#include "stock/stock_merge_dialog.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace StockFixture;

class TestStockBatchActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<Bench> bench;

    // Polls until a dialog of type D is open and exposed, and ends the whole test program if none
    // comes. Callers therefore use the result without a null check.
    template <typename D> D *shown()
    {
        D *d = nullptr;
        if (!QTest::qWaitFor([&d] { return (d = openTop<D>()) != nullptr; }, TestWait::acrossProcessMs)
            || !QTest::qWaitForWindowExposed(d))
            qFatal("dialog not shown");
        return d;
    }

    static void search(QDialog *d, const QString &text)
    {
        auto *field = child<QLineEdit>(d, "searchField");
        field->setFocus();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Sets the backend's answer before the search goes, then waits until the table is visible with
    // as many rows as were found. Only the number of rows is compared, so a table that already
    // shows that many can end the wait early.
    QTableWidget *mergeSearch(StockMergeDialog *d, const QList<QJsonObject> &found)
    {
        bench->backend.on("GET", kInventory, items(found));
        search(d, QStringLiteral("para"));
        auto *list = child<QTableWidget>(d, "mergeList");
        if (!QTest::qWaitFor(
                [&] { return list->rowCount() == found.size() && list->isVisible(); }, TestWait::acrossProcessMs))
            qFatal("no merge results");
        return list;
    }

    /// Space ticks the current row, K stars it.
    static void key(QTableWidget *list, int row, Qt::Key k)
    {
        list->setFocus();
        list->setCurrentCell(row, 0);
        QTest::keyClick(list, k);
    }

private slots:
    void init() { bench = std::make_unique<Bench>(); }
    void cleanup() { bench.reset(); }

    // ---- merge

    void merge_keepsTheStarredBatch_andMergesInTickOrder()
    {
        bench->backend.on("POST", kActions, ok(R"({"success":true,"merged_qty":35})"));
        Future<bool> result = showStockMergeDialog(bench->window.get());
        auto *d = shown<StockMergeDialog>();
        // The second name differs in case and has a trailing space, yet all three count as one
        // medicine.
        QTableWidget *list = mergeSearch(
            d, { batch(1, "Paracetamol 500", 10), batch(2, "paracetamol 500 ", 15), batch(3, "Paracetamol 500", 20) });
        QCOMPARE(list->item(0, 0)->text(),
            QStringLiteral("Paracetamol 500\nB:B1 • Qty 10 (1 strips) tabs • Exp 2028-06-30"));
        auto *merge = child<QPushButton>(d, "mergeButton");
        // Row 2 is ticked first, so its batch, id 3, becomes the kept one; ticking row 0
        // afterwards does not change that.
        key(list, 2, Qt::Key_Space);
        key(list, 0, Qt::Key_Space);
        QCOMPARE(d->keptId(), std::optional<int>(3));
        QVERIFY(merge->isEnabled());
        key(list, 2, Qt::Key_Space); // unticking the kept batch keeps none
        QCOMPARE(d->keptId(), std::nullopt);
        QVERIFY(!merge->isEnabled());
        // Batch 1 is still ticked from before. K on row 1 adds id 2 and keeps it, and Space on row
        // 2 adds id 3, which gives the tick order 1, 2, 3.
        key(list, 1, Qt::Key_K); // the star ticks and keeps
        key(list, 2, Qt::Key_Space);
        QCOMPARE(d->ticked(), (QList<int> { 1, 2, 3 }));
        QCOMPARE(d->keptId(), std::optional<int>(2));
        QTest::mouseClick(merge, Qt::LeftButton);
        QTRY_VERIFY(result.isFinished());
        QVERIFY(result.value());
        // The kept batch 2 is left out of merge_stock_ids, and the others follow in tick order.
        QCOMPARE(bench->backend.requestsTo(kActions).first().body,
            QByteArray(R"({"action":"merge_batches","keep_stock_id":2,"merge_stock_ids":[1,3]})"));
        // The 35 is the merged_qty of the answer; the three rows add up to 10 + 15 + 20 = 45, so
        // the dialog does not work the figure out itself.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Merged — 35 unit(s) combined")));
    }

    void merge_refusals_data()
    {
        QTest::addColumn<QList<QJsonObject>>("found");
        QTest::addColumn<QString>("error");
        // Near matches are not enough: 500mg and 500 are different names. Two batches without a
        // name are refused as well, since nothing shows that they are the same medicine.
        QTest::newRow("different medicines") << QList<QJsonObject> { batch(1, "Paracetamol 500mg", 10),
            batch(2, "Paracetamol 500", 10) } << "Only batches of the same medicine can merge";
        QTest::newRow("a kept batch without a name") << QList<QJsonObject> { batch(1, "", 10), batch(2, "", 10) }
                                                     << "Only batches of the same medicine can merge";
        // The names differ only in case and pass, so the strip sizes decide: 15 for the kept
        // batch, named first, and 10 for the other.
        QTest::newRow("different tabs per strip")
            << QList<QJsonObject> { batch(1, "Dolo 650", 30, 15), batch(2, "dolo 650", 20, 10) }
            << "Batches with different tabs per strip cannot merge (15 and 10 per strip)";
    }
    void merge_refusals()
    {
        QFETCH(QList<QJsonObject>, found);
        QFETCH(QString, error);
        Future<bool> result = showStockMergeDialog(bench->window.get());
        auto *d = shown<StockMergeDialog>();
        QTableWidget *list = mergeSearch(d, found);
        key(list, 0, Qt::Key_Space);
        key(list, 1, Qt::Key_Space);
        QTest::mouseClick(child<QPushButton>(d, "mergeButton"), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(error));
        // The check runs before any request is sent, and the ticks stay so that the choice can be
        // corrected.
        QVERIFY(bench->backend.requestsTo(kActions).isEmpty());
        QCOMPARE(d->ticked(), (QList<int> { 1, 2 }));
    }

    void merge_aNewSearchClearsTicksAndKeep_andOneLetterSendsNothing()
    {
        Future<bool> result = showStockMergeDialog(bench->window.get());
        auto *d = shown<StockMergeDialog>();
        QTableWidget *list = mergeSearch(d, { batch(1, "Para", 10), batch(2, "Para", 10) });
        key(list, 0, Qt::Key_Space);
        QCOMPARE(d->keptId(), std::optional<int>(1));
        mergeSearch(d, { batch(1, "Para", 10), batch(2, "Para", 10) });
        // Both searches give two rows, so the wait in mergeSearch() can end on the old ones; the
        // ticks are therefore polled.
        QTRY_VERIFY(d->ticked().isEmpty());
        QCOMPARE(d->keptId(), std::nullopt);
        const auto before = calls(bench->backend, kInventory, "stock_list").size();
        // Trimmed, this is a single letter, too short to search. The old results are hidden, and
        // after a short wait the request count must not have grown.
        search(d, QStringLiteral("  p  "));
        QVERIFY(!list->isVisible());
        QTest::qWait(50);
        QCOMPARE(calls(bench->backend, kInventory, "stock_list").size(), before);
    }

    // ---- MRP revision

    void newMrp_parse_data()
    {
        QTest::addColumn<QString>("text");
        // A value of -1 stands for no usable price, so zero remains a valid one. The comma is
        // refused rather than read as 1250 or cut to 12.
        QTest::addColumn<double>("value");
        QTest::newRow("decimal point") << " 12.50 " << 12.5;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("decimal comma") << "12,50" << -1.0;
        QTest::newRow("negative") << "-3" << -1.0;
        QTest::newRow("letters") << "abc" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
    }
    void newMrp_parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(parseNewMrp(text), value);
    }

    void mrpRevision_refusesADecimalComma_thenAppliesToTheTickedBatches()
    {
        bench->backend.on(
            "GET", kInventory, items({ batch(1, "Dolo", 10), batch(2, "Crocin", 10), batch(3, "Azee", 5) }));
        bench->backend.on("POST", kActions, ok(R"({"success":true,"updated":2})"));
        Future<bool> result = showRateRevisionDialog(bench->window.get());
        auto *d = shown<RateRevisionDialog>();
        search(d, QStringLiteral("mix"));
        auto *list = child<QListWidget>(d, "mrpList");
        QTRY_COMPARE(list->count(), 3);
        auto *apply = child<QPushButton>(d, "applyButton");
        QVERIFY(!apply->isEnabled());
        // Ticked from the bottom up, so that the order of ticking, ids 3 and 1, can be told from
        // the order of the rows.
        for (int row : { 2, 0 }) {
            list->setCurrentRow(row);
            QTest::keyClick(list, Qt::Key_Space);
        }
        QCOMPARE(d->ticked(), (QList<int> { 3, 1 }));
        auto *mrp = child<QLineEdit>(d, "newMrpField");
        QTest::keyClicks(mrp, QStringLiteral("12,50"));
        // Return in the field applies the price without the button. 12,50 parses to -1, so a toast
        // asks for the price and no request goes.
        QTest::keyClick(mrp, Qt::Key_Return);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Enter new MRP")));
        QVERIFY(bench->backend.requestsTo(kActions).isEmpty());
        mrp->setText(QStringLiteral("12.50"));
        QTest::keyClick(mrp, Qt::Key_Return);
        QTRY_VERIFY(result.isFinished());
        // The body keeps the tick order and sends the price as a number, 12.50 becoming 12.5.
        QCOMPARE(bench->backend.requestsTo(kActions).first().body,
            QByteArray(R"({"action":"update_price","stock_ids":[3,1],"mrp":12.5})"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("MRP updated on 2 row(s)")));
    }

    // ---- overtaken searches, in every dialog that searches

    void aSearchOvertakenByANewerOne_isDropped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("list");
        QTest::newRow("adjustment") << 0 << "adjustResults";
        QTest::newRow("count") << 1 << "countTable";
        QTest::newRow("merge") << 2 << "mergeList";
        QTest::newRow("MRP revision") << 3 << "mrpList";
    }
    void aSearchOvertakenByANewerOne_isDropped()
    {
        QFETCH(int, kind);
        QFETCH(QString, list);
        // Answers are handed out in order of arrival: the first search gets three Old rows after
        // 500 ms, the second one Fresh row at once.
        bench->backend.queue(
            "GET", kInventory, items({ batch(1, "Old", 1), batch(2, "Old", 2), batch(3, "Old", 3) }, 500));
        bench->backend.queue("GET", kInventory, items({ batch(9, "Fresh", 9) }));
        QWidget *parent = bench->window.get();
        const Future<bool> result = kind == 0 ? showStockAdjustDialog(parent)
            : kind == 1                       ? showStockCountDialog(parent)
            : kind == 2                       ? showStockMergeDialog(parent)
                                              : showRateRevisionDialog(parent);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = openTop<QDialog>()) != nullptr);
        search(d, QStringLiteral("old"));
        // The first search has to reach the backend before the second starts; otherwise the two
        // queued answers could change places.
        QVERIFY(bench->backend.waitForRequestsTo(kInventory, int(bench->backend.requestsTo(kInventory).size()) + 1));
        search(d, QStringLiteral("fresh"));
        auto *view = child<QAbstractItemView>(d, list.toUtf8().constData());
        QTRY_COMPARE(view->model()->rowCount(), 1);
        QTest::qWait(800); // the overtaken answer arrives meanwhile
        QCOMPARE(view->model()->rowCount(), 1);
        QVERIFY(view->model()->index(0, 0).data().toString().startsWith(QLatin1String("Fresh")));
        d->reject();
    }

    // ---- expiry dashboard

    void expiryWindow_keepsItsOwnCutOff_data()
    {
        // Thirty days from 16/12/2026 10:00 end at 15/01/2027 10:00. A date without a time counts
        // as midnight and is in, 10:00:00 is just in, and 10:00:01 is out.
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("expiries");
        QTest::addColumn<QStringList>("kept");
        // The clock stands at 16/12/2026 10:00.
        QTest::newRow("30 days: day 30 at midnight in, day 31 out")
            << 30 << QStringList { "2027-01-16", "2027-01-15", "2027-01-15 10:00:01", "2027-01-15 10:00:00" }
            << QStringList { "2027-01-15", "2027-01-15 10:00:00" };
        // There is no lower limit: expired batches stay, and sorting by expiry puts them first.
        QTest::newRow("expired stays, soonest first") << 90 << QStringList { "2027-02-01", "2026-11-10", "2026-12-15" }
                                                      << QStringList { "2026-11-10", "2026-12-15", "2027-02-01" };
        // Text that is not a date is dropped rather than treated as expired; 20270101 is read as a
        // date and keeps its original text.
        QTest::newRow("unreadable never listed; eight digits are")
            << 90 << QStringList { "", "null", "soon", "20270101" } << QStringList { "20270101" };
    }
    void expiryWindow_keepsItsOwnCutOff()
    {
        QFETCH(int, days);
        QFETCH(QStringList, expiries);
        QFETCH(QStringList, kept);
        QList<StockBatch> batches;
        for (int i = 0; i < expiries.size(); ++i)
            batches.append(StockBatch(batch(i + 1, "X", 10, 10, { { "expiry_date", expiries[i] } })));
        QStringList out;
        for (const StockBatch &b : ExpiryRules::withinWindow(batches, bench->env.clock.current, days))
            out << b.expiryText();
        QCOMPARE(out, kept);
    }

    void expiryDashboard_opensAt90Days_expiredFirstInRed()
    {
        // The last batch expires after the 90-day limit of 16/03/2027, and the answer holds it all
        // the same, so the dialog has to filter the rows itself.
        bench->backend.on("GET", kInventory,
            items({ batch(1, "Later", 40, 10, { { "expiry_date", "2027-02-20" }, { "purchase_rate", 30 } }),
                batch(2, "Gone", 25, 10, { { "expiry_date", "2026-11-16" }, { "purchase_rate", 0 } }),
                batch(3, "Today", 7, 1, { { "expiry_date", "2026-12-16" } }),
                batch(4, "Too far", 5, 1, { { "expiry_date", "2027-06-01" } }) }));
        Future<bool> result = showExpiryDashboardDialog(bench->window.get());
        auto *d = shown<ExpiryDashboardDialog>();
        QTRY_VERIFY(!d->isLoading());
        const auto loads = calls(bench->backend, kInventory, "stock_list");
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads.first().rawQuery, QByteArray("action=stock_list&filter=expiring&within_days=90"));
        QVERIFY(child<QPushButton>(d, "window90")->isChecked());
        ExpiryTableModel *m = d->model();
        // Checks the model against Qt's rules for item models for as long as the tester lives,
        // here until the test ends.
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m->rowCount(), 3);
        QStringList first;
        for (int c = 0; c < ExpiryTableModel::actions; ++c)
            first << m->index(0, c).data().toString();
        // From 16/11 to 16/12 are 30 days, hence -30. The purchase rate is 0, so the value uses
        // the price of 45.50: 25 tablets at 10 per strip are 2.5 strips, and 2.5 x 45.50 = 113.75.
        QCOMPARE(first, (QStringList { "Gone", "B2", "16/11/2026", "-30", "25", "₹45.50", "₹113.75" }));
        const QColor red(0xEF, 0x44, 0x44);
        QCOMPARE(m->index(0, ExpiryTableModel::daysLeft).data(Qt::ForegroundRole).value<QColor>(), red);
        QVERIFY(m->index(0, ExpiryTableModel::medicine).data(Qt::BackgroundRole).isValid());
        // Expiring today: 0 days, red, but no red row.
        QCOMPARE(m->index(1, ExpiryTableModel::daysLeft).data().toString(), QStringLiteral("0"));
        QCOMPARE(m->index(1, ExpiryTableModel::daysLeft).data(Qt::ForegroundRole).value<QColor>(), red);
        QVERIFY(!m->index(1, ExpiryTableModel::medicine).data(Qt::BackgroundRole).isValid());
        // This batch expires on 20/02/2027, 66 days ahead, so it keeps the plain text colour.
        QCOMPARE(
            m->index(2, ExpiryTableModel::daysLeft).data(Qt::ForegroundRole).value<QColor>(), QColor(0x1F, 0x29, 0x37));
        QCOMPARE(child<QLabel>(d, "cardBatches")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLabel>(d, "cardTotalQty")->text(), QStringLiteral("72"));
        // 2.5 strips at the MRP (no rate) 113.75, 7 bottles at 30, 4 strips at 30: 443.75.
        QCOMPARE(child<QLabel>(d, "cardValueAtRisk")->text(), QStringLiteral("₹443.75"));
    }

    void expiryDashboard_everyFigureReadsWholeAtTheDefaultSize()
    {
        // Wide values press on the figure columns: a long batch number, a five-digit price and a
        // quantity of 125000.
        bench->backend.on("GET", kInventory,
            items({ batch(1, "Amoxycillin + Potassium Clavulanate 625 mg", 40, 10,
                        { { "expiry_date", "2026-10-31" }, { "batch_number", "AMX2026103-LONGLOT" },
                            { "sales_price", 12345.5 } }),
                batch(2, "Dolo 650", 125000, 10, { { "expiry_date", "2027-02-28" }, { "batch_number", "DOBS3421" } }),
                batch(3, "Crocin", 7, 1, { { "expiry_date", "2026-12-31" } }) }));
        showExpiryDashboardDialog(bench->window.get());
        auto *d = shown<ExpiryDashboardDialog>();
        QTRY_VERIFY(!d->isLoading());
        auto *table = child<FullWidthTable>(d, "expiryTable");
        QTRY_VERIFY(table->isVisible());
        QCoreApplication::processEvents();
        QTableView *view = table->view();
        const QAbstractItemModel *m = view->model();
        QCOMPARE(m->rowCount(), 3);
        for (int r = 0; r < m->rowCount(); ++r) {
            for (int c = 0; c < ExpiryTableModel::actions; ++c) {
                const QModelIndex index = m->index(r, c);
                const QVariant font = index.data(Qt::FontRole);
                // Measured in the cell's own font where the model gives one, since bold text, for
                // example, needs more room than the view's font suggests.
                const QFontMetrics fm(font.isValid() ? font.value<QFont>() : view->font());
                const QString text = index.data().toString();
                // What the cell paints: its text elided to the column less both paddings.
                const int room = view->columnWidth(c) - 2 * FullWidthTableDelegate::cellPadding;
                // A long name may give way, its whole text in the tooltip; no figure does.
                if (c == ExpiryTableModel::medicine) {
                    QCOMPARE(index.data(Qt::ToolTipRole).toString(), text);
                    QVERIFY(fm.elidedText(text, Qt::ElideRight, room).startsWith(text.left(4)));
                    continue;
                }
                // Eliding returns the text unchanged only if it fits, so equality means the figure
                // is shown whole.
                QCOMPARE(fm.elidedText(text, Qt::ElideRight, room), text);
            }
        }
        // Every column, the actions included, without a sideways scroll.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    void expiryDashboard_windowChips_reloadAndDropOvertakenAnswers()
    {
        // Three answers in request order: one row for the opening load, two slow rows for 180
        // days, none for 30 days.
        bench->backend.queue("GET", kInventory, items({ batch(1, "A", 1, 1, { { "expiry_date", "2027-01-01" } }) }));
        bench->backend.queue("GET", kInventory,
            items({ batch(2, "Slow", 1, 1, { { "expiry_date", "2027-01-01" } }),
                      batch(3, "Slow", 1, 1, { { "expiry_date", "2027-01-02" } }) },
                500));
        bench->backend.queue("GET", kInventory, items({}));
        Future<bool> result = showExpiryDashboardDialog(bench->window.get());
        auto *d = shown<ExpiryDashboardDialog>();
        QTRY_COMPARE(d->model()->rowCount(), 1);
        // There is no wait between the clicks, so the 180-day answer is still on its way when the
        // 30-day request goes.
        QTest::mouseClick(child<QPushButton>(d, "window180"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "window30"), Qt::LeftButton);
        QVERIFY(child<QPushButton>(d, "window30")->isChecked());
        QTRY_VERIFY(!d->isLoading());
        QTest::qWait(800);
        QCOMPARE(d->model()->rowCount(), 0);
        QVERIFY(child<QLabel>(d, "expiryEmpty")->isVisible());
        const auto loads = calls(bench->backend, kInventory, "stock_list");
        QCOMPARE(loads.size(), 3);
        QCOMPARE(loads.at(1).query("within_days"), QStringLiteral("180"));
        QCOMPARE(loads.at(2).query("within_days"), QStringLiteral("30"));
        d->reject();
        QTRY_VERIFY(result.isFinished());
        // Closing the dashboard without a change finishes the future with false.
        QCOMPARE(result.value(), false);
    }
};

QTEST_MAIN(TestStockBatchActions)
#include "test_stock_batch_actions.moc"
