/*
 * Drives the whole reports section against a fake backend and a clock the tests can set: opening
 * it, changing period or doctor, failures with Retry, the narrow layout, the fit on the counter
 * screens, and exports. Most tests open the section through `Session`, act on its widgets, wait
 * for the requests or the panel, and compare both. A period change loads the bookings first and
 * the sales after them, and the tests use delayed answers to see this order. Requests are cleared
 * before an action whose own requests are to be counted.
 */
#include "reports_section_fixture.h"

#include "views/report_catalogue.h"
#include "views/report_panels.h"

#include "views/collection_panel.h"
#include "views/figure_tile_grid.h"
#include "views/report_list_card.h"
#include "views/report_range_picker.h"
#include "views/sales_summary_panel.h"

#include "views/inventory_summary_panel.h"
#include "views/sales_register_panel.h"

#include "data/business_report_provider.h"
#include "data/report_provider.h"

#include "busy_spinner.h"
#include "calendar_clicks.h"
#include "elided_label.h"
#include "export_buttons.h"
#include "full_width_table.h"
#include "month_calendar.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

using namespace ReportsTest;

// Widgets are looked up by object name, so renaming one in the views still compiles and fails only
// when these tests run.
class TestReportsSection : public QObject
{
    Q_OBJECT

    static QStringList tileValues(QWidget *panel)
    {
        // Gives each tile as "caption=value". A null panel or one without a tile grid gives an
        // empty list, so a comparison fails instead of crashing.
        QStringList out;
        if (auto *grid = panel ? panel->findChild<FigureTileGrid *>() : nullptr) {
            for (const FigureTile &t : grid->tiles())
                out.append(t.caption + QLatin1Char('=') + t.value);
        }
        return out;
    }

private slots:
    void opening_selectsTheReportAndLoadsEverything_data()
    {
        QTest::addColumn<QVariant>("report");
        QTest::addColumn<int>("selected");
        // Report 0 is what opens without a valid choice: no argument and the number 12, beyond the
        // list, both end there.
        QTest::newRow("no arguments") << QVariant() << 0;
        QTest::newRow("report 7") << QVariant(7) << 7;
        QTest::newRow("outside the list") << QVariant(12) << 0;
    }
    void opening_selectsTheReportAndLoadsEverything()
    {
        QFETCH(QVariant, report);
        Session s;
        QVariantMap args;
        if (report.isValid())
            args.insert(QStringLiteral("report"), report);
        // Without a report in the row, a null pointer is passed and not an empty map, so opening
        // without arguments is covered too.
        ReportsSection &section = s.open(report.isValid() ? &args : nullptr);
        QTEST(section.selected(), "selected");
        // The doctors request is waited for first; the counts below then check that opening sent
        // each of the other requests exactly once.
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/doctors.php"), 1));
        QCOMPARE(s.reportCount(), 1);
        QCOMPARE(s.salesCount(), 1);
        QCOMPARE(s.salesRequests(QStringLiteral("inventory")).size(), 1);
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).first().rawQuery,
            QByteArray("pharmacy_id=12&date_from=2025-06-01&date_to=2025-06-10"));
        auto *card = s.child<ReportListCard>(qPrintable(QStringLiteral("reportCard%1").arg(section.selected())));
        QVERIFY(card && card->isSelected());
        QCOMPARE(s.child<QLabel>("rangeChip")->text(), QStringLiteral("01/06/2025 \u2192 10/06/2025"));
        QCOMPARE(s.child<QLabel>("listHeading")->text(), QStringLiteral("Reports (4 bookings)"));
        // The names arrive with the doctors' answer, later than the section itself, so the count
        // is retried: "All Doctors" and two doctors.
        QTRY_COMPARE(s.child<QComboBox>("doctorCombo")->count(), 3);
        QCOMPARE(s.child<QComboBox>("doctorCombo")->currentText(), QStringLiteral("All Doctors"));
    }

    void withoutPharmacy_nothingIsRequested()
    {
        Session s(false);
        ReportsSection section;
        section.resize(1000, 700);
        section.show();
        // A request that must not happen cannot be waited for, so the test allows 200 ms in which
        // a wrong one would show up.
        QTest::qWait(200);
        QCOMPARE(s.reportCount(), 0);
        QVERIFY(s.backend.requestsTo(QStringLiteral("/sales_reports.php")).isEmpty());
        // Without a pharmacy the first report still opens, with figures of zero, rather than a
        // spinner or an error.
        QVERIFY(qobject_cast<CollectionPanel *>(section.currentPanel()));
        QCOMPARE(tileValues(section.currentPanel()).at(1), QStringLiteral("Expected=₹0.00"));
    }

    void collection_figuresAndDueBadge()
    {
        Session s;
        ReportsSection &section = s.open();
        QTRY_VERIFY(qobject_cast<CollectionPanel *>(section.currentPanel()));
        // The rate is collected over expected: 400 / 1,500 is 26.67 %, shown as 26.7%. Due is the
        // rest, 1,100.
        QCOMPARE(tileValues(section.currentPanel()),
            (QStringList { "Total Bookings=4", "Expected=₹1,500.00", "Collected=₹400.00", "Due=₹1,100.00",
                "Collection Rate=26.7%", "Cancelled=1" }));
        QCOMPARE(section.currentPanel()->findChild<QLabel *>("statusPending")->text(), QStringLiteral("Pending  1"));
        // The badge on the due list counts the bookings that still owe something, not the amount
        // owed.
        QCOMPARE(s.child<ReportListCard>("reportCard1")->badge(), 2);
        // `isVisibleTo` asks whether the chip is hidden within the section, whatever the state of
        // the window.
        QVERIFY(!s.child<QLabel>("cappedChip")->isVisibleTo(&section));
        QVERIFY(!section.currentPanel()->findChild<QLabel *>("cappedMoneyNote"));

        // Nobody owes anything: no badge.
        s.backend.on("GET", "/reports.php",
            report(QJsonArray { booking(1, 500, 500) }, QJsonObject { { "total", 1 }, { "completed", 1 } }));
        // Changing the backend's answer alters nothing on screen by itself; the refresh button
        // makes the section ask again.
        QTest::mouseClick(s.child<QToolButton>("refreshButton"), Qt::LeftButton);
        QTRY_COMPARE(s.child<QLabel>("listHeading")->text(), QStringLiteral("Reports (1 bookings)"));
        QCOMPARE(s.child<ReportListCard>("reportCard1")->badge(), 0);
    }

    void cappedList_chipAndMoneyNote()
    {
        Session s;
        QJsonArray list;
        // The list ends at 500 while the summary says 812, and this difference is what marks the
        // answer as capped. Counts are taken from the summary and money from the listed bookings,
        // so the two cover different numbers of bookings.
        for (int i = 1; i <= 500; ++i)
            list.append(booking(i, 100, 50));
        s.backend.on("GET", "/reports.php", report(list, QJsonObject { { "total", 812 }, { "completed", 812 } }));
        ReportsSection &section = s.open();
        QTRY_VERIFY(s.child<QLabel>("cappedChip")->isVisibleTo(&section));
        QCOMPARE(s.child<QLabel>("cappedChip")->text(),
            QStringLiteral("First 500 of 812 rows \u2014 totals are full-period"));
        auto *panel = qobject_cast<CollectionPanel *>(section.currentPanel());
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLabel *>("cappedMoneyNote")->text(),
            QStringLiteral("Money figures cover the first 500 of 812 bookings; the counts cover the whole period."));
        QCOMPARE(tileValues(panel).first(), QStringLiteral("Total Bookings=812"));
        // The export has to carry the same warning as the screen, since a saved file is read
        // without the chip beside it. The time in it comes from the test clock and is therefore
        // exact.
        const ExportTable t = panel->exportTable();
        QCOMPARE(t.subtitle,
            QStringLiteral(
                "01/06/2025 \u2192 10/06/2025 \u2022 Money figures cover the first 500 of 812 bookings \u2022 "
                "Generated 2025-06-10 14:30:05.250"));
    }

    void presetChange_loadsBookingsThenSales_doctorChangeOnlyBookings()
    {
        Session s;
        ReportsSection &section = s.open();
        s.backend.clearRequests();
        // The answer is held back for 300 ms so there is a moment when the bookings are under way;
        // a sales request sent too early would be counted in that moment.
        s.backend.on("GET", "/reports.php", delayedReply(standardReport(), 300));
        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), QStringLiteral("Last Week")));
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        // The test's today is Tuesday 10 June 2025, so last week runs from Monday 2 June to Sunday
        // 8 June.
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).first().rawQuery,
            QByteArray("pharmacy_id=12&date_from=2025-06-02&date_to=2025-06-08"));
        QCOMPARE(s.salesCount(), 0);
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/sales_reports.php"), 1));
        // The body is compared byte for byte, so the order of the keys and the pharmacy number as
        // a string are both part of the check.
        QCOMPARE(s.salesRequests(QStringLiteral("sales")).first().body,
            QByteArray(R"({"action":"sales","pharmacy_id":"12","date_from":"2025-06-02","date_to":"2025-06-08"})"));
        QVERIFY(!s.reports().isLoading());
        // A new period does not ask for the inventory again.
        QVERIFY(s.salesRequests(QStringLiteral("inventory")).isEmpty());
        QCOMPARE(s.child<QLabel>("rangeChip")->text(), QStringLiteral("02/06/2025 \u2192 08/06/2025"));

        // The counters are emptied so that what follows belongs to the doctor change alone.
        s.backend.clearRequests();
        QVERIFY(Session::choose(s.child<QComboBox>("doctorCombo"), QStringLiteral("Dr. Rao")));
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).first().query(QStringLiteral("doctor_id")),
            QStringLiteral("5"));
        QTRY_VERIFY(!s.reports().isLoading());
        // Sales would be asked for after the bookings settle, so the test waits a little past that
        // point before it checks that no such request came.
        QTest::qWait(100);
        QVERIFY(s.backend.requestsTo(QStringLiteral("/sales_reports.php")).isEmpty());
        QCOMPARE(s.child<QComboBox>("doctorCombo")->currentText(), QStringLiteral("Dr. Rao"));
        Q_UNUSED(section);
    }

    void overtakenPeriodChoice_neverRequestsOlderSalesLast()
    {
        Session s;
        s.open();
        s.backend.clearRequests();
        // Queued answers are used up in order: the first period gets the slow one, the second the
        // immediate one, so the older answer arrives last.
        s.backend.queue("GET", "/reports.php", delayedReply(standardReport(), 600));
        s.backend.queue("GET", "/reports.php", standardReport());
        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), QStringLiteral("Last Month")));
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        // Chosen while the first request is still open; this is the overlap the test is about.
        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), QStringLiteral("Yesterday")));
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/sales_reports.php"), 1));
        // The first choice's answer comes in late, and sends no sales request of its own.
        QTest::qWait(900);
        // The wait of 900 ms outlasts the 600 ms delay. One sales request must exist by then, for
        // yesterday, 9 June; a second would mean that the overtaken load had carried on to its
        // sales step.
        const QList<FakeBackend::Request> sales = s.salesRequests(QStringLiteral("sales"));
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales.first().json().value("date_from").toString(), QStringLiteral("2025-06-09"));
    }

    void failedNewPeriod_keepsTheOldFiguresUnderTheirOwnLabel()
    {
        Session s;
        ReportsSection &section = s.open();
        // The June figures must be held before the failure is set up, otherwise there would be
        // nothing old to keep.
        QTRY_VERIFY(qobject_cast<CollectionPanel *>(section.currentPanel()));
        s.backend.on("GET", "/reports.php", Reply::json(QByteArray(R"({"success":false,"message":"Report locked"})")));
        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), QStringLiteral("Last Month")));
        QTRY_COMPARE(s.reports().error(), std::optional<QString>(QStringLiteral("Report locked")));
        // The chip names the period asked for, May, while the panel and its export stay labelled
        // with June, to which their figures belong. The notice ties the two together.
        QCOMPARE(s.child<QLabel>("rangeChip")->text(), QStringLiteral("01/05/2025 \u2192 31/05/2025"));
        auto *panel = qobject_cast<CollectionPanel *>(section.currentPanel());
        QVERIFY(panel);
        QVERIFY(
            panel->exportTable().subtitle.startsWith(QStringLiteral("01/06/2025 \u2192 10/06/2025 \u2022 Generated")));
        QLabel *notice = s.child<QLabel>("heldNotice");
        QVERIFY(notice->isVisibleTo(&section));
        QCOMPARE(
            notice->text(), QStringLiteral("Report locked \u2014 showing the figures of 01/06/2025 \u2192 10/06/2025"));
        // The panel shows the held bookings, not the error.
        QVERIFY(!section.findChild<QPushButton *>("bookingRetry"));
    }

    void spinnerErrorAndRetry()
    {
        Session s;
        // The 800 ms delays keep both loads open long enough for the spinner to be seen and
        // checked.
        s.backend.on("GET", "/reports.php", delayedReply(standardReport(), 800));
        s.backend.on("POST", "/sales_reports.php", delayedReply(Reply::json(salesAnswer()), 800));
        auto section = std::make_unique<ReportsSection>();
        section->resize(1000, 700);
        section->show();
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        // With no bookings held, a booking report loading stands in place of the
        // whole body: no list heading counting 0 bookings beside it.
        QTRY_VERIFY(section->findChild<BusySpinner *>("bookingSpinner"));
        QVERIFY(section->findChild<BusySpinner *>("bookingSpinner")->isVisible());
        QVERIFY(!section->findChild<QWidget *>("reportList")->isVisible());
        QVERIFY(!section->findChild<QLabel *>("listHeading")->isVisible());
        QTRY_VERIFY(qobject_cast<CollectionPanel *>(section->currentPanel()));
        QTRY_VERIFY(section->findChild<QWidget *>("reportList")->isVisible());
        QVERIFY(!section->findChild<BusySpinner *>("bookingSpinner"));
        // Visits another report and returns, so that the collection panel is built a second time
        // from the bookings already held.
        section->select(8);
        QTRY_VERIFY(qobject_cast<InventorySummaryPanel *>(section->currentPanel()));
        section->select(0);
        QTRY_VERIFY(qobject_cast<CollectionPanel *>(section->currentPanel()));

        // No bookings held and a failure: the error with its words and Retry
        // in place of the whole body, list and heading included.
        s.reports().resetForSessionEnd();
        s.backend.on("GET", "/reports.php", Reply::json(QByteArray(R"({"message":"Gateway down"})"), 502));
        QTest::mouseClick(section->findChild<QToolButton *>("refreshButton"), Qt::LeftButton);
        QPushButton *bookingRetry = nullptr;
        // The lookup is repeated until the button exists, and the pointer is kept for the click.
        // The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((bookingRetry = section->findChild<QPushButton *>("bookingRetry")));
        QTRY_VERIFY(bookingRetry->isVisible());
        QCOMPARE(section->findChild<QLabel *>("bookingRetryMessage")->text(), QStringLiteral("Gateway down"));
        QVERIFY(!section->findChild<QWidget *>("reportList")->isVisible());
        QVERIFY(!section->findChild<QLabel *>("listHeading")->isVisible());
        QVERIFY(!section->findChild<BusySpinner *>("bookingSpinner"));
        // Taken before the click so that Retry can be shown to send exactly one request, however
        // many went before.
        const int before = s.reportCount();
        s.backend.on("GET", "/reports.php", standardReport());
        QTest::mouseClick(bookingRetry, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CollectionPanel *>(section->currentPanel()));
        QCOMPARE(s.reportCount(), before + 1);

        // The sales report failing with nothing held: its own error view and Retry.
        s.business().resetForSessionEnd();
        s.backend.on("POST", "/sales_reports.php", Reply::json(QByteArray(R"({"message":"Sales down"})"), 500));
        // Report 5 is built on the sales data, just emptied, so its pane shows a spinner until the
        // load started below has failed.
        section->select(5);
        QTRY_VERIFY(section->findChild<BusySpinner *>("salesSpinner"));
        s.business().loadSales(12, s.reports().start(), s.reports().end());
        QPushButton *retry = nullptr;
        QTRY_VERIFY((retry = section->findChild<QPushButton *>("salesRetry")));
        QCOMPARE(section->findChild<QLabel *>("salesRetryMessage")->text(), QStringLiteral("Sales down"));
        s.backend.on("POST", "/sales_reports.php", Reply::json(salesAnswer()));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SalesSummaryPanel *>(section->currentPanel()));
        // A report without a panel opens an empty pane.
        const ReportPanelFactory registered = ReportPanels::factory(2);
        // An empty factory stands for a report without a panel. Factories are shared by the whole
        // test program, so the registered one is kept aside first.
        ReportPanels::setFactory(2, {});
        // Puts the factory back on leaving the test, also when a check fails and returns early;
        // otherwise report 2 would stay empty for the tests that walk through the reports.
        const auto restore = qScopeGuard([&registered] { ReportPanels::setFactory(2, registered); });
        section->select(2);
        QVERIFY(!section->currentPanel());
        QVERIFY(section->findChild<QWidget *>("emptyReport"));
    }

    // An empty body or a bare array is no report of nothing: the failure and
    // Retry show, never an empty report or figures of 0.
    void silentAnswer_showsTheFailureAndRetry_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("action"); // empty: the booking report's GET
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("retryName");
        QTest::addColumn<QString>("message");
        // Two kinds of body for three reports give six rows, each with the Retry button and the
        // words of its own report.
        const QList<std::pair<const char *, QByteArray>> bodies { { "empty 200", QByteArray() },
            { "bare array", QByteArray("[]") } };
        for (const auto &[kind, body] : bodies) {
            QTest::addRow("collection: %s", kind) << 0 << QString() << body << "bookingRetry"
                                                  << "Failed to load report";
            QTest::addRow("sales summary: %s", kind) << 5 << "sales" << body << "salesRetry"
                                                     << "Failed to load sales report";
            QTest::addRow("inventory summary: %s", kind) << 8 << "inventory" << body << "inventoryRetry"
                                                         << "Failed to load inventory report";
        }
    }
    void silentAnswer_showsTheFailureAndRetry()
    {
        QFETCH(int, report);
        QFETCH(QString, action);
        QFETCH(QByteArray, body);
        QFETCH(QString, retryName);
        QFETCH(QString, message);
        Session s;
        const Reply silent = Reply::json(body);
        // An empty action means the booking report, which has a route to itself. Sales and
        // inventory share one route and differ only in the action in the body.
        if (action.isEmpty()) {
            s.backend.on("GET", "/reports.php", silent);
        } else {
            // Answers just the action under test with the silent body; returning nothing leaves
            // the other requests to the usual answer. Before Retry, a responder that returns
            // nothing for each request takes over, so the real answer comes through again.
            s.backend.respond(
                "POST", "/sales_reports.php", [action, silent](const FakeBackend::Request &r) -> std::optional<Reply> {
                    if (r.json().value(QStringLiteral("action")).toString() == action)
                        return silent;
                    return std::nullopt;
                });
        }
        ReportsSection &section = s.open();
        section.select(report);
        QPushButton *retry = nullptr;
        QTRY_VERIFY((retry = section.findChild<QPushButton *>(retryName)));
        QTRY_VERIFY(retry->isVisible());
        // The message label is named after its button with "Message" added, a naming the views
        // have to keep.
        QCOMPARE(section.findChild<QLabel *>(retryName + QStringLiteral("Message"))->text(), message);
        QVERIFY(!section.currentPanel());

        // Retry asks again, and a real answer shows the report.
        if (action.isEmpty())
            s.backend.on("GET", "/reports.php", standardReport());
        else
            s.backend.respond("POST", "/sales_reports.php",
                [](const FakeBackend::Request &) -> std::optional<Reply> { return std::nullopt; });
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(section.currentPanel());
    }

    void narrowLayout_backBarAndCards()
    {
        Session s;
        ReportsSection &section = s.open(nullptr, 600);
        QWidget *list = s.child<QWidget>("reportList");
        QWidget *backBar = s.child<QWidget>("backBar");
        // At 600 px there is room for either the list or a report. The section opens on the
        // report, with the back bar as the way to the list.
        QVERIFY(!section.isWide());
        QTRY_VERIFY(backBar->isVisible());
        QVERIFY(!list->isVisible());
        QCOMPARE(s.child<QLabel>("backTitle")->text(), QStringLiteral("Collection"));
        QTest::mouseClick(s.child<QToolButton>("backButton"), Qt::LeftButton);
        // -1 stands for no report selected; in the narrow layout this is the state in which the
        // list shows.
        QCOMPARE(section.selected(), -1);
        QVERIFY(list->isVisible());
        QVERIFY(!backBar->isVisible());
        // Keys on the list: Down moves to the next card, Enter opens it.
        auto *first = s.child<ReportListCard>("reportCard0");
        // The key goes to the focused card, so the test sets the focus itself and then follows it
        // to the next card.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down);
        QTRY_VERIFY(s.child<ReportListCard>("reportCard1")->hasFocus());
        QTest::keyClick(s.child<ReportListCard>("reportCard1"), Qt::Key_Return);
        QCOMPARE(section.selected(), 1);
        QVERIFY(backBar->isVisible());
        QCOMPARE(s.child<QLabel>("backTitle")->text(), QStringLiteral("Due List"));

        // Growing the window switches the layout while it is open: list and report stand side by
        // side and the back bar is no longer needed.
        section.resize(1100, 760);
        QTRY_VERIFY(section.isWide());
        QVERIFY(list->isVisible());
        QVERIFY(!backBar->isVisible());
    }

    void customRange_boundsCancelAndLoads()
    {
        Session s;
        ReportsSection &section = s.open();
        s.backend.clearRequests();
        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), QStringLiteral("Custom\u2026")));
        ReportRangePicker *picker = nullptr;
        QTRY_VERIFY((picker = section.rangePicker()));
        // The first day offered is 1 January 2023 and the last is the clock's today. Both
        // calendars open on the range in force, so accepting at once would keep it.
        QCOMPARE(picker->fromCalendar()->first(), QDate(2023, 1, 1));
        QCOMPARE(picker->toCalendar()->last(), QDate(2025, 6, 10));
        QCOMPARE(picker->fromCalendar()->selectedDate(), QDate(2025, 6, 1));
        QCOMPARE(picker->toCalendar()->selectedDate(), QDate(2025, 6, 10));
        // No day after today is offered.
        QVERIFY(!picker->toCalendar()->dayButton(QDate(2025, 6, 11))->isEnabled());
        QTest::mouseClick(picker->findChild<QPushButton *>("rangeCancel"), Qt::LeftButton);
        QTRY_VERIFY(!section.rangePicker());
        // The combo had already moved to the custom entry, so cancelling must set it back to the
        // period still in use, and no request may go out.
        QCOMPARE(s.child<QComboBox>("periodCombo")->currentText(), QStringLiteral("This Month"));
        QTest::qWait(100);
        QCOMPARE(s.reportCount(), 0);
        QCOMPARE(s.salesCount(), 0);

        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), QStringLiteral("Custom\u2026")));
        QTRY_VERIFY((picker = section.rangePicker()));
        // A last day before the first: the two are swapped. Enter takes the range.
        CalendarClicks::clickDay(picker->fromCalendar(), QDate(2025, 3, 20));
        // 20 March is picked as the first day and 5 March as the last; the request below asks for
        // 5 to 20 March.
        CalendarClicks::clickDay(picker->toCalendar(), QDate(2025, 3, 5));
        // The calendar still shows the day as clicked: the swap does not happen while picking.
        QCOMPARE(picker->toCalendar()->selectedDate(), QDate(2025, 3, 5));
        QTest::keyClick(picker->toCalendar()->selectedButton(), Qt::Key_Return);
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).first().rawQuery,
            QByteArray("pharmacy_id=12&date_from=2025-03-05&date_to=2025-03-20"));
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/sales_reports.php"), 1));
        QCOMPARE(s.salesRequests(QStringLiteral("sales")).first().json().value("date_to").toString(),
            QStringLiteral("2025-03-20"));
        QCOMPARE(s.reports().preset(), QStringLiteral("Custom\u2026"));
        QCOMPARE(s.child<QComboBox>("periodCombo")->currentText(), QStringLiteral("Custom\u2026"));
        QCOMPARE(s.child<QLabel>("rangeChip")->text(), QStringLiteral("05/03/2025 \u2192 20/03/2025"));
    }

    void heldDoctorMissingFromTheList_keepsItsOwnEntry()
    {
        Session s;
        s.backend.on("GET", "/reports.php",
            report(QJsonArray { booking(1, 500, 100, "completed", 9, "Kapoor") }, QJsonObject { { "total", 1 } }));
        ReportsSection &section = s.open();
        // Waits for "All Doctors" and the two listed doctors before choosing another, so the
        // doctor is set with the list already filled.
        QTRY_COMPARE(s.child<QComboBox>("doctorCombo")->count(), 3);
        // The first argument is the doctor, the second the pharmacy. The name expected below is
        // the one carried by the booking with doctor 9.
        QVERIFY(settle(s.reports().setDoctor(9, 12)));
        QCOMPARE(s.child<QComboBox>("doctorCombo")->currentText(), QStringLiteral("Dr. Kapoor"));
        auto *panel = qobject_cast<CollectionPanel *>(section.currentPanel());
        // The load may replace the panel, so the pointer is fetched anew until a collection panel
        // is there.
        QTRY_VERIFY((panel = qobject_cast<CollectionPanel *>(section.currentPanel())));
        QVERIFY(panel->exportTable().subtitle.startsWith(
            QStringLiteral("01/06/2025 \u2192 10/06/2025 \u2022 Dr. Kapoor \u2022 Generated")));
    }

    void periods_followTheClock_onOpeningAndRefresh_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QDateTime>("later");
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("chip");
        const QDateTime afterMidnight(QDate(2025, 6, 11), QTime(0, 5));
        // A named period is worked out again from the clock. "Today", chosen on 10 June and
        // refreshed at 00:05 on the 11th, must ask for the 11th.
        QTest::newRow("today, refreshed after midnight")
            << "Today" << afterMidnight << false << QByteArray("pharmacy_id=12&date_from=2025-06-11&date_to=2025-06-11")
            << "11/06/2025 → 11/06/2025";
        QTest::newRow("yesterday, reopened after midnight")
            << "Yesterday" << afterMidnight << true
            << QByteArray("pharmacy_id=12&date_from=2025-06-10&date_to=2025-06-10") << "10/06/2025 → 10/06/2025";
        // On 1 July "This Month" covers a single day, since the period ends today and not at the
        // end of the month.
        QTest::newRow("this month, refreshed on the 1st of the next")
            << "This Month" << QDateTime(QDate(2025, 7, 1), QTime(0, 1)) << false
            << QByteArray("pharmacy_id=12&date_from=2025-07-01&date_to=2025-07-01") << "01/07/2025 → 01/07/2025";
    }
    void periods_followTheClock_onOpeningAndRefresh()
    {
        QFETCH(QString, preset);
        QFETCH(QDateTime, later);
        QFETCH(bool, reopen);
        QFETCH(QByteArray, query);
        QFETCH(QString, chip);
        Session s;
        s.open();
        QVERIFY(Session::choose(s.child<QComboBox>("periodCombo"), preset));
        // Two sales requests are expected, one from opening and one from the choice, even in the
        // row that chooses the period already shown.
        QTRY_VERIFY(s.salesCount() >= 2);
        // Both loads must be at rest before the requests are cleared, or a late one would be
        // counted with those after midnight.
        QTRY_VERIFY(!s.reports().isLoading() && !s.business().salesLoading());
        s.backend.clearRequests();

        // The counter PC stays on overnight.
        s.env.clock.current = later;
        if (reopen) {
            // The old section is destroyed before the new one opens. The chosen period has to
            // outlast it, because the combo is checked for the same preset at the end.
            s.section.reset();
            s.open();
        } else {
            QTest::mouseClick(s.child<QToolButton>("refreshButton"), Qt::LeftButton);
        }
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).last().rawQuery, query);
        QTRY_COMPARE(s.salesCount(), 1);
        const QJsonObject sales = s.salesRequests(QStringLiteral("sales")).first().json();
        // Puts the two dates of the sales body into the form of the booking query, so one expected
        // value proves that both loads used the same days.
        QCOMPARE("pharmacy_id=12&date_from=" + sales.value("date_from").toString().toUtf8()
                + "&date_to=" + sales.value("date_to").toString().toUtf8(),
            query);
        QCOMPARE(s.child<QLabel>("rangeChip")->text(), chip);
        QCOMPARE(s.child<QComboBox>("periodCombo")->currentText(), preset);
    }

    void customRange_staysAsPicked_afterMidnight()
    {
        Session s;
        s.open();
        const QDateTime from(QDate(2025, 6, 3), QTime(0, 0)), to(QDate(2025, 6, 5), QTime(0, 0));
        // Picks 3 to 5 June directly at the provider, without the dialog, and waits until that
        // load is done.
        QVERIFY(settle(s.reports().setCustomRange(from, to, 12)));
        s.backend.clearRequests();
        s.env.clock.current = QDateTime(QDate(2025, 6, 11), QTime(0, 5));
        QTest::mouseClick(s.child<QToolButton>("refreshButton"), Qt::LeftButton);
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        // A picked range is fixed dates, unlike a named period, so the new day changes nothing in
        // the query.
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).first().rawQuery,
            QByteArray("pharmacy_id=12&date_from=2025-06-03&date_to=2025-06-05"));
    }

    void closedPeriodList_arrowSteps_loadOnceWhenSettled()
    {
        Session s;
        s.open();
        QTRY_VERIFY(!s.reports().isLoading());
        s.backend.clearRequests();
        QComboBox *period = s.child<QComboBox>("periodCombo");
        period->setFocus();
        QCOMPARE(period->currentText(), QStringLiteral("This Month"));
        // Three steps lead from "This Month" to "Last 6 Months". The 60 ms between them must stay
        // shorter than the settle time, or a period passed on the way would load.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(period, Qt::Key_Down);
            QTest::qWait(60);
        }
        QCOMPARE(period->currentText(), QStringLiteral("Last 6 Months"));
        QVERIFY(!period->view()->isVisible());
        // Nothing has been sent right after the last step: the load waits for the choice to rest.
        QCOMPARE(s.reportCount(), 0);
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/reports.php"), 1));
        QVERIFY(s.backend.waitForRequestsTo(QStringLiteral("/sales_reports.php"), 1));
        // Waits longer than one more settle time, so that a second load started by an earlier step
        // would be caught by the counts below.
        QTest::qWait(ReportsSection::kPeriodSettleMs + 200);
        QCOMPARE(s.reportCount(), 1);
        // Six months include the current one: January to June, ending today.
        QCOMPARE(s.backend.requestsTo(QStringLiteral("/reports.php")).first().rawQuery,
            QByteArray("pharmacy_id=12&date_from=2025-01-01&date_to=2025-06-10"));
        QCOMPARE(s.salesCount(), 1);
        QCOMPARE(s.reports().preset(), QStringLiteral("Last 6 Months"));
    }

    void everyReport_scrollsAsOnePage()
    {
        Session s;
        QJsonArray list;
        // The lists are made far longer than the pane, with up to 40 doctors, so a table with a
        // scroll bar of its own would show itself.
        for (int i = 1; i <= 300; ++i)
            list.append(booking(i, 500, std::nullopt, "completed", 4 + i % 40, QStringLiteral("Doc %1").arg(i % 40)));
        s.backend.on("GET", "/reports.php", report(list, QJsonObject { { "total", 300 }, { "completed", 300 } }));
        QJsonObject sales = salesAnswer();
        QJsonArray daily, medicines, low;
        for (int d = 1; d <= 60; ++d)
            daily.append(QJsonObject { { "date", QDate(2025, 4, 1).addDays(d).toString(Qt::ISODate) }, { "bills", 2 },
                { "revenue", 100 + d } });
        for (int m = 0; m < 40; ++m)
            medicines.append(QJsonObject {
                { "item_name", QStringLiteral("Medicine %1").arg(m) }, { "qty_sold", 5 }, { "revenue", 400 - m } });
        for (int r = 0; r < 200; ++r)
            low.append(QJsonObject { { "item_name", QStringLiteral("Item %1").arg(r) }, { "qty", 3 },
                { "units_per_pack", 10 }, { "sales_price", 20.5 } });
        sales.insert("daily", daily);
        sales.insert("top_medicines", medicines);
        sales.insert("low_stock", low);
        sales.insert("by_category", QJsonArray { QJsonObject { { "category", "Tablets" }, { "value", 100 } } });
        s.backend.on("POST", "/sales_reports.php", Reply::json(sales));
        ReportsSection &section = s.open(nullptr, 1158);
        // Goes through reports 0 to 9, each given time for its layout before the scroll bars are
        // read.
        for (int r = 0; r < 10; ++r) {
            section.select(r);
            QWidget *panel = nullptr;
            QTRY_VERIFY((panel = section.currentPanel()));
            QTest::qWait(30);
            QList<QAbstractScrollArea *> scrolling;
            QList<QAbstractScrollArea *> areas = panel->findChildren<QAbstractScrollArea *>();
            // `findChildren` leaves out the object it is called on, so a panel that is itself a
            // scroll area is added by hand.
            if (auto *own = qobject_cast<QAbstractScrollArea *>(panel))
                areas.prepend(own);
            for (QAbstractScrollArea *a : areas) {
                // A maximum above 0 means that the content is taller than the area; areas that are
                // hidden or fit do not count.
                if (a->isVisibleTo(panel) && a->verticalScrollBar()->maximum() > 0)
                    scrolling.append(a);
            }
            QVERIFY2(scrolling.size() <= 1,
                qPrintable(QStringLiteral("report %1 scrolls in %2 places").arg(r).arg(scrolling.size())));
            // When something does scroll it must be the frame around the whole report and not a
            // table within it. A report short enough to fit has nothing to check.
            if (!scrolling.isEmpty())
                QVERIFY2(qobject_cast<ReportPanelFrame *>(scrolling.first()), qPrintable(QString::number(r)));
        }
    }

    /// Every amount a report shows, in its tiles, its tables and their
    /// footers, is written in the one money text of the reports, to the
    /// paisa: a whole-rupee tile over a two-decimal footer reads as two
    /// different figures.
    void everyReport_showsItsAmountsInOneMoneyText()
    {
        Session s;
        QJsonArray bookings;
        // Fees in steps of 350.50 and payments in steps of 100.25 leave paise in many sums, which
        // a whole-rupee text would lose.
        for (int i = 1; i <= 4; ++i)
            bookings.append(booking(
                i, 350.5 * i, 100.25 * i, i == 4 ? "cancelled" : "completed", 4 + i % 2, QStringLiteral("Mehta")));
        s.backend.on("GET", "/reports.php",
            report(bookings, QJsonObject { { "total", 4 }, { "completed", 3 }, { "cancelled", 1 } }));
        ReportsSection &section = s.open(nullptr, 1366 - 208);
        // Accepts an optional minus, the rupee sign, groups of three digits and two decimals.
        // "₹1,250.00" passes; "₹1,250" and "₹1,25,000.00" do not.
        const QRegularExpression oneText(QStringLiteral("^-?₹\\d{1,3}(,\\d{3})*\\.\\d\\d$"));
        int amounts = 0;
        // Texts that do not begin like an amount are passed over. A mismatch returns from this
        // lambda alone, so it is recorded as a failure while the loops go on to the remaining
        // cells.
        const auto check = [&](int report, const QString &where, const QString &text) {
            if (!text.startsWith(QStringLiteral("₹")) && !text.startsWith(QStringLiteral("-₹")))
                return;
            ++amounts;
            QVERIFY2(oneText.match(text).hasMatch(),
                qPrintable(
                    QStringLiteral("%1, %2: \"%3\"").arg(ReportCatalogue::entries().at(report).title, where, text)));
        };
        for (int report = 0; report < ReportCatalogue::kCount; ++report) {
            section.select(report);
            QTRY_VERIFY(section.currentPanel());
            for (FigureTileGrid *grid : section.currentPanel()->findChildren<FigureTileGrid *>())
                for (const FigureTile &tile : grid->tiles())
                    check(report, tile.caption, tile.value);
            for (FullWidthTable *t : section.currentPanel()->findChildren<FullWidthTable *>()) {
                // A table's rows and its footer are separate models, and both are read. A table
                // may have no footer model, which the loop condition below skips.
                for (const QAbstractItemModel *m : { t->sourceModel(), t->footerView()->model() }) {
                    for (int r = 0; m && r < m->rowCount(); ++r)
                        for (int c = 0; c < m->columnCount(); ++c)
                            check(report, t->objectName() + QStringLiteral(" %1,%2").arg(r).arg(c),
                                m->data(m->index(r, c), Qt::AccessibleTextRole).toString());
                }
            }
        }
        // Guards against passing on nothing: if the texts no longer began with the rupee sign, no
        // amount would be checked at all.
        QVERIFY(amounts >= 20);
    }

    /// On both counter screens (the window less the sidebar) every report's
    /// tables show all their columns, the money ones at the right included,
    /// without a sideways scroll. The list stands beside the reports from a
    /// 720 px body; at 1024 x 768 a report whose tables need more than the
    /// pane beside it is read alone (`alone` counts them), the others beside.
    void everyReport_showsItsMoneyColumnsWithoutScrolling_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("alone");
        // `alone` is the exact number of reports shown without the list. -1 leaves the number open
        // and asks just that at least one report stands beside it.
        QTest::newRow("1366 x 768") << 1366 - 208 << 0;
        QTest::newRow("1024 x 768") << 1024 - 208 << -1;
    }
    void everyReport_showsItsMoneyColumnsWithoutScrolling()
    {
        QFETCH(int, width);
        QFETCH(int, alone);
        Session s;
        QJsonArray bookings;
        // Fees up to 125,000.5 x 6 = 750,003 and one long doctor name make the columns wide, so
        // the fit is tested under strain.
        for (int i = 1; i <= 6; ++i)
            bookings.append(booking(i, 125000.5 * i, 1250.25 * i, i == 6 ? "cancelled" : "completed", 4 + i % 2,
                i % 2 ? QStringLiteral("Venkataraman Subramaniam") : QStringLiteral("Mehta")));
        s.backend.on("GET", "/reports.php",
            report(bookings, QJsonObject { { "total", 6 }, { "completed", 5 }, { "cancelled", 1 } }));
        ReportsSection &section = s.open(nullptr, width);
        // Takes 56 px off the screen height; the height decides whether a scroll bar appears and
        // takes width from the tables.
        section.resize(width, 768 - 56);
        int tables = 0;
        QStringList readAlone;
        for (int report = 0; report < ReportCatalogue::kCount; ++report) {
            section.select(report);
            QTRY_VERIFY(section.currentPanel());
            QTest::qWait(20);
            // Whether a report is wide is asked after its selection and layout, since the answer
            // can change from report to report at one window width.
            if (!section.isWide())
                readAlone << ReportCatalogue::entries().at(report).title;
            QCOMPARE(s.child<QWidget>("reportList")->isVisible(), section.isWide());
            for (FullWidthTable *t : section.currentPanel()->findChildren<FullWidthTable *>()) {
                if (!t->isVisible())
                    continue;
                ++tables;
                int sum = 0;
                for (int w : t->columnWidths())
                    sum += w;
                // The viewport is the width the columns can really use, without frame or scroll
                // bar. One pixel of excess is allowed, and the scroll bar check that follows still
                // has to hold.
                const int room = t->view()->viewport()->width();
                QVERIFY2(sum <= room + 1,
                    qPrintable(QStringLiteral("report %1 table %2: columns take %3 px of %4")
                                   .arg(report)
                                   .arg(t->objectName())
                                   .arg(sum)
                                   .arg(room)));
                QVERIFY2(t->view()->horizontalScrollBar()->maximum() == 0, qPrintable(t->objectName()));
                // A name that gives way still reads its beginning.
                for (ElidedLabel *name : t->findChildren<ElidedLabel *>())
                    QVERIFY2(name->text().size() >= 4 && name->fullText().startsWith(name->text().left(3)),
                        qPrintable(t->objectName() + QStringLiteral(": \"") + name->text() + u'"'));
                // Carries the table's rectangle into the section's coordinates: a table could fit
                // its own viewport and still reach past the window's right edge.
                const QRect inSection(t->mapTo(&section, QPoint(0, 0)), t->size());
                QVERIFY2(inSection.right() < section.width(), qPrintable(t->objectName()));
            }
        }
        // Makes sure that visible tables were found and measured, since the loop passes over
        // hidden ones.
        QVERIFY(tables >= 5);
        qInfo("read alone at %d px: %s", width, qPrintable(readAlone.join(QStringLiteral(", "))));
        if (alone >= 0)
            QCOMPARE(readAlone.size(), alone);
        else
            QVERIFY2(readAlone.size() < ReportCatalogue::kCount, "no report stands beside the list");
    }

    void collection_fitsTheCounterScreen_withItsStatusCardInView_data()
    {
        QTest::addColumn<int>("width");
        // 1366 x 768 less the sidebar and the title bar; less a window frame and
        // a scroll bar too, where the tiles fall to two columns of 390 px.
        QTest::newRow("1366 wide") << 1366 - 208;
        // 17 px narrower than the row above, which is enough to change the number of tile columns
        // and so the height above the status card.
        QTest::newRow("two columns of tiles") << 1141;
    }
    void collection_fitsTheCounterScreen_withItsStatusCardInView()
    {
        QFETCH(int, width);
        Session s;
        ReportsSection &section = s.open(nullptr, width);
        section.resize(width, 768 - 56);
        auto *panel = qobject_cast<CollectionPanel *>(section.currentPanel());
        // The panel may be replaced while the answer comes in, so the pointer is taken again until
        // it is there.
        QTRY_VERIFY((panel = qobject_cast<CollectionPanel *>(section.currentPanel())));
        QTest::qWait(50);
        QLabel *chip = panel->findChild<QLabel *>("statusCancelled");
        QVERIFY(chip);
        // Maps the chip into the viewport, whose rectangle is what can be seen without scrolling;
        // the chip has to lie in it completely.
        const QRect inView = QRect(chip->mapTo(panel->viewport(), QPoint(0, 0)), chip->size());
        QVERIFY2(panel->viewport()->rect().contains(inView),
            qPrintable(QStringLiteral("status chip at %1, viewport %2 high")
                           .arg(inView.bottom())
                           .arg(panel->viewport()->height())));
    }

    void exports_csvGoldenAndPrintReadBack_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QStringList>("printed");
        // The printed table as pdftotext lays it out: one line per row, a blank line between rows.
        const auto rowsOf = [](const QString &title, const QStringList &rows) {
            // Headed by the pharmacy, then the title and the period.
            QStringList out { QStringLiteral("Shanti Medical Hall"), QString(), title,
                QStringLiteral("01/06/2025 → 10/06/2025 • Generated 2025-06-10 14:30:05.250"), QString(),
                QStringLiteral("Metric | Value") };
            // Each row is preceded by an empty line, as in the text read back from the PDF, so the
            // lists can be compared line by line.
            for (const QString &row : rows)
                out << QString() << row;
            return out;
        };
        QTest::newRow("collection") << 0 << "collection_summary.csv"
                                    << rowsOf(QStringLiteral("Collection Summary"),
                                           { "Total bookings | 4", "Expected | ₹1,500.00", "Collected | ₹400.00",
                                               "Due | ₹1,100.00", "Collection rate | 26.7%", "Pending | 1",
                                               "Confirmed | 1", "Completed | 1", "Cancelled | 1" });
        // The average is again revenue over bills, 1,000 / 4 = ₹250.00, so the printed row agrees
        // with the tile on screen.
        QTest::newRow("sales summary") << 5 << "sales_summary.csv"
                                       << rowsOf(QStringLiteral("Sales Summary"),
                                              { "Bills | 4", "Revenue | ₹1,000.00", "Collected | ₹900.00",
                                                  "Due | ₹100.00", "GST | ₹48.00", "Discount | ₹12.00",
                                                  "Items sold | 9", "Avg bill | ₹250.00" });
    }
    void exports_csvGoldenAndPrintReadBack()
    {
        QFETCH(int, report);
        QFETCH(QString, golden);
        QFETCH(QStringList, printed);
        Session s;
        QVariantMap args { { QStringLiteral("report"), report } };
        ReportsSection &section = s.open(&args);
        QWidget *panel = nullptr;
        QTRY_VERIFY((panel = section.currentPanel()));
        auto *buttons = panel->findChild<ExportButtons *>();
        QVERIFY(buttons);

        QTemporaryDir dir;
        // The path is given without an extension, and the export is expected to add ".csv" to it.
        const QString path = dir.filePath(QStringLiteral("report"));
        // The answer must be ready before the click, since the file dialog is asked during it.
        s.env.dialogs.setNextAnswer(path);
        QTest::mouseClick(buttons->csvButton(), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(path + QStringLiteral(".csv")));
        // Compares the whole file with the stored one, so a change in separators, line ends or
        // number form shows up as well as a wrong figure.
        QCOMPARE(readAll(path + QStringLiteral(".csv")), readAll(dataFile(golden)));

        QTest::mouseClick(buttons->printButton(), Qt::LeftButton);
        // The test printer writes a PDF for each print job, and one click must make exactly one.
        // Its text is read back, so the printout is checked as a reader would find it.
        QTRY_COMPARE(s.env.printer.pdfFiles.size(), 1);
        QStringList lines;
        for (const QString &line : pdfLines(s.env.printer.pdfFiles.first())) {
            // Cells stand apart by runs of blanks; each line keeps its cells in order.
            lines.append(line.trimmed()
                             .split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts)
                             .join(QStringLiteral(" | ")));
        }
        QCOMPARE(lines, printed);
    }
};

QTEST_MAIN(TestReportsSection)
#include "test_reports_section.moc"
