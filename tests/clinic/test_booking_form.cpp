/*
 * Drives the booking form with key presses, mouse clicks and wheel events against a scripted
 * backend, and checks both what the form shows and which requests it sends. A fresh session and
 * host window are built before each test; the test then scripts further replies, opens the form
 * and waits for the asynchronous reads before it asserts. A reply has to be scripted before the
 * request it answers goes out, so the order of script lines, key presses and clicks matters. Slot
 * dates are counted from the real today, and the session's clock is set to match.
 */
#include "booking_view_fixture.h"

#include "bookings/booking_calendar.h"
#include "bookings/booking_form_dialog.h"

#include "booking_form_opener.h"
#include "day_change.h"
#include "retry_bar.h"
#include "tab_walk.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace BookingViewTest;

namespace
{

// Gives the zero-padded text used both in the JSON bodies and in the object names of the day
// buttons, so one helper keeps button look-ups and expected request dates in step.
QString key(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

} // namespace

// The session is declared before the host window, so even implicit destruction, which runs in
// reverse order, removes the window first; cleanup() keeps the same order explicitly.
class TestBookingForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;
    // The window the form is opened on. It is shown in init(), and the dialogs get it as a plain
    // pointer, so it has to outlive every step of a test.
    std::unique_ptr<QWidget> host;

    // Serves two doctors, one with the fee 350.5 and one with the fee 0. openForm() waits for
    // exactly two, so a test that replaces this reply must still serve two doctors.
    void serveDoctors()
    {
        s->backend.on("GET", "/doctors.php",
            ok({ { "doctors", array({ doctorJson(4, "Mehta", 350.5), doctorJson(5, "Rao", 0) }) } }));
    }

    // Opens the form and drops its result; a test that needs the result calls
    // showBookingFormDialog() itself. The checking macros return without a value and cannot be
    // used in a function that returns one, so doctors that fail to arrive only give a warning, and
    // a window that fails to appear gives null. Callers therefore check the pointer before they
    // use it.
    BookingFormDialog *openForm(const BookingFormPresets &presets = {})
    {
        showBookingFormDialog(host.get(), presets);
        auto *form = waitForWindow<BookingFormDialog>("bookingFormDialog");
        if (form && !QTest::qWaitFor([&] { return form->doctors().size() == 2; }, TestWait::acrossProcessMs))
            qWarning("the doctors did not arrive");
        return form;
    }

    // The form sends two kinds of request to the same path: one with "date_to", which reads the
    // whole window to mark the available days, and one without it, which reads the slots of a
    // single day. Passing true picks the first kind and false the second. The order of the
    // requests is kept, so last() is the newest of its kind.
    QList<QJsonObject> slotRequests(bool range) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &o : s->bodiesTo("/slots.php")) {
            if (o.contains("date_to") == range)
                out.append(o);
        }
        return out;
    }

    // Pages the calendar to the month of the day by clicking its own buttons, then looks the day
    // up by name. The loops compare with the first of the month and end only when that month is
    // shown, so the target must be a month the buttons can reach. The calendar stays on that month
    // afterwards, which later checks in a test may depend on. The result is null if the month has
    // no such button.
    QToolButton *dayButton(BookingFormDialog *form, const QDate &day)
    {
        while (form->calendarMonth() < QDate(day.year(), day.month(), 1))
            QTest::mouseClick(form->findChild<QAbstractButton *>("nextMonth"), Qt::LeftButton);
        while (form->calendarMonth() > QDate(day.year(), day.month(), 1))
            QTest::mouseClick(form->findChild<QAbstractButton *>("previousMonth"), Qt::LeftButton);
        return form->findChild<QToolButton *>("day_" + key(day));
    }

    /// Doctor 4 chosen by keys, today tapped and slot 71 picked.
    void chooseDoctorDayAndSlot(BookingFormDialog *form)
    {
        auto *doctor = form->findChild<QComboBox *>("formDoctor");
        doctor->setFocus();
        // With nothing chosen, one Down lands on the first entry, doctor 4, and counts as a
        // change. If that entry were already current, Down would move on to the second doctor.
        doctor->setCurrentIndex(-1);
        QTest::keyClick(doctor, Qt::Key_Down);
        // A failed check in here returns from this helper only: the test is marked as failed, but
        // its remaining lines still run.
        QTRY_VERIFY(form->selectedDoctor().has_value());
        QCOMPARE(form->selectedDoctor()->doctorId, 4);
        // The slots being read are those of the day the form has selected by itself. The chip can
        // be clicked only once that read has landed, and the calling test must have scripted a
        // free slot 71 for today.
        QTRY_VERIFY(!form->isLoadingSlots());
        QTest::mouseClick(form->findChild<QToolButton *>("slot_71"), Qt::LeftButton);
        QCOMPARE(form->selectedSlot()->slotId, 71);
    }

