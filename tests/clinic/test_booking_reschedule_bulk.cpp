/*
 * Works the reschedule dialog and the bulk date dialog through their own widgets against a fake
 * backend, and compares what they show with the raw requests they send. A test first registers its
 * answers on the session's backend, because a dialog starts to load as soon as it opens. A helper
 * then opens the dialog and waits for that first load, and the test clicks or types its way to a
 * save. The Future<bool> from the opening call settles when the dialog is done and tells whether
 * something was changed. Toasts and question windows are looked up by their text or object name.
 */
#include "booking_view_fixture.h"

#include "bookings/bookings_section.h"
#include "bookings/bulk_edit_dialog.h"
#include "date_pick_dialog.h"
#include "month_calendar.h"
#include "bookings/reschedule_dialog.h"
#include "bookings/time_pick_dialog.h"
#include "retry_bar.h"
#include "tab_walk.h"
#include "toast_card.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

using namespace BookingViewTest;

namespace
{

// Zero-padded form, the one the expected request bodies hold, so a computed day can be pasted into
// a byte-for-byte comparison: 4 March 2025 gives "2025-03-04".
QString key(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

// The time carries seconds on purpose: the list row built from this must read "10:00", which shows
// that the dialog cuts them off.
QJsonObject appointment(int id, const QString &name)
{
    return QJsonObject { { "booking_id", id }, { "patient_name", name }, { "patient_phone", "98765" },
        { "booking_time", "10:00:00" }, { "status", "pending" } };
}

/// Picks `day` in the open date picker by keys.
bool pickDay(const QDate &day)
{
    // A picker that does not open gives false here, so the caller's QVERIFY fails in place of a
    // null pointer being followed.
    auto *picker = waitForWindow<DatePickDialog>("datePickDialog");
    if (!picker)
        return false;
    picker->calendar()->setSelectedDate(day);
    QToolButton *button = picker->calendar()->selectedButton();
    // The selection is read back before Return is pressed. If the calendar ended on another day or
    // has no button for this one, the pick stops here and no wrong date gets confirmed.
    if (!button || picker->calendar()->selectedDate() != day)
        return false;
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    // Return has to close the picker as well as choose the day. A window left open would sit in
    // front of the dialog for the rest of the test.
    if (!noWindow("datePickDialog"))
        return false;
    QTest::qWait(20); // the pick reaches its view on the next turn of the loop
    return true;
}

} // namespace

// Holds one session and one host widget, rebuilt by init() for each test function and each data
// row, so request counts and registered answers do not leak from one case to the next.
class TestBookingRescheduleBulk : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;
    // Parent of the dialogs that the helpers open. It is declared after the session, so plain
    // member destruction also takes the widgets down before the backend they talk to.
    std::unique_ptr<QWidget> host;

    // The date goes in as raw text, so a table row can pass "2025-3-4" unchanged. The insert
    // replaces any time the fixture set. The result of fromJson is dereferenced unchecked, so the
    // arguments must make a booking that it accepts.
    BookingModel booking(const QString &date, const QString &time)
    {
        QJsonObject o = bookingJson(1, "confirmed", 4, 2, date);
        o.insert("booking_time", time);
        return *BookingModel::fromJson(o);
    }

    // Returns null when no dialog appears, so callers check the pointer first. The wait ends when
    // loading ends, which says nothing about success: a refused slot list gets through here too. A
    // timeout merely warns, and the test then fails at its own checks.
    RescheduleDialog *openReschedule(const BookingModel &b, Future<bool> *result = nullptr)
    {
        Future<bool> f = showRescheduleDialog(host.get(), b);
        if (result)
            *result = f;
        auto *d = waitForWindow<RescheduleDialog>("rescheduleDialog");
        if (d && !QTest::qWaitFor([&] { return !d->isLoadingSlots(); }, TestWait::acrossProcessMs))
            qWarning("the free slots did not arrive");
        return d;
    }

    // The count of two is tied to the doctors that init() registers. With a third one there, this
    // wait would run to its timeout and warn before handing the dialog back.
    BulkEditDialog *openBulk(Future<bool> *result)
    {
        *result = showBulkEditDialog(host.get());
        auto *d = waitForWindow<BulkEditDialog>("bulkEditDialog");
        if (d && !QTest::qWaitFor([&] { return d->doctors().size() == 2; }, TestWait::acrossProcessMs))
            qWarning("the doctors did not arrive");
        return d;
    }

