/*
 * Drives a doctor's detail panel with real clicks and keys against a fake backend, then checks
 * what was sent and what is shown. Each test queues its answers on a fresh desk before opening the
 * panel, because opening can already ask for slots. Current and expired slots share one address,
 * so the handler and the helpers that read back requests sort them by whether the body has an
 * "expired" field. The clock stands at 5 March 2025, which fixes the day labels and date ranges.
 * Answers arrive asynchronously, so the tests wait for loading to end or retry a check before
 * relying on the result.
 */
#include "day_change.h"
#include "doctor_provider.h"
#include "doctors/doctor_detail_panel.h"
#include "doctors/slot_board.h"
#include "doctors/slot_groups.h"
#include "doctors_test_support.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Reply = FakeBackend::Reply;

namespace
{

// Both lists are asked for here, so a plain count of requests to this path covers the two
// together: opening the panel gives 2.
const QString kSlots = QStringLiteral("/slots.php");
const QString kDelete = QStringLiteral("/delete_slots.php");

// Keeps the list's own order, so a comparison with the result checks the sorting as well as the
// contents.
QList<int> slotIds(const QList<SlotModel> &list)
{
    QList<int> ids;
    for (const SlotModel &s : list)
        ids.append(s.slotId);
    return ids;
}

/// `count` expired slots from `firstId`, a week back, five minutes each.
QList<QJsonObject> expiredSlots(int firstId, int count)
{
    QList<QJsonObject> list;
    for (int i = 0; i < count; ++i) {
        // A day holds 100 slots, after which the time starts again at 09:00 and the date moves on.
        // For i = 199 that is 17:15 on 2025-02-27. Counts up to 300 stay within February.
        const QTime start = QTime(9, 0).addSecs(300 * (i % 100));
        list.append(slotJson(firstId + i, QStringLiteral("2025-02-%1").arg(26 + i / 100, 2, 10, QLatin1Char('0')),
            start.toString(QStringLiteral("HH:mm:ss")), start.addSecs(300).toString(QStringLiteral("HH:mm:ss"))));
    }
    return list;
}

} // namespace

/// A panel for doctor 4 whose slot answers the test sets per tab: the
/// current slots and the expired pages by offset, told apart by the body.
struct PanelDesk : ClinicDesk {
    // The handler keeps a pointer to this desk and reads the queues at the time of each request,
    // so a test may refill them after opening. The desk must therefore stay at one address while
    // the backend can still call it.
    explicit PanelDesk(bool loggedIn = true)
        : ClinicDesk(loggedIn)
    {
        env.clock.current = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
        backend.respond("POST", kSlots, [this](const FakeBackend::Request &r) -> std::optional<Reply> {
            const QJsonObject body = r.json();
            // Queued answers are used up one per request; after that the standing answer is given
            // however often the panel reloads.
            if (!body.contains(QStringLiteral("expired")))
                return current.isEmpty() ? currentStanding : current.takeFirst();
            const int offset = body.value(QStringLiteral("offset")).toInt();
            // The key is looked up first because operator[] on a QHash would insert an empty entry
            // for an offset no test has set. An unset or used-up offset falls through to an empty
            // page with a total of 0.
            if (expired.contains(offset) && !expired[offset].isEmpty())
                return expired[offset].takeFirst();
            return slotsReply({}, 0);
        });
    }

