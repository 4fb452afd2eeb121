/*
 * Drives a SaleHistoryPanel through its real controls against a fake backend and checks both the
 * exact request bodies it sends and what it then shows. A load of the first page asks for the list
 * and, once that has answered, for the totals; further pages ask for the list only. Most tests set
 * a standing reply, open the panel, queue one-off replies for the next requests and then act on a
 * control. Queued replies are used up in order before the standing one, so a test has to know
 * which request comes next. Request counts are checked again after a pause to catch a reload that
 * should not happen.
 */
#include "sale_history_fixture.h"

#include "app_theme.h"
#include "calendar_clicks.h"
#include "date_pick_dialog.h"
#include "history/sale_history_delegate.h"
#include "history/sale_history_summary_bar.h"

#include "material_icons.h"
#include "month_calendar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace HistoryTest;

class TestSaleHistoryPanel : public QObject
{
    Q_OBJECT

private:
    // A failed check in here leaves only this helper. The calling test runs on and fails later, at
    // its request counts or bodies.
    static void pickDate(SaleHistoryPanel &panel, const char *button, const QDate &date)
    {
        QTest::mouseClick(child<QPushButton>(&panel, button), Qt::LeftButton);
        auto *picker = waitForDialog<DatePickDialog>();
        QVERIFY(picker);
        CalendarClicks::clickDay(picker->calendar(), date);
    }

    static void settle(SaleHistoryPanel &panel)
    {
        // Gives the event loop a moment to start the load. Without it a load that has not begun
        // yet would look like one that has finished.
        QTest::qWait(10);
        QTRY_VERIFY(!panel.isLoading());
    }

    // Chooses by the item's data, not its visible text. A value the combo does not offer gives
    // index -1 and fails with that value in the message, instead of silently clearing the
    // selection.
    static void selectData(SaleHistoryPanel &panel, const char *combo, const QString &value)
    {
        auto *c = child<QComboBox>(&panel, combo);
        const int index = c->findData(value);
        QVERIFY2(index >= 0, qPrintable(value));
        c->setCurrentIndex(index);
    }

    /// Waits for the list request number `n` and returns its body.
    static QByteArray nthList(Session &s, int n)
    {
        // `n` counts from 1, so request 3 is at index 2. On a timeout the placeholder text is
        // returned, which makes the caller's comparison fail and shows which request was missing.
        if (!QTest::qWaitFor([&] { return s.count(QStringLiteral("list")) >= n; }, TestWait::acrossProcessMs))
            return QByteArray("<no list request ") + QByteArray::number(n) + '>';
        return s.bodies(QStringLiteral("list")).at(n - 1);
    }

private slots:
    void firstLoad_sendsListSummaryAndCustomers_andShowsThePage()
    {
        Session s;
        // One standing reply answers all three actions, so the same body carries the bills, the
        // totals and the customers.
        s.backend.on("POST", "/sales.php",
            Reply::json(answer({ bill(1, "INV-1", 1499.5, "completed", 300.25, "upi"),
                                   bill(2, "INV-2", 80, "cancelled", 80), bill(3, "INV-3", 12345.4) },
                { "ravi" }, QJsonArray { QJsonObject { { "name", "Asha" }, { "phone", "98" } } })));
        auto panel = s.openPanel();

        QCOMPARE(s.bodies("list"), QList<QByteArray> { R"({"action":"list","limit":50,"offset":0})" });
        QCOMPARE(s.bodies("summary"), QList<QByteArray> { R"({"action":"summary"})" });
        QCOMPARE(s.bodies("customers"), QList<QByteArray> { R"({"action":"customers","limit":100})" });
        // The summary is asked for only after the list answered.
        const auto all = s.backend.requestsTo("/sales.php");
        // Positions in the order of arrival. The start value -1 lets the check below tell a
        // request that never came from one that came first.
        int listAt = -1, summaryAt = -1;
        for (int i = 0; i < all.size(); ++i) {
            const QString action = all.at(i).json().value("action").toString();
            if (action == "list")
                listAt = i;
            if (action == "summary")
                summaryAt = i;
        }
        QVERIFY(listAt >= 0 && summaryAt > listAt);

        QCOMPARE(child<QLabel>(panel.get(), "historyTitle")->text(), QStringLiteral("Sales History (3)"));
        QCOMPARE(child<QStackedWidget>(panel.get(), "historyBody")->currentWidget()->findChild<SaleHistoryTable *>(),
            panel->table());
        const SaleHistoryModel &m = panel->model();
        QCOMPARE(m.rowCount(), 3);
        // Amounts are shown in whole rupees: 1499.5 becomes ₹1,500, the due 300.25 becomes ₹300
        // and 12345.4 becomes ₹12,345.
        QCOMPARE(m.index(0, SaleHistoryModel::TotalColumn).data().toString(), QStringLiteral("₹1,500"));
        QCOMPARE(m.index(0, SaleHistoryModel::DueColumn).data().toString(), QStringLiteral("₹300"));
        // The cancelled bill still carries a due of 80 in the answer, but the table shows a dash
        // for it.
        QCOMPARE(m.index(1, SaleHistoryModel::DueColumn).data().toString(), QStringLiteral("-"));
        QCOMPARE(m.index(2, SaleHistoryModel::TotalColumn).data().toString(), QStringLiteral("₹12,345"));
        // Three bills are fewer than the page size of 50, so there is no further page to offer.
        QVERIFY(!child<QPushButton>(panel.get(), "loadMoreButton")->isVisible());

        auto *bar = child<SaleHistorySummaryBar>(panel.get(), "summaryBar");
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->figure("Bills"), QStringLiteral("3"));
        // The bar shows the backend's totals and does not add up the page: the three bills alone
        // would come to 13,924.9.
        QCOMPARE(bar->figure("Revenue"), QStringLiteral("₹1,235"));
        QCOMPARE(bar->figure("Due"), QStringLiteral("₹35"));
        QCOMPARE(bar->figure("Cancelled"), QStringLiteral("1"));
        QCOMPARE(bar->figure("Items"), QStringLiteral("9"));
        QCOMPARE(bar->chipTexts(), (QStringList { "Cash • 2 • ₹1,000", "UPI • 1 • ₹235" }));
        // Revenue carries the rupee sign, drawn from the icon font.
        QVERIFY(MaterialIcons::hasGlyph(MaterialIcons::Glyph::currencyRupee));
        QCOMPARE(child<QLabel>(bar, "summaryIconRevenue")->pixmap().toImage(),
            MaterialIcons::pixmap(MaterialIcons::Glyph::currencyRupee, QColor(0x0F, 0x9D, 0x7A), 20).toImage());