    /// Doctor 4 chosen by keys, the from-date picked and the day fetched.
    void fetchDay(BulkEditDialog *d, const QDate &from)
    {
        auto *doctor = d->findChild<QComboBox *>("bulkDoctor");
        doctor->setFocus();
        // One step down from the untouched combo box lands on the first doctor of the answer in
        // init(), the one with id 4. The section test confirms it by the doctor_id in the query.
        QTest::keyClick(doctor, Qt::Key_Down);
        QTRY_VERIFY(d->findChild<QPushButton *>("bulkFromDate"));
        QTest::mouseClick(d->findChild<QPushButton *>("bulkFromDate"), Qt::LeftButton);
        QVERIFY(pickDay(from));
        QCOMPARE(d->fromDate(), std::optional<QDate>(from));
        auto *get = d->findChild<QPushButton *>("bulkGet");
        // The button has to be enabled by now, since a click on a disabled button does nothing and
        // the wait below would then pass without a fetch. A failed check returns from this helper
        // alone; the caller runs on with the test already marked as failed.
        QVERIFY(get->isEnabled());
        QTest::mouseClick(get, Qt::LeftButton);
        QTRY_VERIFY(!d->isLoadingRows());
    }

private slots:
    // Qt Test calls this before each test function and each data row. The answers here are
    // defaults: a later on() for the same method and path takes over, which the tests use to
    // change an answer halfway.
    void init()
    {
        s = std::make_unique<Session>();
        host = std::make_unique<QWidget>();
        host->resize(900, 800);
        host->show();
        s->backend.on("GET", "/bookings.php", bookingsReply({}, 0));
        s->backend.on(
            "GET", "/doctors.php", ok({ { "doctors", array({ doctorJson(4, "Mehta"), doctorJson(5, "Rao") }) } }));
    }
    // The host goes first and takes its child dialogs with it, while the backend and the session
    // they use still exist.
    void cleanup()
    {
        host.reset();
        s.reset();
    }