    // Call it once per desk, after the answers are set: the window takes a single layout. The
    // window is the panel's parent and owns it, so the pointer kept here must not be deleted.
    DoctorDetailPanel *open(
        const QJsonObject &doctor = doctorJson(4, QStringLiteral("Mehta"), QStringLiteral("Cardiologist")))
    {
        panel = new DoctorDetailPanel(DoctorModel::fromJson(doctor), &window);
        window.setLayout(new QVBoxLayout);
        window.layout()->addWidget(panel);
        panel->show();
        return panel;
    }
    // Waits until none of the three loads is running and returns false on a timeout. It returns at
    // once when nothing is loading, so it belongs after the step that starts a load. It needs
    // open() to have been called.
    bool settled() const
    {
        return QTest::qWaitFor(
            [this] { return !panel->isLoadingCurrent() && !panel->isLoadingExpired() && !panel->isLoadingMore(); },
            TestWait::acrossProcessMs);
    }
    // The bodies of the current-slot requests in the order they were sent, sorted out by the same
    // "expired" field the handler looks at.
    QList<QJsonObject> currentBodies() const
    {
        QList<QJsonObject> out;
        for (const auto &r : backend.requestsTo(kSlots))
            if (!r.json().contains(QStringLiteral("expired")))
                out.append(r.json());
        return out;
    }
    // Repeats are kept, so a refresh shows up as another 0: first page, second page and refresh
    // read 0, 200, 0.
    QList<int> expiredOffsets() const
    {
        QList<int> out;
        for (const auto &r : backend.requestsTo(kSlots))
            if (r.json().contains(QStringLiteral("expired")))
                out.append(r.json().value(QStringLiteral("offset")).toInt());
        return out;
    }
    // Chips are found by their rectangle on the board, so the click goes to the viewport at the
    // chip's centre. An empty rectangle means the slot is not on the board; the check then fails
    // the test, but by default returns from this helper alone and the caller runs on.
    void click(SlotBoard *board, int slotId)
    {
        const QRect r = board->chipRect(slotId);
        QVERIFY2(!r.isEmpty(), "chip not shown");
        QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Push buttons are the usual case; the refresh buttons need QToolButton named as the type.
    template <typename T = QPushButton> T *button(const char *name) { return child<T>(panel, name); }

    // One-off answers for current slots, first in, first out; they go before the standing one.
    QList<Reply> current;
    Reply currentStanding = slotsReply({});
    // Keyed by the offset asked for. Several answers under one offset serve repeated requests for
    // that page, such as a refresh of page 0.
    QHash<int, QList<Reply>> expired;
    DoctorDetailPanel *panel = nullptr;
};

class TestDoctorsDetailPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelDesk> desk;

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so no queue,
    // request log or selection carries over.
    void init() { desk = std::make_unique<PanelDesk>(); }
    void cleanup() { desk.reset(); }

    void open_asksTheThreeDaysAndTheExpiredAndGroupsByDate()
    {
        // The answer is deliberately out of date order, and slot 6 has no date at all. The panel
        // has to sort the groups itself and put the undated slot under "unknown" at the end.
        desk->current = { slotsReply({ slotJson(5, "2025-03-09", "09:00:00", "09:15:00"),
            slotJson(1, "2025-03-05", "09:00:00", "09:15:00"), slotJson(2, "2025-03-05", "09:15:00", "09:30:00", true),
            slotJson(3, "2025-03-06", "10:00:00", "10:15:00", false, true), slotJson(4, "2025-03-07", "11:00", "11:15"),
            QJsonObject { { "slot_id", 6 }, { "start_time", "9:00" }, { "end_time", "" } } }) };
        DoctorDetailPanel *panel = desk->open();
        QVERIFY(desk->settled());
        QVERIFY(desk->backend.waitForRequestsTo(kSlots, 2));
        QCOMPARE(desk->currentBodies().size(), 1);
        for (const auto &r : desk->backend.requestsTo(kSlots)) {
            // Bodies are compared byte for byte, so the order of the fields counts too. The range
            // includes both ends: 5 to 7 March is three days.
            const QByteArray expected = r.json().contains("expired")
                ? R"({"pharmacy_id":12,"doctor_id":4,"limit":200,"offset":0,"expired":1})"
                : R"({"pharmacy_id":12,"doctor_id":4,"limit":200,"offset":0,"date":"2025-03-05","date_to":"2025-03-07"})";
            QCOMPARE(r.body, expected);
        }
        QCOMPARE(panel->currentBoard()->groupLabels(),
            (QStringList { "Today", "Tomorrow", "Day After", "09 Mar", "unknown" }));
        // Slot 2 is booked and still listed; booking affects what can be selected, not what is
        // shown.
        QCOMPARE(slotIds(panel->currentBoard()->groups().first().slotList), (QList<int> { 1, 2 }));
        QCOMPARE(child<QLabel>(panel, "doctorName")->text(), QStringLiteral("Dr. Mehta"));
        // These numbers come from the doctor's record and not from the loaded slots: today has two
        // slots here, one of them booked, and the chip still says 0.
        QCOMPARE(child<QLabel>(panel, "countsChipText")->text(),
            QStringLiteral("Today: 0 \u2022 Tomorrow: 0 \u2022 Week: 0"));
        QVERIFY(child<QWidget>(panel, "feeChip")->isHidden());
        // Nothing expired: the tab says so.
        child<QTabWidget>(panel, "slotTabs")->setCurrentIndex(1);
        // The expired answer may come later than the tab change, hence the retry.
        QTRY_VERIFY(child<QLabel>(panel, "expiredEmpty")->isVisible());
        QCOMPARE(child<QLabel>(panel, "expiredEmpty")->text(), QStringLiteral("No expired slots found (last 7 days)."));
    }