        auto *counter = child<QComboBox>(panel.get(), "counterFilter");
        // The entry for all counters plus "ravi".
        QCOMPARE(counter->count(), 2);
        QCOMPARE(counter->itemText(1), QStringLiteral("ravi"));
        auto *customer = child<QComboBox>(panel.get(), "customerFilter");
        QCOMPARE(customer->itemText(0), QStringLiteral("All customers"));
        QCOMPARE(customer->itemText(1), QStringLiteral("Asha"));
        QVERIFY(!child<QPushButton>(panel.get(), "clearFiltersButton")->isVisible());
    }

    void filterChange_sendsExactBodies_data()
    {
        QTest::addColumn<QString>("change");
        // Each fragment ends in a comma so that it can be placed straight before "limit" in the
        // list body. An amount typed as 150 is expected as 150.0.
        QTest::addColumn<QByteArray>("filterKeys");

        QTest::newRow("status cancelled") << "status" << QByteArray(R"("status":"cancelled",)");
        QTest::newRow("payment upi") << "payment" << QByteArray(R"("payment_method":"upi",)");
        QTest::newRow("due only") << "due" << QByteArray(R"("due_only":true,)");
        QTest::newRow("search on enter, trimmed") << "search" << QByteArray(R"("search":"INV-7",)");
        QTest::newRow("customer") << "customer" << QByteArray(R"("customer":"Asha",)");
        QTest::newRow("counter") << "counter" << QByteArray(R"("sold_by":"ravi",)");
        QTest::newRow("from date") << "from" << QByteArray(R"("date_from":"2026-12-01",)");
        QTest::newRow("to date") << "to" << QByteArray(R"("date_to":"2026-12-10",)");
        // Fixes the order of the keys in the body, which differs from the order in which the test
        // sets the filters.
        QTest::newRow("everything, in key order")
            << "all"
            << QByteArray(R"("date_from":"2026-12-01","date_to":"2026-12-10","search":"INV-7","payment_method":"upi",)"
                          R"("status":"cancelled","customer":"Asha","sold_by":"ravi","min_total":150.0,)"
                          R"("max_total":999.5,"due_only":true,)");
    }

    void filterChange_sendsExactBodies()
    {
        QFETCH(QString, change);
        QFETCH(QByteArray, filterKeys);
        Session s;
        s.backend.on("POST", "/sales.php",
            Reply::json(answer(bills(3), { "ravi", "meena" }, QJsonArray { QJsonObject { { "name", "Asha" } } })));
        auto panel = s.openPanel();
        const bool all = change == "all";

        if (all) {
            // Typed first, so that the selections below carry them along.
            QTest::keyClicks(child<QLineEdit>(panel.get(), "minAmountField"), "150");
            QTest::keyClicks(child<QLineEdit>(panel.get(), "maxAmountField"), "999.5");
            QTest::keyClicks(child<QLineEdit>(panel.get(), "searchField"), "  INV-7 ");
        }
        // Each step settles before the next, so the answers come back in the order asked.
        if (all || change == "from") {
            pickDate(*panel, "fromDateButton", QDate(2026, 12, 1));
            settle(*panel);
        }
        if (all || change == "to") {
            pickDate(*panel, "toDateButton", QDate(2026, 12, 10));
            settle(*panel);
        }
        if (change == "search") {
            QTest::keyClicks(child<QLineEdit>(panel.get(), "searchField"), "  INV-7 ");
            QTest::keyClick(child<QLineEdit>(panel.get(), "searchField"), Qt::Key_Return);
        }
        // Only the "all" row runs through all four; any other row matches one entry at most. The
        // order here decides only which load comes first, as the body keeps its own key order.
        const QList<std::pair<QString, std::pair<const char *, QString>>> selections {
            { "payment", { "paymentFilter", "upi" } },
            { "status", { "statusFilter", "cancelled" } },
            { "customer", { "customerFilter", "Asha" } },
            { "counter", { "counterFilter", "ravi" } },
        };
        for (const auto &[name, target] : selections) {
            if (all || change == name) {
                selectData(*panel, target.first, target.second);
                settle(*panel);
            }
        }
        if (all || change == "due")
            QTest::mouseClick(child<QPushButton>(panel.get(), "dueOnlyChip"), Qt::LeftButton);

        // The first load counts as one. With everything set, two dates, four selections and the
        // due chip add seven more, giving 8; a single change gives 1 + 1 = 2.
        const int expectedLists = all ? 8 : 2;
        QTRY_COMPARE(s.count("list"), expectedLists);
        QTRY_VERIFY(!panel->isLoading());
        QCOMPARE(s.bodies("list").last(), R"({"action":"list",)" + filterKeys + R"("limit":50,"offset":0})");
        // Each list load is followed by one request for totals, so both counts must agree.
        QTRY_COMPARE(s.count("summary"), expectedLists);
        QByteArray summaryKeys = filterKeys;
        // In the summary body nothing follows the filters, so the trailing comma has to go. The
        // keys are otherwise the same as in the list body.
        summaryKeys.chop(1);
        QCOMPARE(s.bodies("summary").last(), R"({"action":"summary",)" + summaryKeys + "}");
        QVERIFY(child<QPushButton>(panel.get(), "clearFiltersButton")->isVisible());

        // Clear resets every control and loads the unfiltered first page once.
        QTest::mouseClick(child<QPushButton>(panel.get(), "clearFiltersButton"), Qt::LeftButton);
        // Resetting many controls at once must end in one load, not one for each control that
        // changed.
        QTRY_COMPARE(s.count("list"), expectedLists + 1);
        QCOMPARE(s.bodies("list").last(), QByteArray(R"({"action":"list","limit":50,"offset":0})"));
        QTRY_VERIFY(!panel->isLoading());
        QVERIFY(!child<QPushButton>(panel.get(), "clearFiltersButton")->isVisible());
        QCOMPARE(child<QPushButton>(panel.get(), "fromDateButton")->text(), QStringLiteral("From"));
        // Emptying the amount fields could start their delayed reload. Waiting past the delay
        // shows that none follows.
        QTest::qWait(SaleHistoryPanel::kAmountDelayMs + 100);
        QCOMPARE(s.count("list"), expectedLists + 1);
    }

    void datePick_labelsTheButton_andClearDatesReloads()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        auto *clearDates = child<QToolButton>(panel.get(), "clearDatesButton");
        // With no date chosen there is nothing to clear, so the button stays hidden until a pick.
        QVERIFY(!clearDates->isVisible());

        pickDate(*panel, "toDateButton", QDate(2026, 3, 5));
        QTRY_COMPARE(s.count("list"), 2);
        // The button shows month and day without the year, so 5 March 2026 reads "03-05".
        QCOMPARE(child<QPushButton>(panel.get(), "toDateButton")->text(), QStringLiteral("03-05"));
        QVERIFY(clearDates->isVisible());

        // The picker runs from 1 January 2023 to today and offers no later day.
        QTest::mouseClick(child<QPushButton>(panel.get(), "fromDateButton"), Qt::LeftButton);
        auto *picker = waitForDialog<DatePickDialog>();
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("Select date"));
        QCOMPARE(picker->calendar()->first(), QDate(2023, 1, 1));
        // The day is written out, so this holds only while the panel takes 16 December 2026 as
        // today.
        QCOMPARE(picker->calendar()->last(), QDate(2026, 12, 16));
        // No start date is chosen yet, so the picker opens on its last day and not on the end date
        // of 5 March picked above.
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2026, 12, 16));
        QVERIFY(!picker->calendar()->dayButton(QDate(2026, 12, 17))->isEnabled());
        // Escape is sent to whatever has the focus, so the focus must have reached the picker
        // first.
        QTRY_VERIFY(QApplication::focusWidget() == picker->calendar()->selectedButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(200);
        QCOMPARE(s.count("list"), 2); // a cancelled pick changes nothing

        QTest::mouseClick(clearDates, Qt::LeftButton);
        QTRY_COMPARE(s.count("list"), 3);
        QCOMPARE(s.bodies("list").last(), QByteArray(R"({"action":"list","limit":50,"offset":0})"));
        // The end date set at the start is gone from the button as well as from the request body.
        QCOMPARE(child<QPushButton>(panel.get(), "toDateButton")->text(), QStringLiteral("To"));
    }

    void amountFields_reloadOnce600msAfterTheLastKey_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("key");

        // The key column holds what must appear in the list body. Where it is empty, the typed
        // value gives no bound and the body is the unfiltered one, but the reload still happens.
        QTest::newRow("min number") << "minAmountField"
                                    << "150" << QByteArray(R"("min_total":150.0,)");
        QTest::newRow("max decimal with blanks") << "maxAmountField"
                                                 << " 12.5 " << QByteArray(R"("max_total":12.5,)");
        QTest::newRow("negative sends no bound") << "minAmountField"
                                                 << "-5" << QByteArray();
        QTest::newRow("zero sends no bound") << "maxAmountField"
                                             << "0" << QByteArray();
    }

    /// Letters never reach an amount bound, so they start no reload.
    void amountFields_takeNoLetters()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(1))));
        auto panel = s.openPanel();
        auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("minAmountField"));
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCOMPARE(edit->text(), QString());
        // Waits past the delay, so a reload that was merely postponed would be counted too. The
        // one request is the first load.
        QTest::qWait(SaleHistoryPanel::kAmountDelayMs + 200);
        QCOMPARE(s.count("list"), 1);
    }

    void amountFields_reloadOnce600msAfterTheLastKey()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, key);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(1))));
        auto panel = s.openPanel();
        auto *edit = panel->findChild<QLineEdit *>(field);

        // Restarted after each key, so in the end it measures from the last key only.
        QElapsedTimer sinceLastKey;
        for (const QChar c : typed) {
            QTest::keyClicks(edit, QString(c));
            sinceLastKey.start();
            QTest::qWait(150); // faster than the delay: each key restarts it
        }
        // The last key was about 150 ms ago, so only the first load may have been sent so far.
        QCOMPARE(s.count("list"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(s.count("list"), 2, TestWait::acrossProcessMs);
        // The clock starts just after the key has been handled, so a reload that is exactly on
        // time can measure slightly under the delay. The 20 ms allow for that.
        QVERIFY2(sinceLastKey.elapsed() >= SaleHistoryPanel::kAmountDelayMs - 20,
            qPrintable(QString::number(sinceLastKey.elapsed())));
        QCOMPARE(s.bodies("list").last(), R"({"action":"list",)" + key + R"("limit":50,"offset":0})");
        // A second full delay shows that the keys typed before the last one left no reload behind.
        QTest::qWait(SaleHistoryPanel::kAmountDelayMs + 100);
        QCOMPARE(s.count("list"), 2);
    }

    void search_loadsOnlyOnEnterOrItsButton()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(1))));
        auto panel = s.openPanel();
        auto *search = child<QLineEdit>(panel.get(), "searchField");

        QTest::keyClicks(search, "Ravi");
        // Longer than the delay of the amount fields, to show that typed search text has no such
        // delayed reload.
        QTest::qWait(SaleHistoryPanel::kAmountDelayMs + 300);
        QCOMPARE(s.count("list"), 1);
        // Text that is typed but not yet searched for already counts as something to clear.
        QVERIFY(child<QPushButton>(panel.get(), "clearFiltersButton")->isVisible());

        // This is the Enter key of the number pad; the filter test uses the main Return key, so
        // both are covered.
        QTest::keyClick(search, Qt::Key_Enter);
        QTRY_COMPARE(s.count("list"), 2);
        QCOMPARE(s.bodies("list").last(), QByteArray(R"({"action":"list","search":"Ravi","limit":50,"offset":0})"));
        QTRY_VERIFY(!panel->isLoading());

        // Added to the text already in the field, so the button has to send "Ravi K".
        QTest::keyClicks(search, " K");
        QTest::qWait(300);
        QCOMPARE(s.count("list"), 2);
        QAction *go = search->findChild<QAction *>("searchGo");
        QVERIFY(go);
        go->trigger();
        QTRY_COMPARE(s.count("list"), 3);
        QCOMPARE(s.bodies("list").last(), QByteArray(R"({"action":"list","search":"Ravi K","limit":50,"offset":0})"));
    }

    void loadMore_pagesBy50_andHidesAfterAShortPage_data()
    {
        QTest::addColumn<int>("secondPage");
        QTest::addColumn<bool>("stillMore");
        QTest::newRow("short page is the last") << 20 << false;
        QTest::newRow("empty page is the last") << 0 << false;
        QTest::newRow("full page may have more") << 50 << true;
    }

    void loadMore_pagesBy50_andHidesAfterAShortPage()
    {
        QFETCH(int, secondPage);
        QFETCH(bool, stillMore);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(50))));
        auto panel = s.openPanel();
        // A filter is set first so that the requests for further pages have to carry it along.
        selectData(*panel, "paymentFilter", "card");
        // The totals of the filtered page must have been asked for by now, or a late request would
        // upset the summary count checked further down.
        QTRY_COMPARE(s.count("summary"), 2);
        QTRY_VERIFY(!panel->isLoading());
        auto *more = child<QPushButton>(panel.get(), "loadMoreButton");
        // A full page of 50 may be followed by more, so the button is offered.
        QVERIFY(more->isVisible());

        s.backend.queue("POST", "/sales.php", Reply::json(answer(bills(secondPage, "P2-", 51))));
        QTest::mouseClick(more, Qt::LeftButton);
        // The third list request, after the first load and the filter change. Its offset of 50 is
        // the number of bills already held.
        QCOMPARE(nthList(s, 3), QByteArray(R"({"action":"list","payment_method":"card","limit":50,"offset":50})"));
        QTRY_VERIFY(!panel->isLoadingMore());
        // The new page is added below the old one: with a second page of 20 the table and the
        // title both say 70.
        QCOMPARE(panel->model().rowCount(), 50 + secondPage);
        QCOMPARE(child<QLabel>(panel.get(), "historyTitle")->text(),
            QStringLiteral("Sales History (%1)").arg(50 + secondPage));
        QCOMPARE(more->isVisible(), stillMore);
        QCOMPARE(s.count("summary"), 2); // further pages do not ask for totals
        if (stillMore) {
            // After two full pages the next offset is 100. When the number of bills is an exact
            // multiple of 50, only an empty page tells the panel that it has reached the end.
            s.backend.queue("POST", "/sales.php", Reply::json(answer({})));
            QTest::mouseClick(more, Qt::LeftButton);
            QCOMPARE(nthList(s, 4), QByteArray(R"({"action":"list","payment_method":"card","limit":50,"offset":100})"));
            QTRY_VERIFY(!more->isVisible());
        }
    }

    void loadMore_showsLoadingAndIgnoresASecondPress()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(50))));
        auto panel = s.openPanel();
        auto slow = Reply::json(answer(bills(5, "P2-", 51)));
        // Keeps the page on its way long enough for the second press to fall within the wait.
        slow.delayMs = 400;
        s.backend.queue("POST", "/sales.php", slow);
        auto *more = child<QPushButton>(panel.get(), "loadMoreButton");
        QTest::mouseClick(more, Qt::LeftButton);
        QCOMPARE(more->text(), QStringLiteral("Loading…"));
        QVERIFY(!more->isEnabled());
        QTest::mouseClick(more, Qt::LeftButton);
        // 50 + 5 bills. A second request would have been answered by the standing reply with 50
        // more and would also show in the count below.
        QTRY_COMPARE(panel->model().rowCount(), 55);
        QCOMPARE(s.count("list"), 2);
    }

    void slowAnswerForAnEarlierFilter_neverShows()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();

        auto slow = Reply::json(answer({ bill(90, "OLD-90") }));
        slow.delayMs = 500;
        s.backend.queue("POST", "/sales.php", slow);
        selectData(*panel, "statusFilter", "completed");
        // This request has to take the slow reply before the next filter is chosen, otherwise the
        // queued replies might not match the two filters.
        QVERIFY(s.backend.waitForRequestsTo("/sales.php", int(s.backend.requestsTo("/sales.php").size()) + 1));

        // Queued for the list alone. The totals that follow it are answered by the standing reply.
        s.backend.queue("POST", "/sales.php", Reply::json(answer({ bill(91, "NEW-91"), bill(92, "NEW-92") })));
        selectData(*panel, "statusFilter", "cancelled");
        QTRY_VERIFY(!panel->isLoading());
        // The newer answer is shown while the older one is still delayed, so the later check can
        // tell whether it gets overwritten.
        QCOMPARE(panel->model().bill(0).invoiceNo, QStringLiteral("NEW-91"));

        QTest::qWait(700); // the slow answer has arrived by now
        QCOMPARE(panel->model().rowCount(), 2);
        QCOMPARE(panel->model().bill(0).invoiceNo, QStringLiteral("NEW-91"));
        QCOMPARE(child<QLabel>(panel.get(), "historyTitle")->text(), QStringLiteral("Sales History (2)"));
        // The overtaken load never went on to ask for its totals.
        QCOMPARE(s.bodies("summary").last(), QByteArray(R"({"action":"summary","status":"cancelled"})"));
        // One request from the first load and one from the "cancelled" filter, none for
        // "completed".
        QCOMPARE(s.count("summary"), 2);
    }

    void loadMoreAnsweredAfterAReset_isNotAppended()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(50))));
        auto panel = s.openPanel();

        auto slow = Reply::json(answer(bills(50, "P2-", 51)));
        slow.delayMs = 500;
        s.backend.queue("POST", "/sales.php", slow);
        QTest::mouseClick(child<QPushButton>(panel.get(), "loadMoreButton"), Qt::LeftButton);
        // The second page must be on its way before the filter changes, or there would be no late
        // answer to drop.
        QCOMPARE(nthList(s, 2), QByteArray(R"({"action":"list","limit":50,"offset":50})"));

        // Numbering starts at 200, so the first bill reads "UPI-200" and cannot be mistaken for
        // one of the delayed page.
        s.backend.queue("POST", "/sales.php", Reply::json(answer(bills(3, "UPI-", 200))));
        selectData(*panel, "paymentFilter", "upi");
        QTRY_VERIFY(!panel->isLoading());
        // Together with the load before it, this outlasts the 500 ms delay. An appended late page
        // would have made 53 rows.
        QTest::qWait(700);
        QCOMPARE(panel->model().rowCount(), 3);
        QCOMPARE(panel->model().bill(0).invoiceNo, QStringLiteral("UPI-200"));
        // Dropping the late answer must not leave the panel waiting for it, as that would block
        // loading further pages.
        QVERIFY(!panel->isLoadingMore());
        QVERIFY(!child<QPushButton>(panel.get(), "loadMoreButton")->isVisible());
    }

    void counterMissingFromNewTotals_resetsAndReloads()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(4), { "ravi", "meena" })));
        auto panel = s.openPanel();

        // The page for "ravi" comes with totals that no longer list "ravi".
        s.backend.queue("POST", "/sales.php", Reply::json(answer({ bill(7, "RAVI-7") }, { "ravi", "meena" })));
        // Replies go out in the order asked: the list for "ravi" takes the one above, its totals
        // take this one, and the reload falls to the standing reply.
        s.backend.queue("POST", "/sales.php", Reply::json(answer({ bill(7, "RAVI-7") }, { "meena" })));
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(6, "ALL-"), { "meena" })));
        selectData(*panel, "counterFilter", "ravi");
        QCOMPARE(nthList(s, 2), QByteArray(R"({"action":"list","sold_by":"ravi","limit":50,"offset":0})"));

        // The panel drops the counter by itself and asks again without "sold_by".
        QCOMPARE(nthList(s, 3), QByteArray(R"({"action":"list","limit":50,"offset":0})"));
        QTRY_VERIFY(!panel->isLoading());
        auto *counter = child<QComboBox>(panel.get(), "counterFilter");
        QCOMPARE(counter->currentText(), QStringLiteral("All counters"));
        // The entry for all counters plus "meena".
        QCOMPARE(counter->count(), 2);
        QCOMPARE(panel->model().rowCount(), 6);
        QCOMPARE(panel->model().bill(0).invoiceNo, QStringLiteral("ALL-1"));
        // The totals of the reload lack "ravi" as well. The pause shows that this does not start
        // another round.
        QTest::qWait(200);
        QCOMPARE(s.count("list"), 3);
    }

    void listFailure_showsErrorWithRetry_summaryFailure_hidesTheBar_data()
    {
        QTest::addColumn<QByteArray>("listBody");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Database busy"})") << 200
                                 << "Database busy";
        // With no message in the answer, the panel falls back to a general text.
        QTest::newRow("refused without message") << QByteArray(R"({"success":false})") << 200 << "Request failed";
        // The answer claims success but holds a number where text belongs. The whole page is
        // refused with one general message that gives no detail of the bad field.
        QTest::newRow("wrong kind in a record")
            << QByteArray(R"({"success":true,"invoices":[{"invoice_no":12}]})") << 200 << "Failed to load sales";
        // The kind is right here but the value is not: an id of -7 is refused in the same way.
        QTest::newRow("number out of range in a record")
            << QByteArray(R"({"success":true,"invoices":[{"invoice_id":-7}]})") << 200 << "Failed to load sales";
    }

    void listFailure_showsErrorWithRetry_summaryFailure_hidesTheBar()
    {
        QFETCH(QByteArray, listBody);
        QFETCH(int, status);
        QFETCH(QString, message);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(2))));
        auto panel = s.openPanel();
        // One reply is enough, because a failed list is not followed by a request for totals.
        s.backend.queue("POST", "/sales.php", Reply::json(listBody, status));
        selectData(*panel, "statusFilter", "completed");
        auto *error = child<QLabel>(panel.get(), "historyError");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        // Still only the request from the first load.
        QCOMPARE(s.count("summary"), 1);
        // The totals of the last good first page stay above the error.
        QVERIFY(child<SaleHistorySummaryBar>(panel.get(), "summaryBar")->isVisible());

        // Retry gets the page; its totals fail, so the bar goes away.
        s.backend.queue("POST", "/sales.php", Reply::json(answer({ bill(5, "INV-5") })));
        // Taken by the totals, which are asked for after the list has used the reply above.
        s.backend.queue("POST", "/sales.php", Reply::json(QByteArray(R"({"success":false})")));
        QTest::mouseClick(child<QPushButton>(panel.get(), "retryButton"), Qt::LeftButton);
        QTRY_COMPARE(s.count("summary"), 2);
        QTRY_VERIFY(!panel->isLoading());
        // Failed totals cost only the bar; the bills that did arrive are shown.
        QTRY_VERIFY(panel->table()->isVisible());
        QCOMPARE(panel->model().rowCount(), 1);
        // Retry repeats the load with the filter that failed, not the unfiltered one.
        QCOMPARE(
            s.bodies("list").last(), QByteArray(R"({"action":"list","status":"completed","limit":50,"offset":0})"));
        QVERIFY(!child<SaleHistorySummaryBar>(panel.get(), "summaryBar")->isVisible());
    }

    void keys_moveTheCurrentBill_andTabLeavesTheTable()
    {
        Session s;
        QList<QJsonObject> many;
        for (int i = 1; i <= 30; ++i)
            many.append(bill(i, QStringLiteral("INV-%1").arg(i)));
        s.backend.on("POST", "/sales.php", Reply::json(answer(many)));
        auto panel = s.openPanel();
        panel->window()->activateWindow();
        panel->focusBills();
        SaleHistoryTable *table = panel->table();
        // Window activation and focus may take a few events to arrive, so this waits before
        // sending keys.
        QTRY_COMPARE(QApplication::focusWidget(), table);
        // The newest bill is current and shown as such.
        QCOMPARE(table->currentIndex().row(), 0);
        QVERIFY(table->selectionModel()->isRowSelected(0, QModelIndex()));
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(table, key);
            return table->currentIndex().row();
        };
        QCOMPARE(press(Qt::Key_Down), 1);
        QCOMPARE(press(Qt::Key_Up), 0);
        // The size of a page step depends on the height of the table, so only its direction and
        // that it exceeds one row are checked.
        QVERIFY(press(Qt::Key_PageDown) > 1);
        QCOMPARE(press(Qt::Key_End), 29);
        QVERIFY(table->selectionModel()->isRowSelected(29, QModelIndex()));
        QVERIFY(press(Qt::Key_PageUp) < 29);
        QCOMPARE(press(Qt::Key_Home), 0);
        // Moving through the bills must not load their details.
        QCOMPARE(s.count("detail"), 0);

        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != table);
        // Rules out that the focus was merely lost; some other widget must have received it.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(table->currentIndex().row(), 0); // the current bill stays for the way back
    }

    void currentBill_keepsItsPrintIconAndDateLineReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void currentBill_keepsItsPrintIconAndDateLineReadable()
    {
        QFETCH(bool, dark);
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer(bills(3))));
        // Applied before the panel is built, so that the panel is drawn in this theme from the
        // start.
        AppTheme::apply(dark ? ThemeMode::dark : ThemeMode::light);
        // A failed check returns from the test early. The guard still puts the light theme back
        // for the tests that follow.
        const auto restoreLight = qScopeGuard([] { AppTheme::apply(ThemeMode::light); });
        auto panel = s.openPanel();
        panel->window()->activateWindow();
        panel->focusBills();
        SaleHistoryTable *table = panel->table();
        QTRY_COMPARE(QApplication::focusWidget(), table);
        // Makes row 1 current and leaves row 0 as the plain row to compare it with.
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        const QImage shot = table->viewport()->grab().toImage();
        // The picture is in device pixels while the table's rectangles are in logical ones, so
        // each point is multiplied by this ratio before it is read.
        const qreal dpr = shot.devicePixelRatio();

        // Pixels of `area` that stand out from the row's own background, taken
        // beside the area in the same row.
        const auto inkIn = [&](const QRect &area, const QPoint &backgroundAt) {
            const QColor bg = shot.pixelColor(backgroundAt * dpr);
            int ink = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = shot.pixelColor(QPoint(x, y) * dpr);
                    // Adds up the differences of the three colour channels. On a white background
                    // a pixel of 200, 210, 220 differs by 55 + 45 + 35 = 135 and counts as ink;
                    // fainter edges up to 120 do not.
                    if (qAbs(c.red() - bg.red()) + qAbs(c.green() - bg.green()) + qAbs(c.blue() - bg.blue()) > 120)
                        ++ink;
                }
            return ink;
        };
        const auto printInk = [&](int row) {
            const QRect cell = table->visualRect(panel->model().index(row, SaleHistoryModel::ActionsColumn));
            return inkIn(SaleHistoryDelegate::actionRect(cell, SaleHistoryDelegate::Action::Print),
                QPoint(cell.left() + 4, cell.center().y()));
        };
        const auto dateInk = [&](int row) {
            const QRect cell = table->visualRect(panel->model().index(row, SaleHistoryModel::InvoiceColumn));
            // Covers the left half of the cell's lower part. In a cell 60 high that starts at 0,
            // the middle is 29, so the strip begins at 31 and is 30 - 8 = 22 high.
            const QRect dateLine(cell.left() + 12, cell.center().y() + 2, cell.width() / 2, cell.height() / 2 - 8);
            return inkIn(dateLine, QPoint(cell.right() - 4, cell.center().y()));
        };
        // The current row shows its icon and its date line about as clearly as the row above.
        QVERIFY2(printInk(0) > 20, qPrintable(QString::number(printInk(0))));
        // The current row needs more than half the ink of the plain one: against 40 pixels, 21
        // pass and 20 do not.
        QVERIFY2(
            printInk(1) * 2 > printInk(0), qPrintable(QStringLiteral("%1 of %2").arg(printInk(1)).arg(printInk(0))));
        QVERIFY2(dateInk(1) * 2 > dateInk(0), qPrintable(QStringLiteral("%1 of %2").arg(dateInk(1)).arg(dateInk(0))));
    }

    void noBills_showsNoSalesFound()
    {
        Session s;
        s.backend.on("POST", "/sales.php", Reply::json(answer({})));
        auto panel = s.openPanel();
        // An empty list is a successful answer and gets its own label rather than the error text.
        QVERIFY(child<QLabel>(panel.get(), "historyEmpty")->isVisible());
        QCOMPARE(child<QLabel>(panel.get(), "historyEmpty")->text(), QStringLiteral("No sales found"));
        QCOMPARE(child<QLabel>(panel.get(), "historyTitle")->text(), QStringLiteral("Sales History (0)"));
    }

    void refresh_reloadsPageAndCustomers_andKeepsTheChosenCustomer()
    {
        Session s;
        s.backend.on("POST", "/sales.php",
            Reply::json(answer(bills(2), {},
                QJsonArray { QJsonObject { { "name", "Asha" } }, QJsonObject { { "name", "Asha" } },
                    QJsonObject { { "name", "Vikram" } } })));
        auto panel = s.openPanel();
        auto *customer = child<QComboBox>(panel.get(), "customerFilter");
        // The entry for all customers, "Asha" and "Vikram".
        QCOMPARE(customer->count(), 3); // the repeated name is offered once
        selectData(*panel, "customerFilter", "Vikram");
        // Lets the load for "Vikram" finish before the standing reply changes, so none of its
        // requests is answered with the new customers.
        QTRY_COMPARE(s.count("summary"), 2);
        QTRY_VERIFY(!panel->isLoading());

        // From here on the backend no longer offers "Vikram", though that is the customer chosen.
        s.backend.on(
            "POST", "/sales.php", Reply::json(answer(bills(2), {}, QJsonArray { QJsonObject { { "name", "Asha" } } })));
        QTest::mouseClick(child<QToolButton>(panel.get(), "refreshButton"), Qt::LeftButton);
        QTRY_COMPARE(s.count("customers"), 2);
        QTRY_COMPARE(s.count("list"), 3);
        QTRY_VERIFY(!panel->isLoading());
        // Leaves time for the new customers to be filled in. Checked earlier, the old choice might
        // still stand only because the combo was untouched.
        QTest::qWait(50);
        QCOMPARE(customer->currentText(), QStringLiteral("Vikram"));
        QCOMPARE(s.bodies("list").last(), QByteArray(R"({"action":"list","customer":"Vikram","limit":50,"offset":0})"));
        // Refilling the combo must not count as a new choice, which would send a fourth list
        // request.
        QTest::qWait(100);
        QCOMPARE(s.count("list"), 3);
    }
};

QTEST_MAIN(TestSaleHistoryPanel)
#include "test_sale_history_panel.moc"