    // The first two columns are what the stored booking holds, the last two what must be shown and
    // sent. The row "2025-3-4" with "9:05" has to leave as "2025-03-04" and "09:05:00" without the
    // user touching a field.
    void rescheduleReadsTheBookingBackAndAnUnchangedSaveKeepsIt_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("sentDate");
        QTest::addColumn<QString>("sentTime");
        QTest::newRow("seconds") << "2025-03-04"
                                 << "09:30:00"
                                 << "2025-03-04"
                                 << "09:30:00";
        QTest::newRow("no leading zeros") << "2025-3-4"
                                          << "9:05"
                                          << "2025-03-04"
                                          << "09:05:00";
        QTest::newRow("am suffix") << "2025-03-04"
                                   << "9:30 AM"
                                   << "2025-03-04"
                                   << "09:30:00";
        QTest::newRow("pm suffix") << "2025-03-04"
                                   << "2:15 pm"
                                   << "2025-03-04"
                                   << "14:15:00";
    }
    void rescheduleReadsTheBookingBackAndAnUnchangedSaveKeepsIt()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, sentDate);
        QFETCH(QString, sentTime);
        // The day offers a free slot at 11:00 that nobody clicks. It must not find its way into
        // the saved time or add a slot id.
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(81, sentDate, "11:00") }));
        s->backend.on("POST", "/update_booking.php", ok());
        Future<bool> result;
        auto *d = openReschedule(booking(date, time), &result);
        QVERIFY(d);
        QCOMPARE(d->findChild<QPushButton *>("rescheduleDate")->text(), sentDate);
        // The zeros in the pattern are literal text, so 09:30 prints as "09:30:00" and can be held
        // against the value expected in the request.
        QCOMPARE(d->selectedTime().toString("HH:mm:00"), sentTime);
        QVERIFY(s->backend.waitForRequestsTo("/slots.php", 1));
        // The slot list is asked for with the normalised date, not with the text the booking came
        // with.
        QCOMPARE(s->bodiesTo("/slots.php").first().value("date").toString(), sentDate);
        QTest::mouseClick(d->findChild<QPushButton *>("saveReschedule"), Qt::LeftButton);
        QVERIFY(settle(result));
        QVERIFY(result.value());
        // Raw bytes are compared, so the order of the keys counts, and so does the absence of
        // slot_id when no slot was chosen.
        QCOMPARE(s->rawBodiesTo("/update_booking.php"),
            QList<QByteArray> { "{\"action\":\"reschedule\",\"pharmacy_id\":12,\"booking_id\":1,\"booking_date\":\""
                + sentDate.toUtf8() + "\",\"booking_time\":\"" + sentTime.toUtf8() + "\"}" });
    }

    void aSlotOfAnotherDayIsNeverSentWithTheNewDate()
    {
        // Both days are counted from today, so they lie ahead whenever the test runs.
        const QDate day1 = QDate::currentDate().addDays(2);
        const QDate day2 = QDate::currentDate().addDays(5);
        s->backend.on("POST", "/slots.php",
            slotsReply({ slotJson(81, key(day1), "11:00"), slotJson(82, key(day1), "11:15", true) }));
        s->backend.on("POST", "/update_booking.php", ok());
        Future<bool> result;
        auto *d = openReschedule(booking(key(day1), "10:00:00"), &result);
        QVERIFY(d);
        // Two slots were sent, and slot 82, the one with the extra flag, must not be offered: one
        // is left.
        QCOMPARE(d->freeSlots().size(), 1);
        QTest::mouseClick(d->findChild<QToolButton *>("freeSlot_81"), Qt::LeftButton);
        QCOMPARE(d->selectedSlotId(), std::optional<int>(81));

        // The new day's list is slow: the old day's slots are gone meanwhile.
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(91, key(day2), "12:00") }, std::nullopt, 400));
        QTest::mouseClick(d->findChild<QPushButton *>("rescheduleDate"), Qt::LeftButton);
        QVERIFY(pickDay(day2));
        // These checks have to run while the delayed answer is still on its way. A slow step put
        // between the pick and this line would let the new list arrive and hide whether the old
        // one was cleared.
        QCOMPARE(d->selectedSlotId(), std::nullopt);
        QVERIFY(d->freeSlots().isEmpty());
        QVERIFY(!d->findChild<QToolButton *>("freeSlot_81"));
        QTRY_VERIFY(!d->isLoadingSlots());
        QTest::mouseClick(d->findChild<QToolButton *>("freeSlot_91"), Qt::LeftButton);
        // The slot's start becomes the time.
        QCOMPARE(d->selectedTime(), QTime(12, 0));

        // Another time than the slot's start leaves the slot: the two never disagree.
        QTest::mouseClick(d->findChild<QPushButton *>("rescheduleTime"), Qt::LeftButton);
        auto *picker = waitForWindow<TimePickDialog>("timePickDialog");
        QVERIFY(picker);
        picker->edit()->setTime(QTime(16, 45));
        QTest::keyClick(picker->edit(), Qt::Key_Return);
        QVERIFY(noWindow("timePickDialog"));
        // As in pickDay(), the chosen time reaches the dialog on a later turn of the event loop,
        // after the picker has closed.
        QTest::qWait(20);
        QCOMPARE(d->selectedSlotId(), std::nullopt);
        QVERIFY(!d->findChild<QToolButton *>("freeSlot_91")->isChecked());
        QTest::mouseClick(d->findChild<QPushButton *>("saveReschedule"), Qt::LeftButton);
        QVERIFY(settle(result));
        // Slot 91 was chosen in between, but the typed 16:45 is not its 12:00 start, so the
        // request carries the new day and the typed time and no slot_id.
        QCOMPARE(s->rawBodiesTo("/update_booking.php"),
            QList<QByteArray> { "{\"action\":\"reschedule\",\"pharmacy_id\":12,\"booking_id\":1,\"booking_date\":\""
                + key(day2).toUtf8() + "\",\"booking_time\":\"16:45:00\"}" });
    }

    // The counterpart of the test above: with the slot still chosen, its start replaces the
    // booking's own 10:00 and its id goes along, as "booking_time":"11:00:00","slot_id":81.
    void aChosenSlot_sendsItsOwnStartAsTheTime()
    {
        const QDate day = QDate::currentDate().addDays(2);
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(81, key(day), "11:00") }));
        s->backend.on("POST", "/update_booking.php", ok());
        Future<bool> result;
        auto *d = openReschedule(booking(key(day), "10:00:00"), &result);
        QVERIFY(d);
        QTRY_VERIFY(d->findChild<QToolButton *>("freeSlot_81"));
        QTest::mouseClick(d->findChild<QToolButton *>("freeSlot_81"), Qt::LeftButton);
        QCOMPARE(d->selectedTime(), QTime(11, 0));
        // The field reads as the chips do, in 24 hours.
        QCOMPARE(d->findChild<QPushButton *>("rescheduleTime")->text(), QStringLiteral("11:00"));
        QTest::mouseClick(d->findChild<QPushButton *>("saveReschedule"), Qt::LeftButton);
        QVERIFY(settle(result));
        QCOMPARE(s->rawBodiesTo("/update_booking.php"),
            QList<QByteArray> { "{\"action\":\"reschedule\",\"pharmacy_id\":12,\"booking_id\":1,\"booking_date\":\""
                + key(day).toUtf8() + "\",\"booking_time\":\"11:00:00\",\"slot_id\":81}" });
    }

    /// One form of time in the dialog, and every control in screen order by Tab.
    void byKeys_timesInOneForm_tabFollowsTheScreen()
    {
        const QDate day = QDate::currentDate().addDays(2);
        s->backend.on("POST", "/slots.php",
            slotsReply({ slotJson(81, key(day), "16:15"), slotJson(82, key(day), "16:30") }));
        auto *d = openReschedule(booking(key(day), "16:00:00"));
        QVERIFY(d);
        QTRY_VERIFY(d->findChild<QToolButton *>("freeSlot_82"));
        QCOMPARE(d->findChild<QPushButton *>("rescheduleTime")->text(), QStringLiteral("16:00"));
        QVERIFY(d->findChild<QToolButton *>("freeSlot_81")->text().startsWith(QStringLiteral("16:15")));
        auto *date = d->findChild<QPushButton *>("rescheduleDate");
        // The walk starts at the date button and must come round to it again. The two chips count
        // as one stop, so freeSlot_82 is missing from the expected order.
        TabWalk::Result walk = TabWalk::walk(date);
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        QCOMPARE(walk.order.join(u' '),
            QStringList({ "rescheduleTime", "freeSlot_81", "cancelReschedule", "saveReschedule", "rescheduleDate" }).join(u' '));
        // The arrows move to the second chip and Space chooses it: Tab still goes on to Cancel.
        auto *chip = d->findChild<QToolButton *>("freeSlot_81");
        chip->setFocus();
        QTest::keyClick(chip, Qt::Key_Right);
        // The arrow key has moved the focus to the second chip, so the next keys go to whatever
        // holds the focus now and not to the old pointer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(d->selectedSlotId(), std::optional<int>(82));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cancelReschedule"));
        walk = TabWalk::walk(date);
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        // Index 1 is the stop after rescheduleTime. The chosen chip now stands for the group, so
        // Tab comes back to slot 82 and not to the first chip.
        QCOMPARE(walk.order.value(1), QStringLiteral("freeSlot_82"));
    }

    void aRefusedRescheduleKeepsTheDialog()
    {
        // This answer fails at HTTP level, while the refusal of the save below arrives in a
        // readable body with success set to false. The dialog has to survive both.
        s->backend.on("POST", "/slots.php", Reply::json(QByteArray("{}"), 500));
        s->backend.on("POST", "/update_booking.php", ok({ { "success", false }, { "message", "Slot full" } }));
        auto *d = openReschedule(booking("2025-03-04", "09:30:00"));
        QVERIFY(d);
        // The slots could not be read: said so with Retry, not as a day without free slots.
        QTRY_VERIFY(d->findChild<RetryBar *>("slotsRetry")->isVisible());
        QVERIFY(!d->findChild<QLabel *>("noFreeSlots")->isVisible());
        // Saving works without a slot list, because the booking's own date and time are still in
        // the fields.
        QTest::mouseClick(d->findChild<QPushButton *>("saveReschedule"), Qt::LeftButton);
        QVERIFY(hasToast("Slot full"));
        QVERIFY(d->isVisible());
        // The saving state has to end with the refusal, or the user could not try again. The count
        // of one below shows that the dialog does not resend by itself.
        QVERIFY(!d->isSaving());
        QCOMPARE(s->count("/update_booking.php"), 1);
    }

    void bulkMoveFromTheSectionReloadsTheList()
    {
        const QDate from(2025, 3, 1);
        s->backend.on("GET", "/bulk_update_date.php",
            ok({ { "appointments",
                array({ appointment(11, "Asha"), appointment(12, "Ravi"), appointment(13, "Meena") }) } }));
        s->backend.on("POST", "/bulk_update_date.php",
            ok({ { "moved_ids", QJsonArray { 11, 12, 13 } }, { "message", "3 appointments moved" } }));
        // The section is local to the test, so it is destroyed before cleanup() drops the session.
        // It opens the bulk dialog itself, which is why openBulk() is not used here.
        std::unique_ptr<BookingsSection> section(new BookingsSection(nullptr, nullptr));
        section->resize(1100, 760);
        section->show();
        // Two waits are needed: before the first request has gone out the list may not count as
        // loading yet, and the second wait alone could pass too early.
        QTRY_VERIFY(s->count("/bookings.php") >= 1);
        QTRY_VERIFY(!s->bookings().isLoading());
        QTest::mouseClick(section->findChild<QAbstractButton *>("bulkEditDates"), Qt::LeftButton);
        auto *d = waitForWindow<BulkEditDialog>("bulkEditDialog");
        QVERIFY(d);
        QTRY_COMPARE(d->doctors().size(), 2);
        QVERIFY(s->backend.requestsTo("/doctors.php").value(0).rawQuery.isEmpty()
            || s->backend.requestsTo("/doctors.php").size() == 1);
        fetchDay(d, from);
        const FakeBackend::Request get = s->backend.requestsTo("/bulk_update_date.php").first();
        QCOMPARE(get.query("doctor_id"), QStringLiteral("4"));
        QCOMPARE(get.query("booking_date"), QStringLiteral("2025-03-01"));
        QVERIFY(!get.rawQuery.contains("pharmacy_id"));
        QCOMPARE(d->rows().size(), 3);
        QCOMPARE(d->findChild<QListWidget *>("bulkRows")->item(0)->text(),
            QStringLiteral("Asha  •  #11\n98765  •  10:00  •  pending"));
        // Taken while no row is ticked: the update button is a stop already, as it answers a
        // missing choice with a toast instead of being disabled.
        const TabWalk::Result walk = TabWalk::walk(d->findChild<QComboBox *>("bulkDoctor"));
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        QCOMPARE(walk.order.join(u' '),
            QStringList({ "bulkFromDate", "bulkGet", "bulkRows", "bulkNewDate", "bulkAll", "bulkClose", "bulkUpdate",
                "bulkDoctor" }).join(u' '));

        auto *all = d->findChild<QPushButton *>("bulkAll");
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(d->selectedIds(), (QList<int> { 11, 12, 13 }));
        // With each row ticked the button offers the opposite, and the next click clears the
        // selection again.
        QCOMPARE(all->text(), QStringLiteral("None"));
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(d->selectedIds().isEmpty());
        auto *update = d->findChild<QPushButton *>("bulkUpdate");
        // The order of the complaints matters: the missing selection is named first, and the
        // missing date comes up once rows are ticked. Neither click may open the question.
        QTest::mouseClick(update, Qt::LeftButton);
        QVERIFY(hasToast("Please select at least one appointment"));
        QTest::mouseClick(all, Qt::LeftButton);
        QTest::mouseClick(update, Qt::LeftButton);
        QVERIFY(hasToast("Please select a new date"));
        QTest::mouseClick(d->findChild<QPushButton *>("bulkNewDate"), Qt::LeftButton);
        QVERIFY(pickDay(QDate(2025, 3, 2)));
        QCOMPARE(d->findChild<QLabel *>("bulkSelectedCount")->text(), QStringLiteral("3 selected"));
        // Counted right before the move, so that the rise checked at the end comes from the reload
        // after it and not from the section's first load.
        const int lists = s->count("/bookings.php");
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(questionText(), QStringLiteral("Move 3 appointment(s) to 02 Mar 2025?"));
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("3 appointments moved"));
        QCOMPARE(s->rawBodiesTo("/bulk_update_date.php").last(),
            QByteArray("{\"booking_ids\":[11,12,13],\"new_date\":\"2025-03-02\"}"));
        // With nothing skipped the dialog closes by itself, unlike after a partial move.
        QVERIFY(noWindow("bulkEditDialog"));
        QTRY_VERIFY(s->count("/bookings.php") > lists);
    }

    void aPartialMoveKeepsTheSkippedTickedAndStillReloads()
    {
        s->backend.on("GET", "/bulk_update_date.php",
            ok({ { "appointments",
                array({ appointment(11, "Asha"), appointment(12, "Ravi"), appointment(13, "Meena") }) } }));
        // One id comes as a number and one as text, and both have to count, which makes the "2
        // moved" of the toast.
        s->backend.on("POST", "/bulk_update_date.php",
            ok({ { "moved_ids", QJsonArray { 11, "12" } },
                { "failed_ids", QJsonArray { QJsonObject { { "booking_id", 13 }, { "reason", "Slot full" } } } } }));
        Future<bool> result;
        auto *d = openBulk(&result);
        QVERIFY(d);
        fetchDay(d, QDate(2025, 3, 1));
        d->toggleSelectAll();
        d->setNewDate(QDate(2025, 3, 2));
        QTest::mouseClick(d->findChild<QPushButton *>("bulkUpdate"), Qt::LeftButton);
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("2 moved, 1 skipped (#13: Slot full)"));
        // The moved rows 11 and 12 lose their ticks and 13 keeps its own, so pressing update again
        // would send just the skipped one. The three rows stay listed.
        QCOMPARE(d->selectedIds(), QList<int> { 13 });
        QCOMPARE(d->rows().size(), 3);
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<QListWidget *>("bulkRows")->item(2)->checkState(), Qt::Checked);
        QTest::mouseClick(d->findChild<QPushButton *>("bulkClose"), Qt::LeftButton);
        QVERIFY(settle(result));
        // The dialog was left through Close, yet the result is true because two appointments did
        // move and the caller's list is out of date.
        QVERIFY(result.value());
        // Leaving after a partial move says what moved.
        QVERIFY(hasToast("2 appointment(s) moved to 02/03/2025"));
    }

    void nothingMovedIsItsOwnAnswer_notAFailure()
    {
        s->backend.on("GET", "/bulk_update_date.php", ok({ { "appointments", array({ appointment(13, "Meena") }) } }));
        // The answer has success but no moved_ids, an id given as text, and no reason. The toast
        // therefore falls back to "#13: skipped".
        s->backend.on("POST", "/bulk_update_date.php",
            ok({ { "failed_ids", QJsonArray { QJsonObject { { "booking_id", "13" } } } } }));
        Future<bool> result;
        auto *d = openBulk(&result);
        QVERIFY(d);
        fetchDay(d, QDate(2025, 3, 1));
        d->toggleRow(13);
        d->setNewDate(QDate(2025, 3, 1));
        QTest::mouseClick(d->findChild<QPushButton *>("bulkUpdate"), Qt::LeftButton);
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("Nothing moved: 1 skipped (#13: skipped)"));
        // The loop checks nothing if no message matches, so the hasToast() above must come first
        // and prove that the toast is there.
        for (ToastCard *t : ToastCard::visibleToasts())
            if (t->message().startsWith("Nothing moved"))
                QVERIFY2(t->color() != QColor(0xC62828), "told as news, not in the failure's red");
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->findChild<QPushButton *>("bulkClose"), Qt::LeftButton);
        QVERIFY(settle(result));
        // Closing after a move of nothing yields false, as the caller has nothing to reload.
        QVERIFY(!result.value());
    }

    void anAnswerForADoctorNoLongerChosenIsDropped()
    {
        s->backend.on("GET", "/bulk_update_date.php",
            delayed(ok({ { "appointments", array({ appointment(11, "Asha") }) } }), 500));
        Future<bool> result;
        auto *d = openBulk(&result);
        QVERIFY(d);
        d->chooseDoctor(4);
        d->setFromDate(QDate(2025, 3, 1));
        d->setNewDate(QDate(2025, 3, 9));
        d->loadRows();
        QVERIFY(!d->newDate()); // every fetch forgets the target date
        // The doctor may be changed only after the request has left. Otherwise there would be no
        // late answer to drop and the test would prove nothing.
        QVERIFY(s->backend.waitForRequestsTo("/bulk_update_date.php", 1));
        d->chooseDoctor(5);
        // Longer than the 500 ms the answer is held back, so it has arrived by the time the rows
        // are checked. If it were taken, Asha's appointment with doctor 4 would be listed under
        // doctor 5.
        QTest::qWait(800);
        QVERIFY(d->rows().isEmpty());
        QVERIFY(d->findChild<QLabel *>("bulkPrompt")->isVisible());
        QVERIFY(!d->findChild<QPushButton *>("bulkUpdate")->isEnabled());
    }
};

// Creates a full QApplication, which widgets need. The .moc include below it is required because
// the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestBookingRescheduleBulk)
#include "test_booking_reschedule_bulk.moc"