    void pastMidnight_todayIsTheNewDay()
    {
        desk->current = { slotsReply(
            { slotJson(1, "2025-03-05", "09:00:00", "09:15:00"), slotJson(2, "2025-03-06", "10:00:00", "10:15:00") }) };
        DoctorDetailPanel *panel = desk->open();
        QVERIFY(desk->settled());
        QCOMPARE(panel->currentBoard()->groupLabels(), (QStringList { "Today", "Tomorrow" }));
        // DayChange is one instance for the whole process. It is checked on the old day before the
        // requests are counted, so the next check is the one that crosses from 5 to 6 March.
        DayChange::instance().checkNow();
        const qsizetype asked = desk->currentBodies().size();

        // The counter PC stays on over night.
        desk->current = { slotsReply({ slotJson(2, "2025-03-06", "10:00:00", "10:15:00") }) };
        desk->env.clock.current = desk->env.clock.current.addDays(1);
        DayChange::instance().checkNow();
        // Exactly one more request is expected from the change of day, and its range moves along
        // to 6 to 8 March.
        QTRY_COMPARE(desk->currentBodies().size(), asked + 1);
        QCOMPARE(desk->currentBodies().last().value("date").toString(), QStringLiteral("2025-03-06"));
        QCOMPARE(desk->currentBodies().last().value("date_to").toString(), QStringLiteral("2025-03-08"));
        // Slot 2 has not changed its date; its group moves from "Tomorrow" to "Today" because the
        // day did.
        QTRY_COMPARE(panel->currentBoard()->groupLabels(), (QStringList { "Today" }));
    }

