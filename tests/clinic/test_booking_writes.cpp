/*
 * Drives each booking write through its real dialog or panel against a fake backend, once for
 * every kind of answer. WriteAnswers::addRows() supplies the rows, given only the body of a
 * successful reply. A test opens its screen, notes how often the list was loaded so far, fills a
 * Path with callbacks and expected toasts, presses once and leaves the rest to
 * WriteOutcomeCheck::check(). The last test holds the reply back instead and tries to leave the
 * dialog meanwhile.
 */
#include "booking_view_fixture.h"
#include "write_outcome_check.h"

#include "bookings/booking_detail_panel.h"
#include "bookings/booking_form_dialog.h"
#include "bookings/bulk_edit_dialog.h"
#include "bookings/reschedule_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace BookingViewTest;
using WriteAnswers::Expect;
using WriteOutcomeCheck::check;
using WriteOutcomeCheck::Path;

namespace
{

// The form in which the slots and bookings of the fake replies carry a date: 5 March 2025 gives
// 2025-03-05.
QString key(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

} // namespace

/// Every way the booking writes can end: the booking form, the reschedule
/// and bulk move dialogs, and the detail panel's status change and delete.
class TestBookingWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;
    // Declared after the session, so the widgets go first on destruction, as they do in cleanup().
    std::unique_ptr<QWidget> host;

    // A running total since the session began, not the loads of one write. Tests take it right
    // before the press and hand it to check() as the starting point.
    int listLoads() const { return s->count("/bookings.php"); }

    /// Doctor 4, today's slot 71 and the patient found by mobile, all through the form's own controls.
    QPointer<BookingFormDialog> openFilledForm()
    {
        const QDate today = QDate::currentDate();
        // Both replies have to be in place before the dialog is shown, because the presets make it
        // look up the patient and the slots by itself.
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00", false, 3) }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        presets.initialPatientMobile = QStringLiteral("9876543210");
        showBookingFormDialog(host.get(), presets);
        QPointer<BookingFormDialog> form = waitForWindow<BookingFormDialog>("bookingFormDialog");
        // The patient and the slots come in separate replies, so both are awaited before the slot
        // is picked. Returns null if the window or the data doesn't arrive in time; callers must
        // test for that.
        if (!form
            || !QTest::qWaitFor(
                [&] { return form->selectedPatient() && !form->isLoadingSlots(); }, TestWait::acrossProcessMs))
            return nullptr;
        form->selectSlot(71);
        return form;
    }
    // The panel is given only the booking's id, 1, so the booking has to be loaded into the
    // session first. One passed in by a test must therefore have id 1 as well. Returns null if the
    // load doesn't finish.
    QPointer<BookingDetailPanel> openPanel(const QJsonObject &booking = bookingJson(1, "pending"))
    {
        s->backend.on("GET", "/bookings.php", bookingsReply({ booking }, 1));
        Future<Done> loaded = s->bookings().load(12);
        if (!settle(loaded))
            return nullptr;
        // Owned by host, which deletes it in cleanup(); the QPointer handed back then turns null.
        auto *panel = new BookingDetailPanel(1, {}, host.get());
        panel->resize(600, 700);
        panel->show();
        return panel;
    }

private slots:
    void init()
    {
        s = std::make_unique<Session>();
        // ApiService is one instance for the whole process, so these timeouts outlast the session;
        // cleanup() sets 30000 and 180000 again.
        ApiService::instance().setTimeoutsForTesting(WriteAnswers::kTimeoutMs, WriteAnswers::kTimeoutMs);
        host = std::make_unique<QWidget>();
        host->resize(900, 800);
        host->show();
        // Starting answers for every test: an empty booking list and two doctors. The bulk tests
        // wait until exactly these two have arrived.
        s->backend.on("GET", "/bookings.php", bookingsReply({}, 0));
        s->backend.on(
            "GET", "/doctors.php", ok({ { "doctors", array({ doctorJson(4, "Mehta"), doctorJson(5, "Rao") }) } }));
    }
    void cleanup()
    {
        WriteOutcomeCheck::dismissToasts();
        // A test that stops early can leave this question open; it is closed before its
        // surroundings are torn down.
        if (QMessageBox *box = WriteOutcomeCheck::sendAgainQuestion())
            box->reject();
        // The widgets go while the session they work with still exists.
        host.reset();
        s.reset();
        ApiService::instance().setTimeoutsForTesting(30000, 180000);
    }