private slots:
    // Runs before each test function and before each data row, so no scripted reply or recorded
    // request carries over from one to the next.
    void init()
    {
        s = std::make_unique<Session>();
        // The form reads the application's clock; these tests book around the real today.
        s->env.clock.current = QDateTime::currentDateTime();
        host = std::make_unique<QWidget>();
        host->resize(900, 800);
        host->show();
        serveDoctors();
        // An empty bookings list. Tests that save a booking, or may have saved one, count the
        // requests to this path to see that the list is read again.
        s->backend.on("GET", "/bookings.php", bookingsReply({}, 0));
    }
    // The window goes first, so whatever it owns is destroyed while the session still exists.
    void cleanup()
    {
        host.reset();
        s.reset();
    }

    /// The window's doctor list was read before the doctor's slots were
    /// added: the form reads the days again as it opens, and for the doctor
    /// chosen, so it never says "No slots" for slots that are there.
    void doctorDays_readAgainAfterSlotsAreAdded()
    {
        // Loads the list once with the reply from init(), which makes it the outdated list that
        // the form has to refresh.
        QVERIFY(settle(s->doctors().load(12)));
        QCOMPARE(s->doctors().doctors().size(), 2);
        const QDate today = QDate::currentDate();
        QJsonObject mehta = doctorJson(4, "Mehta", 350.5);
        mehta.insert("upcoming_slot_dates", QJsonArray { key(today.addDays(2)) });
        s->backend.on("GET", "/doctors.php", ok({ { "doctors", array({ mehta, doctorJson(5, "Rao", 0) }) } }));
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(81, key(today.addDays(2)), "10:00") }));
        // Forgetting the first load makes the count further down mean the reads made since the
        // form was opened: exactly one.
        s->backend.clearRequests();
        auto *form = openForm();
        QVERIFY(form);
        auto *doctor = form->findChild<QComboBox *>("formDoctor");
        // Two doctors were known before the form opened, so the count that openForm() waits for
        // does not prove that the new read has landed. The text itself has to be awaited. Entries
        // are found by doctor id, not by row.
        QTRY_VERIFY(!doctor->itemText(doctor->findData(4)).contains(QStringLiteral("No slots")));
        QVERIFY(doctor->itemText(doctor->findData(5)).contains(QStringLiteral("No slots")));
        QCOMPARE(s->backend.requestsTo("/doctors.php").size(), 1);
        form->chooseDoctor(4);
        // Choosing the doctor starts another read, this time of the window; the day two days ahead
        // is marked because slot 81 is free there.
        QTRY_VERIFY(!form->isLoadingAvailability());
        QVERIFY(form->availableDays().contains(key(today.addDays(2))));
    }

    void calendarWindowSlotStatesAndAvailableDays()
    {
        const QDate today = QDate::currentDate();
        // The four slots cover the states a chip can show here: 71 is free, 72 is booked, 73 is
        // free again after a cancelled booking, and 74 is booked three days ahead. The same reply
        // answers both the single-day read and the window read.
        s->backend.on("POST", "/slots.php",
            slotsReply({ slotJson(71, key(today), "09:00", false, 1), slotJson(72, key(today), "09:15", true, 2),
                slotJson(73, key(today), "09:30", false, std::nullopt, true),
                slotJson(74, key(today.addDays(3)), "10:00", true) }));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        auto *form = openForm(presets);
        QVERIFY(form);
        QTRY_VERIFY(!form->isLoadingAvailability() && !form->isLoadingSlots());
        QCOMPARE(form->selectedDoctor()->doctorId, 4);
        QCOMPARE(form->findChild<QLabel *>("consultationFee")->text(), QStringLiteral("₹350.50"));

        // The window runs from today to 60 days ahead with both ends included, and the day read
        // that goes with it asks for today alone. Only today counts as available, because the one
        // slot three days ahead is booked.
        const QJsonObject range = slotRequests(true).value(0);
        QCOMPARE(range.value("date").toString(), key(today));
        QCOMPARE(range.value("date_to").toString(), key(QDateTime::currentDateTime().addDays(60).date()));
        QCOMPARE(slotRequests(false).value(0).value("date").toString(), key(today));
        QCOMPARE(form->availableDays(), QSet<QString> { key(today) });

        // Booked chips are struck and cannot be chosen; a cancelled booking's slot can be rebooked.
        QVERIFY(!form->findChild<QToolButton *>("slot_72")->isEnabled());
        QVERIFY(form->findChild<QToolButton *>("slot_73")->text().endsWith("Rebook"));
        QCOMPARE(form->findChild<QToolButton *>("slot_71")->text(), QStringLiteral("#1\n09:00 - 09:15"));
        // Slot 73 is served without a number, and its chip still reads #3, which matches its place
        // as the third in the list.
        QCOMPARE(form->findChild<QToolButton *>("slot_73")->text(), QStringLiteral("↻ #3\n09:30 - 09:45\nRebook"));
        // Besides showing that the slot can be chosen, this leaves a chosen slot behind for the
        // tap on another day to clear further down.
        QTest::mouseClick(form->findChild<QToolButton *>("slot_73"), Qt::LeftButton);
        QCOMPARE(form->selectedSlot()->slotId, 73);

        QToolButton *first = dayButton(form, today);
        QVERIFY(first && first->isEnabled());
        QVERIFY(first->accessibleName().endsWith(", available"));
        // On the first of a month, yesterday lies in the month before, and dayButton() would have
        // to page back from the current month to find it. The check is left out on that day.
        if (today.day() > 1)
            QVERIFY(!dayButton(form, today.addDays(-1))->isEnabled());
        const QDate last = QDateTime::currentDateTime().addDays(60).date();
        QVERIFY(dayButton(form, last)->isEnabled());
        QVERIFY(!dayButton(form, last.addDays(1))->isEnabled());
        // This depends on the line before it, which left the calendar on the month of the day
        // after the window. If the window ends on the last day of a month, the title must already
        // name the following month.
        QCOMPARE(form->findChild<QLabel *>("monthTitle")->text(), QLocale::c().toString(last.addDays(1), "MMM yyyy"));

        // A tap on a day in the window lists that day and clears the slot.
        const int dayLoads = int(slotRequests(false).size());
        QTest::mouseClick(dayButton(form, last), Qt::LeftButton);
        QCOMPARE(form->selectedDate(), last);
        QVERIFY(!form->selectedSlot());
        QTRY_COMPARE(int(slotRequests(false).size()), dayLoads + 1);
        QCOMPARE(slotRequests(false).last().value("date").toString(), key(last));
    }

    // Checks that the window read goes on until the total is covered. The reply holds 200 slots
    // but reports 250, so a form that stopped after one page would miss the rest.
    void availabilityPagesThroughTheWholeWindow()
    {
        QList<QJsonObject> page;
        const QDate today = QDate::currentDate();
        // Slot i lies i % 30 days ahead and is booked when i is even. As 30 is even, i and i % 30
        // are both even or both odd, so days 0, 2, 4 and so on hold only booked slots, and days 1,
        // 3 up to 29 only free ones. That makes the 15 available days expected at the end.
        for (int i = 0; i < 200; ++i)
            page.append(slotJson(1000 + i, key(today.addDays(i % 30)), "09:00", i % 2 == 0));
        s->backend.on("POST", "/slots.php", slotsReply(page, 250));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        auto *form = openForm(presets);
        QVERIFY(form);
        QTRY_VERIFY(!form->isLoadingAvailability());
        const QList<QJsonObject> range = slotRequests(true);
        // Offsets 0 and 200 together cover the 250 reported, so a third request would be one too
        // many. The count is checked first because the next lines index into the list.
        QCOMPARE(range.size(), 2);
        QCOMPARE(range[0].value("offset").toInt(), 0);
        QCOMPARE(range[1].value("offset").toInt(), 200);
        QCOMPARE(form->availableDays().size(), 15);
    }

    // The column "picked" holds the id of the patient that must end up chosen, with 0 for none,
    // and "warning" tells whether the note about several patients must show.
    void autoPickNeverTakesARelativeSharingTheNumber_data()
    {
        QTest::addColumn<QString>("presetName");
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("warning");
        QTest::newRow("the booked patient") << "Sita Kumar" << 2 << false;
        QTest::newRow("nobody of that name") << "Gita Kumar" << 0 << true;
    }
    void autoPickNeverTakesARelativeSharingTheNumber()
    {
        QFETCH(QString, presetName);
        QFETCH(int, picked);
        QFETCH(bool, warning);
        s->backend.on("POST", "/slots.php", slotsReply({}));
        // Both patients have the same ten digits, one of them stored with the prefix 91. The
        // number alone therefore cannot decide, and only a matching name may lead to an automatic
        // choice.
        s->backend.on("POST", "/patients_list.php",
            patientsReply(
                { patientJson(1, "Ramesh Kumar", "9876543210"), patientJson(2, "Sita Kumar", "919876543210") }));
        BookingFormPresets presets;
        // The spaces around the number must not reach the search; the request body is compared
        // with the bare ten digits.
        presets.initialPatientMobile = " 9876543210 ";
        presets.initialPatientName = presetName;
        auto *form = openForm(presets);
        QVERIFY(form);
        // Before the first search starts the form is not searching either, so waiting for that
        // state alone could pass too early. The request is awaited first, then the end of the
        // search together with its two results.
        QVERIFY(s->backend.waitForRequestsTo("/patients_list.php", 1));
        QTRY_VERIFY(!form->isSearching() && form->patientResults().size() == 2);
        QCOMPARE(s->bodiesTo("/patients_list.php").first().value("search").toString(), QStringLiteral("9876543210"));
        QCOMPARE(form->selectedPatient() ? form->selectedPatient()->patientId() : 0, picked);
        auto *note = form->findChild<QLabel *>("multiplePatients");
        QCOMPARE(note->isVisible(), warning);
        if (warning)
            QCOMPARE(note->text(),
                "Multiple patients share 9876543210. Tap Select on the correct name — or Create New Patient for \""
                    + presetName + "\" as a separate entry.");
    }

    void anOvertakenPatientSearchIsDropped()
    {
        s->backend.on("POST", "/slots.php", slotsReply({}));
        auto *form = openForm();
        QVERIFY(form);
        auto *mobile = form->findChild<QLineEdit *>("patientMobile");
        // Queued replies are used up one per request, in order. The first search gets its answer
        // only after 600 ms and the second at once, so the older answer arrives last.
        s->backend.queue("POST", "/patients_list.php", patientsReply({ patientJson(1, "Late Answer", "98") }, 600));
        s->backend.queue("POST", "/patients_list.php", patientsReply({ patientJson(2, "Fresh Answer", "987") }));
        mobile->setFocus();
        QTest::keyClicks(mobile, "98");
        // The next digit may be typed only after the first request has gone out. Typed sooner,
        // both keys could end up in a single search, and nothing would be overtaken.
        QVERIFY(s->backend.waitForRequestsTo("/patients_list.php", 1));
        QTest::keyClicks(mobile, "7");
        QVERIFY(s->backend.waitForRequestsTo("/patients_list.php", 2));
        QTRY_VERIFY(!form->patientResults().isEmpty());
        // Longer than the 600 ms delay, so the late answer has had time to arrive. Without this
        // wait the test would pass even if that answer replaced the newer one.
        QTest::qWait(900);
        QCOMPARE(form->patientResults().size(), 1);
        QCOMPARE(form->patientResults().first().patientName(), QStringLiteral("Fresh Answer"));
        // One character runs no search and empties the results.
        mobile->selectAll();
        QTest::keyClicks(mobile, "9");
        QVERIFY(form->patientResults().isEmpty());
        // Results emptied for want of a search are not the same as a search that found nobody, so
        // the panel that offers a new patient stays hidden.
        QVERIFY(!form->findChild<QWidget *>("noPatientPanel")->isVisible());
    }

    // Follows a booking for an unknown patient from the first key to the saved result. The patient
    // is looked up or created before the confirmation is shown, and the booking itself is sent
    // only after it is accepted.
    void aNewPatientIsBookedWithTheExactBody()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00", false, 6) }));
        s->backend.on("POST", "/patients_list.php", patientsReply({}));
        // The server answers with a name that differs from the typed one. The confirmation has to
        // show the server's name, so the user sees which record the booking will go to.
        s->backend.on("POST", "/patients.php",
            ok({ { "patient", QJsonObject { { "patient_id", 55 }, { "patient_name", "Asha Rao (2019)" } } } }));
        s->backend.on("POST", "/add_booking.php", ok({ { "booking_code", "BK-7" } }));
        // Opened directly rather than through openForm(), because the result is checked at the
        // end: it must be true once the booking is saved.
        Future<bool> result = showBookingFormDialog(host.get(), {});
        auto *form = waitForWindow<BookingFormDialog>("bookingFormDialog");
        QVERIFY(form);
        QTRY_COMPARE(form->doctors().size(), 2);
        chooseDoctorDayAndSlot(form);

        auto *mobile = form->findChild<QLineEdit *>("patientMobile");
        mobile->setFocus();
        // The country prefix and the spaces must be gone later on: the confirmation and the
        // request for the patient both carry 9876543210.
        QTest::keyClicks(mobile, "+91 98765 43210");
        QTRY_VERIFY(form->findChild<QWidget *>("noPatientPanel")->isVisible());
        QTest::mouseClick(form->findChild<QPushButton *>("createNewPatientEmpty"), Qt::LeftButton);
        auto *name = form->findChild<QLineEdit *>("patientName");
        QTRY_VERIFY(name->isVisible());
        QTest::keyClicks(name, "  Asha Rao ");
        QTest::keyClicks(form->findChild<QLineEdit *>("formPaidAmount"), "200");
        QTest::keyClicks(form->findChild<QPlainTextEdit *>("formNotes"), " Fever ");
        QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
        QVERIFY(form->isSubmitting());

        // Everything the booking will carry, so nothing is sent unseen.
        QCOMPARE(questionText(),
            "Patient: Asha Rao (2019)\nMobile: 9876543210\nDr. Mehta • " + key(today)
                + " • Slot #6 • 09:00 - 09:15\nStatus: Pending\nFee: ₹350.50 • Paid: ₹200 • Due: ₹150.50");
        QVERIFY(waitForWindow<QWidget>("bookingQuestion")->findChild<QLabel *>("questionNote")->isVisible());
        // Compared as raw bytes, which also fixes the order of the fields and the form of the
        // numbers; a comparison of parsed JSON would miss both. The typed name arrives trimmed.
        QCOMPARE(s->rawBodiesTo("/patients.php"),
            QList<QByteArray> { "{\"action\":\"search_or_create\",\"pharmacy_id\":12,\"mobile\":\"9876543210\","
                                "\"name\":\"Asha Rao\"}" });
        // Taken before the confirmation, so any higher count afterwards means that the bookings
        // list was read again because of the new booking.
        const int lists = s->count("/bookings.php");
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("Booking created! ID: BK-7"));
        QVERIFY(settle(result));
        QVERIFY(result.value());
        // Whole amounts are written with a decimal, so 200 goes out as 200.0. The patient id is
        // the one returned by the earlier patient request, and the notes have lost their outer
        // spaces.
        QCOMPARE(s->rawBodiesTo("/add_booking.php"),
            QList<QByteArray> { "{\"doctor_id\":4,\"patient_id\":55,\"slot_id\":71,\"booking_date\":\""
                + key(today).toUtf8()
                + "\",\"status\":\"pending\",\"booking_notes\":\"Fever\",\"paid_amount\":200.0,\"consultation_fee\":"
                  "350.5}" });
        QVERIFY(s->count("/bookings.php") > lists);
        // The re-test before the booking asked for the chosen day again.
        QCOMPARE(slotRequests(false).last().value("date").toString(), key(today));
    }

    // Presses "Create Booking" over and over and supplies just one missing entry after each
    // refusal. This pins the order of the checks as well as their messages: doctor, slot, patient
    // name, mobile number, paid amount.
    void theEntriesAreCheckedBeforeAnythingIsSent()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({}));
        auto *form = openForm();
        QVERIFY(form);
        auto *create = form->findChild<QPushButton *>("createBooking");
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(hasToast("Please select a doctor"));
        auto *doctor = form->findChild<QComboBox *>("formDoctor");
        doctor->setCurrentIndex(-1);
        doctor->setFocus();
        QTest::keyClick(doctor, Qt::Key_Down);
        QTRY_VERIFY(!form->isLoadingSlots() && form->selectedDoctor());
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(hasToast("Please select a time slot"));
        QTest::mouseClick(form->findChild<QToolButton *>("slot_71"), Qt::LeftButton);
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(hasToast("Please enter patient name"));
        auto *mobile = form->findChild<QLineEdit *>("patientMobile");
        // Nine digits are enough to run a search and offer a new patient, but one too few for a
        // booking. The "0" typed further down completes the ten.
        QTest::keyClicks(mobile, "987654321");
        QTRY_VERIFY(form->findChild<QWidget *>("noPatientPanel")->isVisible());
        QTest::mouseClick(form->findChild<QPushButton *>("createNewPatientEmpty"), Qt::LeftButton);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientName"), "Asha");
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(hasToast("Enter a valid mobile number"));
        QTest::keyClicks(mobile, "0");
        QTest::mouseClick(form->findChild<QPushButton *>("createNewPatientEmpty"), Qt::LeftButton);
        QTest::keyClicks(form->findChild<QLineEdit *>("formPaidAmount"), "-100");
        QTest::mouseClick(create, Qt::LeftButton);
        // Unlike the earlier refusals, which show as toasts, a bad amount is explained in a label
        // by its field.
        QCOMPARE(form->findChild<QLabel *>("paidProblem")->text(), QStringLiteral("Enter a paid amount of 0 or more"));
        QVERIFY(form->findChild<QLabel *>("paidProblem")->isVisible());
        // The patient request comes before the confirmation in a good booking, so this count also
        // shows that a refused form creates no patient on the way.
        QCOMPARE(s->count("/patients.php"), 0);
        QCOMPARE(s->count("/add_booking.php"), 0);
        QVERIFY(!form->isSubmitting());
    }

    /// Drop-downs take the wheel only with the focus: a form that shrinks
    /// under the pointer never changes a status by a stray turn.
    void wheelOverTheDropDowns_changesNothing()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        auto *form = openForm(presets);
        QVERIFY(form);
        QTRY_VERIFY(!form->isLoadingSlots());
        // Keeps the focus away from the drop-downs; with the focus on one of them, a wheel turn
        // would be allowed to change it.
        form->findChild<QLineEdit *>("patientMobile")->setFocus();
        for (QComboBox *box : form->findChildren<QComboBox *>()) {
            if (!box->isVisible())
                continue;
            const int before = box->currentIndex();
            for (const int delta : { -120, 120 }) {
                const QPointF at = QRectF(box->rect()).center();
                QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
                QApplication::sendEvent(box, &wheel);
            }
            QVERIFY2(box->currentIndex() == before, qPrintable(box->objectName()));
        }
        QCOMPARE(form->findChild<QComboBox *>("formStatus")->currentData().toString(), QStringLiteral("pending"));
        QCOMPARE(form->selectedDoctor()->doctorId, 4);
    }

    // The column "sent" holds the amount as it must stand in the raw JSON. A row that leaves it
    // empty expects a refusal with the text in "problem".
    void paidAmount_readsAsTheNumberItShowsOrIsRefusedUnderTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing sent
        QTest::addColumn<QString>("problem");
        QTest::newRow("digit groups") << "1,000" << QByteArray("1000.0") << "";
        QTest::newRow("rupee sign") << "₹200" << QByteArray("200.0") << "";
        // Groups of two digits before the last three are accepted, so 1,50,000.50 is read as
        // 150000.5.
        QTest::newRow("indian groups") << "₹ 1,50,000.50" << QByteArray("150000.5") << "";
        QTest::newRow("negative") << "-50" << QByteArray() << "Enter a paid amount of 0 or more";
        QTest::newRow("two commas") << "1,,000" << QByteArray()
                                    << "Enter the paid amount as a number, such as 500 or 1,000";
        // A last group of two digits fits neither way of grouping, so the entry is refused and not
        // guessed to be 100.
        QTest::newRow("stray comma") << "1,00" << QByteArray()
                                     << "Enter the paid amount as a number, such as 500 or 1,000";
    }
    void paidAmount_readsAsTheNumberItShowsOrIsRefusedUnderTheField()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        QFETCH(QString, problem);
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        s->backend.on("POST", "/add_booking.php", ok({ { "booking_code", "BK-9" } }));
        // A doctor whose fee is above every amount here, so no second question.
        s->backend.on("GET", "/doctors.php",
            ok({ { "doctors", array({ doctorJson(4, "Mehta", 200000), doctorJson(5, "Rao", 0) }) } }));
        auto *form = openForm();
        QVERIFY(form);
        chooseDoctorDayAndSlot(form);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientMobile"), "9876543210");
        // selectPatient(0) takes the first result directly, so the search has to have delivered
        // its row before the call.
        QTRY_VERIFY(form->patientResults().size() == 1);
        form->selectPatient(0);
        auto *paid = form->findChild<QLineEdit *>("formPaidAmount");
        paid->setFocus();
        paid->insert(typed); // as typed or pasted: the key helpers know no "₹"
        QTest::keyClick(paid, Qt::Key_Return); // Enter books, through the confirmation
        auto *note = form->findChild<QLabel *>("paidProblem");
        if (sent.isEmpty()) {
            QTRY_VERIFY(note->isVisible());
            QCOMPARE(note->text(), problem);
            // After a refusal the focus has to be in the field, so the amount can be corrected at
            // once.
            QCOMPARE(QApplication::focusWidget(), paid);
            // Gives a confirmation or a request that should not come a little time to turn up
            // before the checks that neither did.
            QTest::qWait(100);
            QVERIFY(!waitForWindow<QWidget>("bookingQuestion", 50));
            QCOMPARE(s->count("/add_booking.php"), 0);
            QVERIFY(!form->isSubmitting());
            return;
        }
        QVERIFY(!note->isVisible());
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(s->backend.waitForRequestsTo("/add_booking.php", 1));
        // The comma after the number is part of the search text. Without it 200.0 would also match
        // the start of a longer number such as 200.05.
        QVERIFY2(s->rawBodiesTo("/add_booking.php").first().contains(QByteArray("\"paid_amount\":" + sent + ",")),
            s->rawBodiesTo("/add_booking.php").first().constData());
    }

    /// From "Create Booking" to the answer the form holds still, and what goes
    /// out is what the confirmation showed, whatever reaches the fields meanwhile.
    void whileSending_theFormIsHeld_andTheConfirmedBookingGoesOut()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        // The delay keeps the answer outstanding, so the checks made after the request has arrived
        // still find the form in its sending state.
        s->backend.on("POST", "/add_booking.php", delayed(ok({ { "booking_code", "BK-9" } }), 300));
        auto *form = openForm();
        QVERIFY(form);
        chooseDoctorDayAndSlot(form);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientMobile"), "9876543210");
        QTRY_VERIFY(form->patientResults().size() == 1);
        form->selectPatient(0);
        auto *paid = form->findChild<QLineEdit *>("formPaidAmount");
        auto *status = form->findChild<QComboBox *>("formStatus");
        auto *notes = form->findChild<QPlainTextEdit *>("formNotes");
        QTest::keyClicks(paid, "100");
        QTest::keyClicks(notes, "first visit");
        QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
        QVERIFY(waitForWindow<QWidget>("bookingQuestion"));
        QVERIFY(questionText().contains(QStringLiteral("Status: Pending")));
        QVERIFY(questionText().contains(QStringLiteral("Paid: ₹100")));
        // Covers an entry of each kind: text fields, drop-downs, the notes and a slot chip. All of
        // them have to be closed as soon as the question is up, before it is answered.
        for (QWidget *w : QList<QWidget *> { paid, status, notes, form->findChild<QComboBox *>("formDoctor"),
                 form->findChild<QWidget *>("slot_71"), form->findChild<QLineEdit *>("patientMobile") })
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // A change that reaches the fields anyway is not what was confirmed.
        paid->setText(QStringLiteral("900"));
        status->setCurrentIndex(status->findData(QStringLiteral("completed")));
        notes->setPlainText(QStringLiteral("changed"));
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(s->backend.waitForRequestsTo("/add_booking.php", 1));
        QVERIFY(form->isSubmitting() && !paid->isEnabled());
        // All three altered fields are checked against the values shown in the question: 100 and
        // not 900, pending and not completed, and the first notes.
        const QJsonObject body = s->bodiesTo("/add_booking.php").first();
        QCOMPARE(body.value("paid_amount").toDouble(), 100.0);
        QCOMPARE(body.value("status").toString(), QStringLiteral("pending"));
        QCOMPARE(body.value("booking_notes").toString(), QStringLiteral("first visit"));
    }

    // Saying No has to undo the hold completely: the fields open again, typing works, and no
    // booking has gone out.
    void aDeclinedConfirmation_letsTheFormGo()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        auto *form = openForm();
        QVERIFY(form);
        chooseDoctorDayAndSlot(form);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientMobile"), "9876543210");
        QTRY_VERIFY(form->patientResults().size() == 1);
        form->selectPatient(0);
        auto *notes = form->findChild<QPlainTextEdit *>("formNotes");
        QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
        QVERIFY(clickIn("bookingQuestion", "declineButton"));
        // The form is released some time after the click, so its state is awaited before the
        // fields are checked.
        QTRY_VERIFY(!form->isSubmitting());
        QVERIFY(notes->isEnabled() && form->findChild<QLineEdit *>("formPaidAmount")->isEnabled());
        QTest::keyClicks(notes, "x");
        QCOMPARE(notes->toPlainText(), QStringLiteral("x"));
        QCOMPARE(s->count("/add_booking.php"), 0);
    }

    void paidAboveTheFee_asksFirst_noSendsNothing()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        auto *form = openForm();
        QVERIFY(form);
        chooseDoctorDayAndSlot(form);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientMobile"), "9876543210");
        QTRY_VERIFY(form->patientResults().size() == 1);
        form->selectPatient(0);
        // This is the fee 350.5 without its decimal point, ten times too much.
        QTest::keyClicks(form->findChild<QLineEdit *>("formPaidAmount"), "3505");
        QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
        // The fee is 350.5: a slip of a key, asked with No as the default.
        QDialog *question = nullptr;
        // This question is found as the active modal window, not by an object name as the usual
        // confirmation is. The assignment inside the macro is repeated until a dialog is up.
        QTRY_VERIFY((question = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QVERIFY(question->findChildren<QLabel *>().size() > 0);
        bool said = false;
        for (QLabel *l : question->findChildren<QLabel *>())
            said = said || l->text().contains(QStringLiteral("₹3,505 is more than the consultation fee ₹350.50"));
        QVERIFY(said);
        // Return on the dialog presses its default button. If Yes were the default, the form would
        // go on and the checks below would fail.
        QTest::keyClick(question, Qt::Key_Return);
        QTRY_VERIFY(!form->isSubmitting());
        QCOMPARE(s->count("/add_booking.php"), 0);
        QCOMPARE(s->count("/patients.php"), 0);
        // The usual confirmation must not follow once the amount has been declined.
        QVERIFY(!waitForWindow<QWidget>("bookingQuestion", 50));
    }

    // Seven people share one number, two more than the list has room for, so the test can check
    // both what is visible and what is not.
    void patientResults_showFiveWholeRowsAndCreateNewOutsideTheList()
    {
        s->backend.on("POST", "/slots.php", slotsReply({}));
        QList<QJsonObject> seven;
        for (int i = 1; i <= 7; ++i)
            seven.append(patientJson(i, QStringLiteral("Kumar Family Member %1").arg(i), "9876543210"));
        s->backend.on("POST", "/patients_list.php", patientsReply(seven));
        auto *form = openForm();
        QVERIFY(form);
        auto *mobile = form->findChild<QLineEdit *>("patientMobile");
        mobile->setFocus();
        QTest::keyClicks(mobile, "9876543210");
        QTRY_VERIFY(form->patientResults().size() == 7);
        auto *results = form->findChild<QListView *>("patientResults");
        // Row positions mean something only after the list has been laid out, so its showing is
        // awaited before any rectangle is measured.
        QTRY_VERIFY(results->isVisible());
        const QRect view = results->viewport()->rect();
        for (int row = 0; row < 5; ++row) {
            const QRect r = results->visualRect(results->model()->index(row, 0));
            QVERIFY2(view.contains(r),
                qPrintable(
                    QStringLiteral("row %1 at %2..%3 of %4").arg(row).arg(r.top()).arg(r.bottom()).arg(view.height())));
        }
        // Index 5 is the sixth row. It must not fit completely; otherwise the list would be taller
        // than the five rows intended.
        QVERIFY(!view.contains(results->visualRect(results->model()->index(5, 0))));
        auto *create = form->findChild<QPushButton *>("createNewPatient");
        QVERIFY(create->isVisible());
        // A button inside the list could scroll out of sight with the rows; outside it stays in
        // view however many patients are found.
        QVERIFY(!results->isAncestorOf(create));
        // Down into the list, Down again, Enter: the second patient.
        QTest::keyClick(mobile, Qt::Key_Down);
        QTest::keyClick(results, Qt::Key_Down);
        QTest::keyClick(results, Qt::Key_Return);
        QCOMPARE(form->selectedPatient()->patientId(), 2);
    }

    void byKeys_tabFollowsTheScreen_slotsBeforeCreate_arrowsInTheGrid()
    {
        const QDate today = QDate::currentDate();
        // The booked slot sits between two free ones, so that a single Right from 71 has to skip
        // it and land on 73.
        s->backend.on("POST", "/slots.php",
            slotsReply({ slotJson(71, key(today), "09:00"), slotJson(72, key(today), "09:15", true),
                slotJson(73, key(today), "09:30") }));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        auto *form = openForm(presets);
        QVERIFY(form);
        QTRY_VERIFY(!form->isLoadingSlots() && form->findChild<QToolButton *>("slot_71"));
        auto *doctor = form->findChild<QComboBox *>("formDoctor");
        doctor->setFocus();
        QStringList order;
        QWidget *w = doctor;
        // Records six Tab stops, of which the first three are compared. The day grid and the slot
        // grid each take just one stop: the chosen day and, with no slot chosen yet, the first
        // free chip.
        for (int i = 0; i < 6 && w; ++i) {
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            order << (w ? w->objectName() : QString());
        }
        QCOMPARE(order.mid(0, 3), (QStringList { "day_" + key(today), "slot_71", "patientMobile" }));
        // In the grid the arrows move among the free chips; Space chooses and the focus stays.
        auto *first = form->findChild<QToolButton *>("slot_71");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Right);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "slot_73");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(form->selectedSlot()->slotId, 73);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "slot_73");
        // Tab goes on from the chosen chip to the mobile number: the digits land there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("patientMobile"));
        // A single character starts no patient search, so no result list comes up to add stops to
        // the walk that follows.
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QCOMPARE(form->findChild<QLineEdit *>("patientMobile")->text(), QStringLiteral("9"));
        const TabWalk::Result walk = TabWalk::walk(doctor);
        QVERIFY2(walk.ok(), qPrintable(walk.report()));
        // The walk starts at the doctor and must come back to it after passing the fields and both
        // buttons. The slot grid is now represented by 73, since that chip was chosen above, where
        // the first pass stopped at 71.
        QCOMPARE(walk.order.join(u' '),
            QStringList({ "day_" + key(today), "slot_73", "patientMobile", "formPaidAmount", "formStatus", "formNotes",
                            "cancelBookingForm", "createBooking", "formDoctor" })
                .join(u' '));
        // The chosen day moves by the arrows too.
        auto *day = form->findChild<QToolButton *>("day_" + key(today));
        day->setFocus();
        QTest::keyClick(day, Qt::Key_Right);
        QCOMPARE(form->selectedDate(), today.addDays(1));
        // The button is checked by its name because tomorrow may lie in the next month, and the
        // focus is awaited because it may follow the new date a little later.
        QTRY_VERIFY(
            QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "day_" + key(today.addDays(1)));
    }

    /// The doctors' list may know no dates for a doctor whose slots the form
    /// reads free: the chosen doctor's line follows the read the grid shows.
    void aDoctorWithFreeSlotsNeverReadsNoSlots()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php",
            slotsReply({ slotJson(71, key(today), "09:00"), slotJson(72, key(today), "09:15", true) }));
        auto *form = openForm();
        QVERIFY(form);
        auto *doctor = form->findChild<QComboBox *>("formDoctor");
        // The starting state matters: the served list gives this doctor no dates, so the entry
        // says "No slots" until the form's own read corrects it.
        QVERIFY(doctor->itemText(0).contains(QStringLiteral("No slots")));
        doctor->setFocus();
        doctor->setCurrentIndex(-1);
        QTest::keyClick(doctor, Qt::Key_Down);
        QTRY_VERIFY(form->selectedDoctor() && !form->isLoadingSlots() && !form->isLoadingAvailability());
        QVERIFY(form->findChild<QToolButton *>("slot_71"));
        QVERIFY2(!doctor->currentText().contains(QStringLiteral("No slots")), qPrintable(doctor->currentText()));
        // The line now names the first free day. It is formed with the same function the calendar
        // offers, so the test does not repeat the date format.
        QVERIFY(doctor->currentText().contains(BookingCalendar::chipText(key(today))));
        // Another doctor keeps what the list knows of it.
        QVERIFY(doctor->itemText(1).contains(QStringLiteral("No slots")));
    }

    void aFailedSlotRead_saysSoWithRetry_notAnEmptyDay()
    {
        const QDate today = QDate::currentDate();
        // The server does answer, but with success set to false. That has to count as a failed
        // read, and its message has to reach the user.
        s->backend.on("POST", "/slots.php", Reply::json(QByteArray(R"({"success":false,"message":"Slots are down"})")));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        auto *form = openForm(presets);
        QVERIFY(form);
        auto *bar = form->findChild<RetryBar *>("slotsRetry");
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(), QStringLiteral("Slots are down"));
        // The label for an empty day would claim that there is nothing to book, which nobody knows
        // after a failed read.
        QVERIFY(!form->findChild<QLabel *>("noSlots")->isVisible());
        // The good reply has to be in place before the retry button is clicked, or the second read
        // would fail like the first.
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        QTest::mouseClick(bar->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY(form->findChild<QToolButton *>("slot_71"));
        QVERIFY(!bar->isVisible());
    }

    void theFormFits768_thePatientInViewWithoutScrolling()
    {
        s->backend.on("POST", "/slots.php", slotsReply({}));
        auto *form = openForm();
        QVERIFY(form);
        // The limit works out at 720 pixels for the whole form.
        QVERIFY2(form->height() <= 768 - 48, qPrintable(QString::number(form->height())));
        auto *scroll = form->findChild<QScrollArea *>();
        auto *mobile = form->findChild<QLineEdit *>("patientMobile");
        // The visible area and the field belong to different widgets, so both are mapped to the
        // form's coordinates before one is tested against the other.
        const QRect inView(scroll->viewport()->mapTo(form, QPoint(0, 0)), scroll->viewport()->size());
        QVERIFY(inView.contains(QRect(mobile->mapTo(form, QPoint(0, 0)), mobile->size())));
        // Shows that the field was in view from the start and was not brought there by scrolling.
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    }

    void leftOpenPastMidnight_offersTheNewDay()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        BookingFormPresets presets;
        presets.initialDoctorId = 4;
        auto *form = openForm(presets);
        QVERIFY(form);
        QTRY_VERIFY(!form->isLoadingSlots());
        // A check on the same day must change nothing. This makes sure that the later change comes
        // from the new date and not from the check itself.
        DayChange::instance().checkNow();
        QCOMPARE(form->selectedDate(), today);
        // Only the session's clock moves on; the form learns of it when the day is checked again
        // on the next line.
        s->env.clock.current = s->env.clock.current.addDays(1);
        DayChange::instance().checkNow();
        QCOMPARE(form->selectedDate(), today.addDays(1));
        // The day that was chosen a moment ago is now in the past. If the new day opens a month,
        // dayButton() pages back to find it.
        QVERIFY(!dayButton(form, today)->isEnabled());
        QTRY_COMPARE(slotRequests(false).last().value("date").toString(), key(today.addDays(1)));
        // The marked days are read again from the application's new today
        // (the system's clock still says yesterday).
        QTRY_COMPARE(slotRequests(true).last().value("date").toString(), key(today.addDays(1)));
        // The window moves as a whole: one day for the new today plus its 60 days makes 61 from
        // the old one.
        QCOMPARE(slotRequests(true).last().value("date_to").toString(), key(today.addDays(61)));
    }

    // The slot is free when the form reads it and booked by the time the user confirms, so only a
    // fresh read just before sending can notice.
    void aSlotTakenMeanwhileIsNotBooked()
    {
        const QDate today = QDate::currentDate();
        s->backend.on(
            "POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00"), slotJson(75, key(today), "09:45") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        auto *form = openForm();
        QVERIFY(form);
        chooseDoctorDayAndSlot(form);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientMobile"), "9876543210");
        QTRY_VERIFY(form->patientResults().size() == 1);
        // Down from the mobile field goes into the results; Enter picks.
        QTest::keyClick(form->findChild<QLineEdit *>("patientMobile"), Qt::Key_Down);
        auto *results = form->findChild<QListView *>("patientResults");
        QCOMPARE(QApplication::focusWidget(), results);
        QTest::keyClick(results, Qt::Key_Return);
        QCOMPARE(form->selectedPatient()->patientId(), 9);
        QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
        QCOMPARE(questionText().section('\n', 0, 1), QStringLiteral("Patient: Ravi\nMobile: 9876543210"));
        // Swapped while the question is open: after the form has read slot 71 as free, and before
        // the confirmation makes it read the day again.
        s->backend.on("POST", "/slots.php",
            slotsReply({ slotJson(71, key(today), "09:00", true), slotJson(75, key(today), "09:45") }));
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("This slot was just booked — please pick another"));
        // The slot is dropped and its chip closed, so the same slot cannot be sent by pressing the
        // button again; slot 75 is still free.
        QVERIFY(!form->selectedSlot());
        QVERIFY(!form->findChild<QToolButton *>("slot_71")->isEnabled());
        QCOMPARE(s->count("/add_booking.php"), 0);
        QCOMPARE(s->count("/patients.php"), 0);
        QVERIFY(!form->isSubmitting());
    }

    // When no answer comes, the booking may or may not have been saved. Sending it again could
    // book twice, so the form says so, reads the bookings list again and leaves the decision to
    // the user.
    void aBookingWithoutAnswerIsNotSentAgain()
    {
        const QDate today = QDate::currentDate();
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(71, key(today), "09:00") }));
        s->backend.on("POST", "/patients_list.php", patientsReply({ patientJson(9, "Ravi", "9876543210") }));
        Reply dropped;
        dropped.drop = true;
        s->backend.on("POST", "/add_booking.php", dropped);
        auto *form = openForm();
        QVERIFY(form);
        chooseDoctorDayAndSlot(form);
        QTest::keyClicks(form->findChild<QLineEdit *>("patientMobile"), "9876543210");
        QTRY_VERIFY(form->patientResults().size() == 1);
        form->selectPatient(0);
        const int lists = s->count("/bookings.php");
        QTest::mouseClick(form->findChild<QPushButton *>("createBooking"), Qt::LeftButton);
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("No clear answer from the server: the booking may have been saved. Check the bookings list "
                         "before booking again."));
        QTRY_VERIFY(s->count("/bookings.php") > lists);
        // Checked after the list has been read again, when an automatic second attempt would have
        // had time to show.
        QCOMPARE(s->count("/add_booking.php"), 1);
        QVERIFY(!form->isSubmitting());
    }

    // Uses the opener in place of the dialog's own function and checks that the presets and the
    // result both pass through it: the doctor is chosen, and cancelling gives false.
    void theHomeOpensTheFormThroughTheOpener()
    {
        s->backend.on("POST", "/slots.php", slotsReply({}));
        BookingFormPresets presets;
        presets.initialDoctorId = 5;
        presets.initialDate = QDateTime::currentDateTime();
        Future<bool> result = openBookingForm(host.get(), presets);
        auto *form = waitForWindow<BookingFormDialog>("bookingFormDialog");
        QVERIFY(form);
        QTRY_VERIFY(form->selectedDoctor().has_value());
        QCOMPARE(form->selectedDoctor()->doctorId, 5);
        // The doctor shows at once; the request for the day's slots may still be on its way.
        QVERIFY(s->backend.waitForRequestsTo("/slots.php", 1));
        QCOMPARE(s->bodiesTo("/slots.php").first().value("doctor_id").toInt(), 5);
        QTest::mouseClick(form->findChild<QPushButton *>("cancelBookingForm"), Qt::LeftButton);
        QVERIFY(settle(result));
        QVERIFY(!result.value());
    }
};

// Provides main() with the application object that widgets need. The test class is declared in a
// source file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestBookingForm)
#include "test_booking_form.moc"