    void dateLabel_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("label");
        QTest::newRow("today") << "2025-03-05"
                               << "Today";
        QTest::newRow("tomorrow") << "2025-03-06"
                                  << "Tomorrow";
        QTest::newRow("day after") << "2025-03-07"
                                   << "Day After";
        QTest::newRow("another day") << "2025-03-08"
                                     << "08 Mar";
        // A month number without a name is shown as the number, while one that is zero or
        // unreadable leaves the month empty and the space after the day in place.
        QTest::newRow("month beyond twelve") << "2025-13-08"
                                             << "08 13";
        QTest::newRow("month not a number") << "2025-xx-08"
                                            << "08 ";
        QTest::newRow("month zero") << "2025-00-08"
                                    << "08 ";
        // Text that does not split into year, month and day comes back unchanged, which is how the
        // group of undated slots keeps its name.
        QTest::newRow("not three parts") << "unknown"
                                         << "unknown";
    }
    void dateLabel()
    {
        QFETCH(QString, date);
        // Today is passed in, so the labels do not depend on the clock. QTEST compares the result
        // with the row's "label" column.
        QTEST(slotDateLabel(date, QDate(2025, 3, 5)), "label");
    }

    // One button goes through three states. The first press enters selection mode with nothing
    // picked, so deleting stays disabled; the second picks every slot that is not booked; the
    // third empties the selection and leaves the mode.
    void selectAll_picksTheFreeSlotsAndASecondPressClears()
    {
        desk->currentStanding = slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15"),
            slotJson(2, "2025-03-05", "09:15", "09:30", true), slotJson(3, "2025-03-05", "09:30", "09:45", false, true),
            slotJson(4, "2025-03-05", "09:45", "10:00"), slotJson(5, "2025-03-05", "10:00", "10:15", true) });
        desk->open();
        QVERIFY(desk->settled());
        QPushButton *select = desk->button("currentSelectButton");
        QCOMPARE(select->text(), QStringLiteral("Select"));
        QTest::mouseClick(select, Qt::LeftButton);
        QVERIFY(desk->panel->selection().isActive());
        QCOMPARE(select->text(), QStringLiteral("Select all"));
        QVERIFY(!desk->button("addSlotsButton")->isVisible());
        QVERIFY(!desk->button("deleteSlotsButton")->isEnabled());
        QTest::mouseClick(select, Qt::LeftButton);
        // Slots 2 and 5 are booked and left out.
        QCOMPARE(desk->panel->selection().ids(), (QList<int> { 1, 3, 4 }));
        QCOMPARE(child<QLabel>(desk->panel, "selectedCount")->text(), QStringLiteral("3 selected"));
        QVERIFY(desk->button("deleteSlotsButton")->isEnabled());
        QTest::mouseClick(select, Qt::LeftButton);
        QVERIFY(!desk->panel->selection().isActive());
        QVERIFY(desk->panel->selection().ids().isEmpty());
        QVERIFY(desk->button("addSlotsButton")->isVisible());
    }

    void chips_toggleInSelectionModeOnlyAndNeverWhenBooked()
    {
        desk->currentStanding = slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15"),
            slotJson(2, "2025-03-05", "09:15", "09:30", true), slotJson(3, "2025-03-06", "09:30", "09:45") });
        desk->open();
        QVERIFY(desk->settled());
        SlotBoard *board = desk->panel->currentBoard();
        // Outside selection mode a click on a chip neither selects it nor starts the mode.
        desk->click(board, 1);
        QVERIFY(!desk->panel->selection().isActive());
        QTest::mouseClick(desk->button("currentSelectButton"), Qt::LeftButton);
        desk->click(board, 2);
        desk->click(board, 3);
        desk->click(board, 1);
        // The ids stand in the order of the clicks, 3 before 1, and the click on booked slot 2
        // left no trace.
        QCOMPARE(desk->panel->selection().ids(), (QList<int> { 3, 1 }));
        // By keys as well: Home reaches the first chip, Space toggles it.
        board->setFocus();
        QTest::keyClick(board, Qt::Key_Home);
        QTest::keyClick(board, Qt::Key_Space);
        QCOMPARE(desk->panel->selection().ids(), (QList<int> { 3 }));
        // Taking away the last picked slot ends selection mode by itself, and the add and edit
        // buttons come back.
        desk->click(board, 3);
        QVERIFY(!desk->panel->selection().isActive());
        QVERIFY(desk->button("addSlotsButton")->isVisible());
        QVERIFY(desk->button("editDoctorButton")->isVisible());
    }

    // Both tabs work on one selection. The mode is already on from the current tab, so a single
    // press in the expired tab selects all there, and slot 1 drops out instead of being joined by
    // the three expired ones.
    void selectionCrossesTabs_selectAllInTheOtherTabReplacesIt()
    {
        desk->currentStanding = slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15") });
        desk->expired[0] = { slotsReply(expiredSlots(100, 3)) };
        desk->open();
        QVERIFY(desk->settled());
        QTest::mouseClick(desk->button("currentSelectButton"), Qt::LeftButton);
        desk->click(desk->panel->currentBoard(), 1);
        child<QTabWidget>(desk->panel, "slotTabs")->setCurrentIndex(1);
        QTest::mouseClick(desk->button("expiredSelectButton"), Qt::LeftButton);
        QCOMPARE(desk->panel->selection().ids(), (QList<int> { 100, 101, 102 }));
    }

    void deleteSelected_asksSendsInPickOrderAndReloads()
    {
        desk->currentStanding = slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15"),
            slotJson(2, "2025-03-05", "09:15", "09:30"), slotJson(3, "2025-03-05", "09:30", "09:45") });
        desk->backend.on("POST", kDelete, Reply::json(QByteArray(R"({"success":true})")));
        desk->open();
        QVERIFY(desk->settled());
        QTest::mouseClick(desk->button("currentSelectButton"), Qt::LeftButton);
        desk->click(desk->panel->currentBoard(), 3);
        desk->click(desk->panel->currentBoard(), 1);
        // Counted once opening has settled, so the two requests expected later belong to the
        // reload after the delete.
        const int loadsBefore = int(desk->backend.requestsTo(kSlots).size());

        // Cancel first: nothing is sent and the selection stays.
        QTest::mouseClick(desk->button("deleteSlotsButton"), Qt::LeftButton);
        // The click has to return while the question is still open, or this line would never be
        // reached; the panel must therefore ask without blocking.
        QDialog *ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        // This is the object name Qt gives the informative text of a QMessageBox.
        QVERIFY(child<QLabel>(ask, "qt_msgbox_informativelabel")->text() == QStringLiteral("Delete 2 slot(s)?"));
        child<QPushButton>(ask, "cancelButton")->click();
        // That nothing is sent cannot be waited for, so a wrong request gets a moment to arrive
        // before the check.
        QTest::qWait(100);
        QVERIFY(desk->backend.requestsTo(kDelete).isEmpty());
        QCOMPARE(desk->panel->selection().ids(), (QList<int> { 3, 1 }));

        QTest::mouseClick(desk->button("deleteSlotsButton"), Qt::LeftButton);
        ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        child<QPushButton>(ask, "confirmButton")->click();
        QVERIFY(desk->backend.waitForRequestsTo(kDelete, 1));
        // The ids go out in the order they were picked and are not sorted.
        QCOMPARE(desk->backend.requestsTo(kDelete).first().body,
            QByteArray(R"({"pharmacy_id":12,"doctor_id":4,"slot_ids":[3,1]})"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Slots deleted")));
        QVERIFY(desk->backend.waitForRequestsTo(kSlots, loadsBefore + 2));
        QVERIFY(!desk->panel->selection().isActive());
    }

    // A refusal arrives as an ordinary answer with success false. The server's message is shown,
    // nothing is reloaded, and the selection and the delete button stay ready for another try.
    void refusedDelete_showsTheMessageAndKeepsTheSelection()
    {
        desk->currentStanding = slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15") });
        desk->backend.on("POST", kDelete, Reply::json(QByteArray(R"({"success":false,"message":"Slot is booked"})")));
        desk->open();
        QVERIFY(desk->settled());
        QTest::mouseClick(desk->button("currentSelectButton"), Qt::LeftButton);
        desk->click(desk->panel->currentBoard(), 1);
        const int loadsBefore = int(desk->backend.requestsTo(kSlots).size());
        QTest::mouseClick(desk->button("deleteSlotsButton"), Qt::LeftButton);
        QDialog *ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        child<QPushButton>(ask, "confirmButton")->click();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Slot is booked")));
        QVERIFY(!toastTexts().contains(QStringLiteral("Slots deleted")));
        QCOMPARE(desk->panel->selection().ids(), (QList<int> { 1 }));
        QVERIFY(desk->button("deleteSlotsButton")->isEnabled());
        QCOMPARE(int(desk->backend.requestsTo(kSlots).size()), loadsBefore);
    }

    void slotBookedMeanwhile_leavesTheSelectionBeforeDeleting()
    {
        // The first answer serves the opening, the second the refresh; between them slot 2 becomes
        // booked.
        desk->current = {
            slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15"), slotJson(2, "2025-03-05", "09:15", "09:30") }),
            slotsReply(
                { slotJson(1, "2025-03-05", "09:00", "09:15"), slotJson(2, "2025-03-05", "09:15", "09:30", true) })
        };
        desk->backend.on("POST", kDelete, Reply::json(QByteArray(R"({"success":true})")));
        desk->open();
        QVERIFY(desk->settled());
        QTest::mouseClick(desk->button("currentSelectButton"), Qt::LeftButton);
        desk->click(desk->panel->currentBoard(), 2);
        desk->click(desk->panel->currentBoard(), 1);
        QTest::mouseClick(desk->button<QToolButton>("currentRefreshButton"), Qt::LeftButton);
        QVERIFY(desk->settled());
        // Slots 2 and 1 were picked. The refreshed list shows 2 as booked, so it leaves the
        // selection and the delete request carries slot 1 alone.
        QTRY_COMPARE(desk->panel->selection().ids(), (QList<int> { 1 }));
        QTest::mouseClick(desk->button("deleteSlotsButton"), Qt::LeftButton);
        QDialog *ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        child<QPushButton>(ask, "confirmButton")->click();
        QVERIFY(desk->backend.waitForRequestsTo(kDelete, 1));
        QCOMPARE(desk->backend.requestsTo(kDelete).first().json().value("slot_ids").toArray(), (QJsonArray { 1 }));
    }

    void olderCurrentAnswer_neverOverwritesANewerOne()
    {
        // The answer to the opening request is held back for 900 ms, the one to the refresh is
        // not, so they arrive in reverse order.
        desk->current
            = { slotsReply({ slotJson(1, "2025-03-05", "09:00", "09:15"), slotJson(2, "2025-03-05", "09:15", "09:30") },
                    std::nullopt, 900),
                  slotsReply({ slotJson(2, "2025-03-05", "09:15", "09:30") }) };
        desk->open();
        // Both opening requests must have reached the backend before the refresh. Otherwise the
        // refresh could take the slow answer from the queue and the order under test would not
        // come about.
        QVERIFY(desk->backend.waitForRequestsTo(kSlots, 2));
        QTest::mouseClick(desk->button<QToolButton>("currentRefreshButton"), Qt::LeftButton);
        QTRY_COMPARE(desk->currentBodies().size(), 2);
        QTRY_COMPARE(slotIds(desk->panel->currentSlots()), (QList<int> { 2 }));
        // Longer than the 900 ms delay, so the old answer has arrived by now and must have been
        // ignored. The loading state must not be left on by it either.
        QTest::qWait(1200);
        QCOMPARE(slotIds(desk->panel->currentSlots()), (QList<int> { 2 }));
        QVERIFY(!desk->panel->isLoadingCurrent());
    }

    void expiredPages_loadAsTheListScrollsToItsEnd()
    {
        // The total of 450 makes pages of 200, 200 and 50, at offsets 0, 200 and 400.
        desk->expired[0] = { slotsReply(expiredSlots(1000, 200), 450) };
        desk->expired[200] = { slotsReply(expiredSlots(1200, 200), 450) };
        desk->expired[400] = { slotsReply(expiredSlots(1400, 50), 450) };
        desk->open();
        desk->window.resize(900, 600);
        child<QTabWidget>(desk->panel, "slotTabs")->setCurrentIndex(1);
        QVERIFY(desk->settled());
        SlotBoard *board = desk->panel->expiredBoard();
        QCOMPARE(desk->panel->expiredSlots().size(), 200);
        // The footer stays empty while there are more pages to fetch.
        QCOMPARE(board->footer(), QString());
        for (int page = 0; page < 2; ++page) {
            // The scroll range is 0 until the board has laid out its chips, and moving to a
            // maximum of 0 would not scroll at all.
            QTRY_VERIFY(board->verticalScrollBar()->maximum() > 0);
            board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
            QVERIFY(desk->settled());
        }
        QCOMPARE(desk->expiredOffsets(), (QList<int> { 0, 200, 400 }));
        QCOMPARE(desk->panel->expiredSlots().size(), 450);
        QCOMPARE(board->footer(), QStringLiteral("450 of 450 loaded"));
        // Going to the top first makes the next step a real move: a scroll bar sends no change
        // when set to the value it already has. With all 450 loaded, reaching the end again must
        // not ask for a fourth page.
        board->verticalScrollBar()->setValue(0);
        board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
        QTest::qWait(200);
        QCOMPARE(desk->expiredOffsets().size(), 3);
    }

    void fullFirstPage_showsTheFooterAndAsksNoMore()
    {
        // A page filled to the limit of 200 does not by itself mean that more follow; the total of
        // 200 says the list is complete.
        desk->expired[0] = { slotsReply(expiredSlots(1000, 200), 200) };
        desk->open();
        child<QTabWidget>(desk->panel, "slotTabs")->setCurrentIndex(1);
        QVERIFY(desk->settled());
        SlotBoard *board = desk->panel->expiredBoard();
        QCOMPARE(board->footer(), QStringLiteral("200 of 200 loaded"));
        board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
        QTest::qWait(200);
        QCOMPARE(desk->expiredOffsets(), (QList<int> { 0 }));
    }

    void expiredRefresh_dropsAFurtherPageStillOnTheWay()
    {
        // Offset 0 is asked for twice: 200 of 450 slots on opening, then 20 of 20 on refresh. The
        // page at offset 200 is held back for 900 ms so that the refresh overtakes it.
        desk->expired[0] = { slotsReply(expiredSlots(1000, 200), 450), slotsReply(expiredSlots(5000, 20), 20) };
        desk->expired[200] = { slotsReply(expiredSlots(1200, 200), 450, 900) };
        desk->open();
        child<QTabWidget>(desk->panel, "slotTabs")->setCurrentIndex(1);
        QVERIFY(desk->settled());
        SlotBoard *board = desk->panel->expiredBoard();
        QTRY_VERIFY(board->verticalScrollBar()->maximum() > 0);
        board->verticalScrollBar()->setValue(board->verticalScrollBar()->maximum());
        // Not retried: the further load must already be marked as running when the scroll call
        // returns.
        QVERIFY(desk->panel->isLoadingMore());
        // The further page has to be on its way before the refresh, or there would be nothing to
        // drop.
        QTRY_COMPARE(desk->expiredOffsets(), (QList<int> { 0, 200 }));
        QTest::mouseClick(desk->button<QToolButton>("expiredRefreshButton"), Qt::LeftButton);
        QTRY_COMPARE(desk->expiredOffsets(), (QList<int> { 0, 200, 0 }));
        QVERIFY(desk->settled());
        // By now the late page has arrived. If it were still appended, the list would hold 220
        // slots instead of 20.
        QTest::qWait(1200);
        QCOMPARE(slotIds(desk->panel->expiredSlots()).first(), 5000);
        QCOMPARE(desk->panel->expiredSlots().size(), 20);
        QCOMPARE(board->footer(), QStringLiteral("20 of 20 loaded"));
    }

    void deactivate_asksWithoutPromisingReversal()
    {
        desk->backend.on("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":true})")));
        // Deactivating reloads the doctors, and that request goes to the same path with GET.
        desk->backend.on("GET", "/doctors.php", doctorsReply({}));
        desk->open();
        QSignalSpy deactivated(desk->panel, &DoctorDetailPanel::doctorDeactivated);
        QTest::mouseClick(desk->button("deleteDoctorButton"), Qt::LeftButton);
        QDialog *ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QStringLiteral("Delete Doctor"));
        QCOMPARE(child<QLabel>(ask, "qt_msgbox_informativelabel")->text(), QStringLiteral("Deactivate Dr. Mehta?"));
        child<QPushButton>(ask, "confirmButton")->click();
        QTRY_COMPARE(deactivated.size(), 1);
        // The first request to this path is the deactivation itself. Here the doctor's id is sent
        // as text, unlike the number in the slot requests.
        QCOMPARE(desk->backend.requestsTo("/doctors.php").first().body,
            QByteArray(R"({"action":"delete","doctor_id":"4"})"));
        QVERIFY(desk->backend.requestsTo("/doctors.php").size() >= 2); // the reload came before the signal
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Doctor deactivated")));
    }

    void refusedDeactivation_showsTheMessage()
    {
        desk->backend.on(
            "POST", "/doctors.php", Reply::json(QByteArray(R"({"success":false,"message":"Has bookings"})")));
        desk->open();
        QSignalSpy deactivated(desk->panel, &DoctorDetailPanel::doctorDeactivated);
        QTest::mouseClick(desk->button("deleteDoctorButton"), Qt::LeftButton);
        QDialog *ask = waitForDialog("destructiveQuestion");
        QVERIFY(ask);
        child<QPushButton>(ask, "confirmButton")->click();
        // The message shows that the refusal has been handled, so the check for no signal after it
        // is not made too early.
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Has bookings")));
        QCOMPARE(deactivated.size(), 0);
    }

    void noPharmacy_sendsNothingAndShowsBothEmptyStates()
    {
        // init() has already built a logged-in desk. It is destroyed first because a plain
        // assignment would construct the second desk while the first still exists.
        desk.reset();
        desk = std::make_unique<PanelDesk>(false);
        desk->open();
        QTest::qWait(300);
        QVERIFY(desk->backend.requestsTo(kSlots).isEmpty());
        QVERIFY(child<QLabel>(desk->panel, "currentEmpty")->isVisible());
        // The expired tab is not in front, so its label is not visible even when it is the page
        // chosen. The stack inside the tab is asked for its current page instead.
        auto *stack = child<QTabWidget>(desk->panel, "slotTabs")->widget(1)->findChild<QStackedWidget *>();
        QCOMPARE(stack->currentWidget(), child<QLabel>(desk->panel, "expiredEmpty")->parentWidget());
    }

    void header_showsTheDoctorsParticulars()
    {
        // The record is uneven on purpose: a lower-case name still gives the avatar "M", an empty
        // specialization hides its label, the week count is read although it is text, and the
        // count for tomorrow is shown as 0.
        QJsonObject doctor = doctorJson(4, QStringLiteral("mehta"), QString(), 500, QStringLiteral("9876543210"));
        doctor.insert("qualification", "MD");
        doctor.insert("today_bookings", 3);
        doctor.insert("week_bookings", "9");
        desk->open(doctor);
        QCOMPARE(child<QLabel>(desk->panel, "doctorAvatar")->text(), QStringLiteral("M"));
        // isHidden() tells whether the label itself was hidden, whatever the state of its parents.
        QVERIFY(child<QLabel>(desk->panel, "doctorSpecialization")->isHidden());
        QCOMPARE(child<QLabel>(desk->panel, "qualificationChipText")->text(), QStringLiteral("MD"));
        QCOMPARE(child<QLabel>(desk->panel, "mobileChipText")->text(), QStringLiteral("9876543210"));
        QCOMPARE(child<QLabel>(desk->panel, "feeChipText")->text(), QStringLiteral("\u20B9500"));
        QCOMPARE(child<QLabel>(desk->panel, "countsChipText")->text(),
            QStringLiteral("Today: 3 \u2022 Tomorrow: 0 \u2022 Week: 9"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDoctorsDetailPanel)
#include "test_doctors_detail_panel.moc"