    void createBooking_eachAnswer_data()
    {
        // The code in this body is the one expected in the success toast below.
        WriteAnswers::addRows(QByteArray(R"({"success":true,"booking_code":"BK-7"})"));
    }
    void createBooking_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        // The expectation travels as an int and is cast back to Expect wherever it is used.
        QFETCH(int, expect);
        s->backend.on("POST", "/add_booking.php", reply);
        QPointer<BookingFormDialog> form = openFilledForm();
        QVERIFY(form);
        // Taken after the form is filled, so that only loads caused by the write count.
        const int loads = listLoads();
        Path p;
        // The press callback refers to this local, so it must live until check() has returned.
        bool first = true;
        // "Confirm Booking" comes before every send; after an unknown outcome only once "Send again" was chosen.
        p.press = [form, &first, expect] {
            QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
            // After a refusal the next press starts afresh and is confirmed again. After an
            // unknown outcome the second press meets the send-again question first, so clicking
            // "confirmButton" here would be too early.
            if (first || Expect(expect) == Expect::refused)
                clickIn("bookingQuestion", "confirmButton");
            first = false;
        };
        // Set for this form only: here "Send again" is followed by the usual confirmation, while
        // the other writes send at once.
        p.afterSendAgain = [] { clickIn("bookingQuestion", "confirmButton"); };
        p.sent = [this] { return s->count("/add_booking.php"); };
        // A form that is already gone counts as idle, since success closes and deletes it.
        p.idle = [form] { return !form || !form->isSubmitting(); };
        p.reloads = [this] { return listLoads(); };
        // After a failure it isn't enough that the form is still open: slot 71 and patient 9 must
        // still be chosen, so that the user can try again without entering them anew.
        p.formKept = [form] {
            return form && form->isVisible() && form->selectedSlot() && form->selectedSlot()->slotId == 71
                && form->selectedPatient() && form->selectedPatient()->patientId() == 9;
        };
        p.doneToast = QStringLiteral("Booking created! ID: BK-7");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the booking may have been saved. Check the "
                                        "bookings list before booking again.");
        // The first press is made here, with "first" still true. The same callback is passed on in
        // the Path for any later press.
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
        // The deletion may come after the toast, so it is waited for.
        if (Expect(expect) == Expect::done)
            QTRY_VERIFY(!form);
    }

    void reschedule_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void reschedule_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        s->backend.on("POST", "/slots.php", slotsReply({}));
        s->backend.on("POST", "/update_booking.php", reply);
        QJsonObject b = bookingJson(1, "confirmed", 4, 2, "2025-03-04");
        b.insert("booking_time", "09:30:00");
        // The dialog reports its end through this future, which is checked further down for the
        // successful answer.
        Future<bool> result = showRescheduleDialog(host.get(), *BookingModel::fromJson(b));
        QPointer<RescheduleDialog> d = waitForWindow<RescheduleDialog>("rescheduleDialog");
        QVERIFY(d);
        // The save button is pressed only once the slot request has been answered.
        QTRY_VERIFY(!d->isLoadingSlots());
        const int loads = listLoads();
        Path p;
        // No confirmation follows this button, so unlike the booking form this press needs no
        // "first" flag.
        p.press = [d] { QTest::mouseClick(d->findChild<QPushButton *>("saveReschedule"), Qt::LeftButton); };
        p.sent = [this] { return s->count("/update_booking.php"); };
        p.idle = [d] { return !d || !d->isSaving(); };
        p.reloads = [this] { return listLoads(); };
        // 4 March 2025 is the booking's own date, on which the dialog opened; a failed save must
        // leave it selected.
        p.formKept = [d] { return d && d->isVisible() && d->selectedDate() == QDate(2025, 3, 4); };
        // No success toast is set for this write: success shows in the future, which must settle
        // with true.
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the booking may have been moved. Check the "
                                        "bookings list before rescheduling again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
        if (Expect(expect) == Expect::done) {
            QVERIFY(settle(result));
            QVERIFY(result.value());
        }
    }

    void bulkMove_eachAnswer_data()
    {
        // The id 11 is that of the only appointment offered below, and the message is expected
        // word for word as the toast.
        WriteAnswers::addRows(QByteArray(R"({"success":true,"moved_ids":[11],"message":"1 appointment moved"})"));
    }
    void bulkMove_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        // The same path serves two purposes: GET lists the appointments and POST moves them.
        s->backend.on("GET", "/bulk_update_date.php",
            ok({ { "appointments", array({ QJsonObject { { "booking_id", 11 }, { "patient_name", "Asha" } } }) } }));
        s->backend.on("POST", "/bulk_update_date.php", reply);
        showBulkEditDialog(host.get());
        QPointer<BulkEditDialog> d = waitForWindow<BulkEditDialog>("bulkEditDialog");
        QVERIFY(d);
        // Choosing doctor 4 makes sense only after the doctor list has arrived, hence the wait
        // before it. In the same way the rows must be there before all of them can be selected.
        QTRY_COMPARE(d->doctors().size(), 2);
        d->chooseDoctor(4);
        d->setFromDate(QDate(2025, 3, 1));
        d->loadRows();
        QTRY_COMPARE(d->rows().size(), 1);
        d->toggleSelectAll();
        d->setNewDate(QDate(2025, 3, 2));
        const int loads = listLoads();
        Path p;
        bool first = true;
        // Works as in the booking form: the confirmation is answered on the first press and again
        // after a refusal.
        p.press = [d, &first, expect] {
            QTest::mouseClick(d->findChild<QPushButton *>("bulkUpdate"), Qt::LeftButton);
            if (first || Expect(expect) == Expect::refused)
                clickIn("bookingQuestion", "confirmButton");
            first = false;
        };
        // Counts the POSTs only. Loading the rows sent a GET to the same path, and counting by
        // path alone would take it for a write.
        p.sent = [this] {
            int n = 0;
            for (const FakeBackend::Request &r : s->backend.requestsTo("/bulk_update_date.php"))
                n += r.method == "POST" ? 1 : 0;
            return n;
        };
        p.idle = [d] { return !d || !d->isSubmitting(); };
        p.reloads = [this] { return listLoads(); };
        // Both the selection and the new date must survive a failure, as either would have to be
        // entered again.
        p.formKept = [d] {
            return d && d->isVisible() && d->selectedIds() == QList<int> { 11 }
            && d->newDate() == std::optional<QDate>(QDate(2025, 3, 2));
        };
        p.doneToast = QStringLiteral("1 appointment moved");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the appointments may have been moved. Check "
                                        "the bookings list before moving them again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
    }

    void statusChange_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void statusChange_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        // Opening the panel loads the list once itself, so it has to come before listLoads() is
        // read.
        QPointer<BookingDetailPanel> panel = openPanel();
        QVERIFY(panel);
        s->backend.on("POST", "/update_booking_status.php", reply);
        const int loads = listLoads();
        Path p;
        bool first = true;
        p.press = [panel, &first, expect] {
            // The action is named after the status to change to.
            panel->runAction(QStringLiteral("confirmed"));
            if (first || Expect(expect) == Expect::refused)
                clickIn("bookingQuestion", "confirmButton");
            first = false;
        };
        p.sent = [this] { return s->count("/update_booking_status.php"); };
        // There is no null test here, unlike for the dialogs: the panel has to stay alive through
        // the whole check.
        p.idle = [panel] { return !panel->isBusy(); };
        p.reloads = [this] { return listLoads(); };
        // The panel holds no input of its own for this write, so it is enough that it still
        // exists.
        p.formKept = [panel] { return bool(panel); };
        p.doneToast = QStringLiteral("Booking confirmed successfully");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the status change may have been saved. Check "
                                        "the bookings list before changing it again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
    }

    void paymentChange_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void paymentChange_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        QPointer<BookingDetailPanel> panel = openPanel();
        QVERIFY(panel);
        // The path is the one the reschedule dialog writes to as well; here it gets the payment.
        s->backend.on("POST", "/update_booking.php", reply);
        const int loads = listLoads();
        Path p;
        // The payment dialog closes before anything is sent; the send-again question, when due, follows it.
        p.press = [panel] {
            // Since the dialog is gone after each send, every press opens a new one and types the
            // amount again.
            panel->runAction(QStringLiteral("payment"));
            QWidget *dialog = waitForWindow<QWidget>(QStringLiteral("paymentDialog"));
            // Inside a lambda QVERIFY marks the test as failed but returns only from the lambda;
            // the test function itself goes on.
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(QStringLiteral("paidAmount"))->setText(QStringLiteral("0"));
            QVERIFY(clickIn("paymentDialog", "savePayment"));
        };
        p.sent = [this] { return s->count("/update_booking.php"); };
        p.idle = [panel] { return !panel->isBusy(); };
        p.reloads = [this] { return listLoads(); };
        p.formKept = [panel] { return bool(panel); };
        p.doneToast = QStringLiteral("Payment updated");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the payment may have been saved. Check the "
                                        "bookings list before updating it again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
    }

    void rebookSameSlot_eachAnswer_data()
    {
        WriteAnswers::addRows(QByteArray(R"({"success":true,"booking_code":"BK-9"})"));
    }
    void rebookSameSlot_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        // Worked out once, so that the booking and the slot offered for it carry the same date.
        const QString today = key(QDate::currentDate());
        QJsonObject cancelled = bookingJson(1, "cancelled", 4, 3, today);
        // The slot id ties the cancelled booking to slot 71, which the slots reply below offers
        // again.
        cancelled.insert("slot_id", 71);
        QPointer<BookingDetailPanel> panel = openPanel(cancelled);
        QVERIFY(panel);
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, today, "09:00", false, 3) }));
        // Rebooking also asks for the patient, so this reply has to be there as well before the
        // booking can be sent.
        s->backend.on("POST", "/patients.php", ok({ { "patient", QJsonObject { { "patient_id", 9 } } } }));
        s->backend.on("POST", "/add_booking.php", reply);
        const int loads = listLoads();
        Path p;
        // "Rebook same slot?" comes first every time; the send-again question, when due, after it.
        p.press = [panel] {
            // As the question comes each time, it is confirmed without a "first" flag.
            panel->rebook();
            QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        };
        p.sent = [this] { return s->count("/add_booking.php"); };
        p.idle = [panel] { return !panel->isBusy(); };
        p.reloads = [this] { return listLoads(); };
        p.formKept = [panel] { return bool(panel); };
        p.doneToast = QStringLiteral("Rebooked! BK-9");
        // The server's own words are kept and a hint is added, so the toast differs from the bare
        // refusal expected elsewhere.
        p.refusalToast = WriteAnswers::kRefusal + QStringLiteral(" — pick another slot");
        p.unknownToast = QStringLiteral("No clear answer from the server: the booking may have been saved. Check the "
                                        "bookings list before booking it again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
    }

    void deleteBooking_eachAnswer_data() { WriteAnswers::addRows(QByteArray(R"({"success":true})")); }
    void deleteBooking_eachAnswer()
    {
        QFETCH(FakeBackend::Reply, reply);
        QFETCH(int, expect);
        QPointer<BookingDetailPanel> panel = openPanel();
        QVERIFY(panel);
        s->backend.on("POST", "/delete_booking.php", reply);
        const int loads = listLoads();
        Path p;
        bool first = true;
        p.press = [panel, &first, expect] {
            // Deleting asks for confirmation just like a status change, so the press follows the
            // same pattern.
            panel->runAction(QStringLiteral("delete"));
            if (first || Expect(expect) == Expect::refused)
                clickIn("bookingQuestion", "confirmButton");
            first = false;
        };
        p.sent = [this] { return s->count("/delete_booking.php"); };
        p.idle = [panel] { return !panel->isBusy(); };
        p.reloads = [this] { return listLoads(); };
        // The panel itself is not deleted along with the booking, so this holds after success too.
        p.formKept = [panel] { return bool(panel); };
        p.doneToast = QStringLiteral("Booking deleted");
        p.refusalToast = WriteAnswers::kRefusal;
        p.unknownToast = QStringLiteral("No clear answer from the server: the booking may have been deleted. Check the "
                                        "bookings list before deleting it again.");
        p.press();
        QVERIFY(check(Expect(expect), p, loads));
    }

    /// Esc, a click outside and the close button while the write is on its way.
    void leavingWhileSaving_isRefused_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("booking form") << "form";
        QTest::newRow("reschedule") << "reschedule";
        QTest::newRow("bulk move") << "bulk";
    }
    void leavingWhileSaving_isRefused()
    {
        QFETCH(QString, dialog);
        // One reply serves all three dialogs: the form reads booking_code and the bulk move reads
        // moved_ids.
        FakeBackend::Reply slow = ok({ { "booking_code", "BK-8" }, { "moved_ids", QJsonArray { 11 } } });
        // The delay is the time in which the attempts to leave are made. It must stay below the
        // timeout set in init(), or the write would end as unknown instead of done.
        slow.delayMs = 300;
        // A common handle for the three dialog types; it turns null when the dialog is deleted.
        QPointer<QDialog> d;
        QString path;
        if (dialog == QLatin1String("form")) {
            path = QStringLiteral("/add_booking.php");
            s->backend.on("POST", path, slow);
            QPointer<BookingFormDialog> form = openFilledForm();
            QVERIFY(form);
            d = form.data();
            QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
            QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        } else if (dialog == QLatin1String("reschedule")) {
            path = QStringLiteral("/update_booking.php");
            s->backend.on("POST", "/slots.php", slotsReply({}));
            s->backend.on("POST", path, slow);
            showRescheduleDialog(host.get(), *BookingModel::fromJson(bookingJson(1, "confirmed")));
            QPointer<RescheduleDialog> r = waitForWindow<RescheduleDialog>("rescheduleDialog");
            QVERIFY(r);
            d = r.data();
            QTest::mouseClick(r->findChild<QPushButton *>("saveReschedule"), Qt::LeftButton);
        } else {
            path = QStringLiteral("/bulk_update_date.php");
            s->backend.on("GET", path, ok({ { "appointments", array({ QJsonObject { { "booking_id", 11 } } }) } }));
            s->backend.on("POST", path, slow);
            showBulkEditDialog(host.get());
            QPointer<BulkEditDialog> b = waitForWindow<BulkEditDialog>("bulkEditDialog");
            QVERIFY(b);
            d = b.data();
            QTRY_COMPARE(b->doctors().size(), 2);
            b->chooseDoctor(4);
            b->setFromDate(QDate(2025, 3, 1));
            b->loadRows();
            QTRY_COMPARE(b->rows().size(), 1);
            b->toggleSelectAll();
            b->setNewDate(QDate(2025, 3, 2));
            QTest::mouseClick(b->findChild<QPushButton *>("bulkUpdate"), Qt::LeftButton);
            QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        }
        // Waits until the write has reached the backend, so that the attempts fall into the time
        // of saving. The last request is looked at because the bulk path has already seen a GET.
        QTRY_VERIFY(!s->backend.requestsTo(path).isEmpty() && s->backend.requestsTo(path).last().method == "POST");
        QVERIFY(WriteAnswers::triesToLeaveFail(d));
        // Once the reply is in, the dialog has to close by itself, whether it is hidden or
        // deleted.
        QTRY_VERIFY_WITH_TIMEOUT(!d || !d->isVisible(), TestWait::acrossProcessMs);
        int posts = 0;
        for (const FakeBackend::Request &r : s->backend.requestsTo(path))
            posts += r.method == "POST" ? 1 : 0;
        // The attempts to leave must not have caused a second write either.
        QCOMPARE(posts, 1);
        // The reply carries no message, so the bulk move falls back to its standard text. For the
        // reschedule no toast is checked.
        if (dialog == QLatin1String("form"))
            QVERIFY(hasToast("Booking created! ID: BK-8"));
        else if (dialog == QLatin1String("bulk"))
            QVERIFY(hasToast("Updated successfully"));
    }
};

QTEST_MAIN(TestBookingWrites)
#include "test_booking_writes.moc"
