/*
 * Drives the bookings section with simulated mouse and key events against a fake backend, then
 * checks the widgets, the shared booking store and the requests that were sent. A test registers
 * its replies, calls open() to show the section and load the first page, acts on rows and menus
 * through the click helpers, and waits for the result. The store is reached through the Session,
 * not the section, so a test can set state before the section exists and read it afterwards. A
 * reply has to be registered before the action that asks for it. A section is a local of its test
 * and is destroyed before cleanup() drops the Session it was created from.
 */
#include "booking_view_fixture.h"

#include "bookings/booking_detail_panel.h"
#include "bookings/booking_list_model.h"
#include "bookings/booking_list_view.h"
#include "bookings/booking_row_delegate.h"
#include "bookings/bookings_section.h"
#include "bookings/payment_dialog.h"

#include "month_calendar.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace BookingViewTest;

namespace
{

// Works on its own copy of the object, so the caller's stays as it was. insert() replaces a key
// that is already there, so a default from bookingJson() can be overridden as well as a new key
// added.
QJsonObject withFields(QJsonObject o, const QJsonObject &fields)
{
    for (auto it = fields.begin(); it != fields.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The date in the form the bookings carry, counted from the day of the run: today(1) is tomorrow
// and today(-1) is yesterday.
QString today(int days = 0)
{
    return QDate::currentDate().addDays(days).toString("yyyy-MM-dd");
}

} // namespace

// QtTest runs the private slots as tests and pairs a slot named with the suffix _data with the
// test of the same name. The helpers above them are ordinary members and are not run by
// themselves.
class TestBookingSection : public QObject
{
    Q_OBJECT

    std::unique_ptr<Session> s;

    /// The list requests (pages of 50), not the poll's (20 pending).
    QList<FakeBackend::Request> listRequests() const
    {
        // The poll asks the same path, so counting without the limit check would make the totals
        // depend on poll timing. The tests index this list and take its last entry as the newest
        // request.
        QList<FakeBackend::Request> out;
        for (const FakeBackend::Request &r : s->backend.requestsTo("/bookings.php")) {
            if (r.query("limit") == QLatin1String("50"))
                out.append(r);
        }
        return out;
    }
    // n is the total since the test began, not the number of further requests: a test notes the
    // size first and waits for that size plus one. More than n also passes, so a test that means
    // exactly one more compares the count afterwards.
    bool waitForListRequests(int n)
    {
        return QTest::qWaitFor([&] { return listRequests().size() >= n; }, TestWait::acrossProcessMs);
    }

    // Shows a section whose list request is answered with these rows. Without a total the row
    // count is used, which means there is nothing more to load; 50 rows with a total of 51 leave
    // one for the next page. The caller owns the returned section.
    std::unique_ptr<BookingsSection> open(const QList<QJsonObject> &rows, int width = 1100,
        const QVariantMap *args = nullptr, std::optional<int> total = std::nullopt)
    {
        s->backend.on("GET", "/bookings.php", bookingsReply(rows, total.value_or(int(rows.size()))));
        s->backend.on("GET", "/doctors.php", ok({ { "doctors", array({ doctorJson(4, "Mehta") }) } }));
        // The cast is unchecked, so index 1 has to be the bookings section in the context's
        // numbering.
        std::unique_ptr<BookingsSection> section(
            static_cast<BookingsSection *>(s->context.createSection(1, args, nullptr)));
        section->resize(width, 760);
        section->show();
        // The store's bookings are counted, not the model's rows, because filters can hide some of
        // the rows.
        const int expected = int(rows.size());
        if (!QTest::qWaitFor(
                [&] {
                    // All three conditions are needed. With no rows expected, an idle store of
                    // size 0 would match before anything had been asked; the request check rules
                    // that out.
                    return !listRequests().isEmpty() && !s->bookings().isLoading()
                        && s->bookings().bookings().size() == expected;
                },
                TestWait::acrossProcessMs))
            qWarning("the first page did not arrive");
        return section;
    }

    // The rectangle is in viewport coordinates, which is why clickRow() clicks the viewport and
    // not the view itself.
    QRect rowRect(BookingsSection &section, int row)
    {
        return section.listView()->visualRect(section.listModel()->index(row));
    }
    // row is a position in the model, not a booking id; where the order matters, get it from
    // rowOf(). The click areas come from the delegate's own layout, so they move with it.
    void clickRow(BookingsSection &section, int row, BookingRowDelegate::Hit where = BookingRowDelegate::Hit::row)
    {
        const QRect rect = rowRect(section, row);
        const BookingRowDelegate::Areas a = BookingRowDelegate::areas(rect);
        // A spot on the card itself, used for Hit::row. A card whose top left is at (10, 100) is
        // clicked at (80, 120).
        QPoint at = QPoint(a.card.left() + 70, a.card.top() + 20);
        if (where == BookingRowDelegate::Hit::status)
            at = a.status.center();
        else if (where == BookingRowDelegate::Hit::call)
            at = a.call.center();
        else if (where == BookingRowDelegate::Hit::whatsApp)
            at = a.whatsApp.center();
        QTest::mouseClick(section.listView()->viewport(), Qt::LeftButton, {}, at);
    }
    // A booking must have been picked first, since the detail panel is waited for and not opened
    // here. The label is the menu entry's text as shown.
    void openActions(BookingsSection &section, const QString &label)
    {
        QTRY_VERIFY(section.detailPanel());
        auto *button = section.detailPanel()->findChild<QAbstractButton *>("detailActions");
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(pickMenu("detailActionsMenu", label));
    }

private slots:
    // Runs before every test and every data row, so request counts, replies and the kept search
    // start afresh.
    void init() { s = std::make_unique<Session>(); }
    void cleanup() { s.reset(); }

    void statusFilter_readsWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        // The width is that of the section, not of the screen: the two screen rows come to 816 and
        // 1158.
        QTest::newRow("list alone") << 640;
        QTest::newRow("1024 x 768 screen") << 1024 - 208;
        QTest::newRow("1366 x 768 screen") << 1366 - 208;
    }
    void statusFilter_readsWholeAtEveryWidth()
    {
        QFETCH(int, width);
        auto section = open({ bookingJson(1) }, width);
        auto *status = section->findChild<QComboBox *>("statusFilter");
        QStyleOptionComboBox option;
        // Asks the style for the part of the box left for text once the frame and arrow are taken
        // off. Measuring against the full widget width would pass texts that are cut off.
        option.initFrom(status);
        option.frame = true;
        const QRect field
            = status->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, status);
        // Checks the entries that are not selected too, since a longer one can be chosen later.
        // The message names the entry that does not fit.
        for (int i = 0; i < status->count(); ++i)
            QVERIFY2(status->fontMetrics().horizontalAdvance(status->itemText(i)) <= field.width(),
                qPrintable(status->itemText(i)));
        // Nothing of the row lies over its neighbours.
        auto *doctor = section->findChild<QComboBox *>("doctorFilter");
        auto *date = section->findChild<QWidget *>("dateFilter");
        QVERIFY(!status->geometry().intersects(date->geometry()));
        QVERIFY(!status->geometry().intersects(doctor->geometry()));
    }

    void opensWithTheTileStatusAndShowsTheKeptQuery()
    {
        // Set before the section exists, so the section has to take the query over from the store.
        s->bookings().setSearchQuery("asha");
        const QVariantMap args { { "status", "pending" } };
        auto section = open({ bookingJson(1), bookingJson(2) }, 1100, &args);
        QVERIFY(waitForListRequests(1));
        // The first request is checked, not the last: a section that loaded unfiltered and then
        // corrected itself would fail here.
        const FakeBackend::Request first = listRequests().first();
        QCOMPARE(first.query("status"), QStringLiteral("pending"));
        QCOMPARE(first.query("search"), QStringLiteral("asha"));
        QCOMPARE(section->findChild<QLineEdit *>("bookingSearch")->text(), QStringLiteral("asha"));
        QCOMPARE(section->findChild<QComboBox *>("statusFilter")->currentData().toString(), QStringLiteral("pending"));
        QVERIFY(section->findChild<QWidget *>("filterBar")->isVisible());
        // The doctors come in a reply of their own, which open() does not wait for. Entry 0 is
        // "All Doctors", so the one doctor is entry 1.
        QTRY_VERIFY(s->doctors().doctors().size() == 1);
        QCOMPARE(section->findChild<QComboBox *>("doctorFilter")->itemText(1), QStringLiteral("Dr. Mehta"));
    }

    void searchNarrowsAtOnceAndReloadsAfterThePause()
    {
        QJsonObject asha = withFields(bookingJson(1), { { "patient_name", "Asha Rao" } });
        auto section = open({ asha, bookingJson(2), bookingJson(3) });
        QVERIFY(waitForListRequests(1));
        const int before = int(listRequests().size());
        auto *search = section->findChild<QLineEdit *>("bookingSearch");
        search->setFocus();
        QTest::keyClicks(search, "asha");
        // The row count drops from 3 to 1 with no new request, so this first narrowing is done on
        // the rows already held.
        QCOMPARE(section->listModel()->rowCount(), 1);
        QVERIFY(s->bookings().isSearchReloadPending());
        QCOMPARE(int(listRequests().size()), before);
        QVERIFY(waitForListRequests(before + 1));
        QCOMPARE(listRequests().last().query("search"), QStringLiteral("asha"));
        // Four keystrokes give one request, because the reload waits for a pause in typing.
        QCOMPARE(int(listRequests().size()), before + 1);
        // The backend still answers with all three rows, so the 1 shows that the local filter also
        // holds after the reload.
        QCOMPARE(section->findChild<QLabel *>("resultCount")->text(), QStringLiteral("1 result(s)"));
    }

    void filtersReloadAndClearResetsThem()
    {
        auto section = open({ bookingJson(1), bookingJson(2, "pending", 5) });
        // The Down key below needs a second entry to move to, and that entry exists only once the
        // doctors have arrived.
        QTRY_COMPARE(section->findChild<QComboBox *>("doctorFilter")->count(), 2);
        auto *doctor = section->findChild<QComboBox *>("doctorFilter");
        doctor->setFocus();
        QTest::keyClick(doctor, Qt::Key_Down);
        QTRY_COMPARE(listRequests().last().query("doctor_id"), QStringLiteral("4"));
        // The reply still holds both bookings; the one for doctor 5 is left out by the model.
        QCOMPARE(section->listModel()->rowCount(), 1);

        QTest::mouseClick(section->findChild<QAbstractButton *>("dateFilter"), Qt::LeftButton);
        auto *picker = waitForWindow<QDialog>("datePickDialog");
        QVERIFY(picker);
        auto *calendar = picker->findChild<MonthCalendar *>();
        calendar->setSelectedDate(QDate(2025, 3, 5));
        QTest::mouseClick(calendar->dayButton(QDate(2025, 3, 5)), Qt::LeftButton);
        // The same day has two forms: year first in the request, day and month on the button.
        QTRY_COMPARE(listRequests().last().query("date"), QStringLiteral("2025-03-05"));
        QCOMPARE(section->findChild<QToolButton *>("dateFilter")->text(), QStringLiteral("05/03"));

        auto *status = section->findChild<QComboBox *>("statusFilter");
        status->setFocus();
        QTest::keyClick(status, Qt::Key_Up); // "Pending & Confirmed" -> "Pending"
        QTRY_COMPARE(listRequests().last().query("status"), QStringLiteral("pending"));

        QTest::keyClicks(section->findChild<QLineEdit *>("bookingSearch"), "x");
        // Read straight after typing, while the reload for "x" is still waiting, so the request
        // awaited next comes after this count.
        const int before = int(listRequests().size());
        QTest::mouseClick(section->findChild<QPushButton *>("clearFilters"), Qt::LeftButton);
        QVERIFY(waitForListRequests(before + 1));
        // With n requests counted before the click, index n is the first one after it, whatever
        // may follow.
        const FakeBackend::Request cleared = listRequests()[before];
        QCOMPARE(cleared.query("status"), QStringLiteral("pending,confirmed"));
        // The raw query is searched so that a parameter sent with an empty value fails too.
        // Clearing has to leave it out altogether.
        QVERIFY(!cleared.rawQuery.contains("doctor_id") && !cleared.rawQuery.contains("date=")
            && !cleared.rawQuery.contains("search"));
        QVERIFY(section->findChild<QLineEdit *>("bookingSearch")->text().isEmpty());
        QCOMPARE(section->findChild<QToolButton *>("dateFilter")->text(), QStringLiteral("Date"));
        QCOMPARE(doctor->currentText(), QStringLiteral("All Doctors"));
    }

    void loadMoreAsksForTheNextPage()
    {
        QList<QJsonObject> page;
        for (int i = 1; i <= 50; ++i)
            page.append(bookingJson(i, "pending", 4, i));
        // A full page of 50 with a total of 51 makes the button appear.
        auto section = open(page, 1100, nullptr, 51);
        auto *more = section->findChild<QPushButton *>("loadMore");
        QTRY_VERIFY(more->isVisible());
        // Replaces the first page's reply before the click. Having 51 bookings afterwards proves
        // that the new page was added to the old one, and the offset of 50 equals the number
        // already held.
        s->backend.on("GET", "/bookings.php", bookingsReply({ bookingJson(51, "pending", 4, 51) }, 51));
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_COMPARE(s->bookings().bookings().size(), 51);
        QCOMPARE(listRequests().last().query("offset"), QStringLiteral("50"));
        auto *showing = section->findChild<QLabel *>("showingCount");
        QTRY_VERIFY(showing->isVisible());
        QCOMPARE(showing->text(), QStringLiteral("Showing 51 of 51"));
    }

    void pollsOnlyWhileShownAndTheOldSectionNeverStopsTheNew()
    {
        auto first = open({ bookingJson(1) });
        QTRY_VERIFY(s->bookings().isPolling());
        first->hide();
        // Hiding has to stop the poll at once, so there is no waiting here, while starting may
        // take a moment.
        QVERIFY(!s->bookings().isPolling());
        first->show();
        QTRY_VERIFY(s->bookings().isPolling());

        // The dashboard builds the next section before the old one is deleted.
        first->hide();
        auto second = open({ bookingJson(1) });
        QTRY_VERIFY(s->bookings().isPolling());
        // Both sections use one store. Deleting the hidden one must not end the polling that the
        // shown one now relies on; the flag and the timer are both checked, as one could be right
        // without the other.
        first.reset();
        QVERIFY(s->bookings().isPolling());
        QVERIFY(s->bookings().isPollTimerActive());
        // Destroyed while still shown, so polling has to stop without a hide() from the test.
        second.reset();
        QVERIFY(!s->bookings().isPolling());
    }

    void aNewPendingBookingAlertsAndShowsWithoutARefresh()
    {
        auto section = open({ bookingJson(1) });
        QTRY_VERIFY(s->bookings().isPolling());
        // The count covers the list request and the poll's, as both use this path. It counts
        // requests and not replies, so the short wait below gives the poll's answer time to be
        // taken in. Booking 9 has to be unknown to that first poll to count as new.
        QTRY_VERIFY(s->count("/bookings.php") >= 2); // the poll learned what it already knows
        QTest::qWait(50);
        s->backend.on("GET", "/bookings.php", bookingsReply({ bookingJson(9), bookingJson(1) }));
        QVERIFY(settle(s->bookings().pollNow()));
        // Booking 1 is in the reply as well but was already known, so only booking 9 gives a
        // sound.
        QCOMPARE(s->env.sound.played, 1);
        QTRY_COMPARE(section->listModel()->rowCount(), 2);
        QVERIFY(section->listModel()->rowOf(9).has_value());
    }

    void inlineStatusChangesAtOnceAndOnlyOnce()
    {
        auto section = open({ bookingJson(1), bookingJson(2, "confirmed") });
        // The delay keeps the change unanswered long enough for the second click to land in
        // between.
        s->backend.on("POST", "/update_booking_status.php", delayed(ok(), 300));
        const int row = *section->listModel()->rowOf(1);
        clickRow(*section, row, BookingRowDelegate::Hit::status);
        QVERIFY(pickMenu("rowStatusMenu", "Confirmed"));
        // While the change is on its way the control takes no second change.
        clickRow(*section, row, BookingRowDelegate::Hit::status);
        QVERIFY(noWindow("rowStatusMenu"));
        QVERIFY(hasToast("Booking confirmed"));
        // Comparing the raw bytes fixes the key order and the number types. A list of one also
        // proves that the second click sent nothing.
        QCOMPARE(s->rawBodiesTo("/update_booking_status.php"),
            QList<QByteArray> { "{\"pharmacy_id\":12,\"booking_id\":1,\"status\":\"confirmed\"}" });
        QCOMPARE(s->bookings().bookings().first().status, QStringLiteral("confirmed"));

        // Completing a confirmed one drops it from "pending & confirmed" at once.
        clickRow(*section, *section->listModel()->rowOf(2), BookingRowDelegate::Hit::status);
        QVERIFY(pickMenu("rowStatusMenu", "Completed"));
        QTRY_VERIFY(!section->listModel()->rowOf(2).has_value());
    }

    void aStatusChangeWithoutAnswerReloadsInsteadOfResending()
    {
        auto section = open({ bookingJson(1) });
        // The request is received but gets no answer, so the client cannot tell whether the change
        // was saved. Reading the list again is harmless; sending the change again might not be.
        Reply dropped;
        dropped.drop = true;
        s->backend.on("POST", "/update_booking_status.php", dropped);
        const int lists = int(listRequests().size());
        clickRow(*section, 0, BookingRowDelegate::Hit::status);
        QVERIFY(pickMenu("rowStatusMenu", "Cancelled"));
        QVERIFY(hasToast("No clear answer from the server: the status change may have been saved. Check the bookings "
                         "list before changing it again."));
        QVERIFY(waitForListRequests(lists + 1));
        // Checked after the reload has gone out, so a resend made before it would be counted.
        QCOMPARE(s->count("/update_booking_status.php"), 1);
    }

    void detailStatusChangeAsksFirst()
    {
        auto section = open({ bookingJson(1) });
        s->backend.on("POST", "/update_booking_status.php", ok());
        clickRow(*section, 0);
        QCOMPARE(section->selectedBookingId(), std::optional<int>(1));
        openActions(*section, "Mark Confirmed");
        QCOMPARE(questionText(), QStringLiteral("Mark this booking as confirmed?"));
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("Booking confirmed successfully"));
        QCOMPARE(s->bodiesTo("/update_booking_status.php").size(), 1);
        // The booking is now confirmed, so the panel no longer offers that status. The order of
        // the entries is compared too.
        QCOMPARE(section->detailPanel()->actions(),
            (QStringList { "reschedule", "payment", "completed", "cancelled", "delete" }));
    }

    void paymentKeepsTheExactAmountAndChecksTheRules()
    {
        // The fee comes as text and the paid amount as a number, and both have to be read as the
        // same 350.50.
        QJsonObject b = withFields(bookingJson(1, "confirmed"),
            { { "consultation_fee", "350.50" }, { "paid_amount", 350.5 }, { "payment_status", "paid" } });
        auto section = open({ b });
        s->backend.on("POST", "/update_booking.php", ok());
        clickRow(*section, 0);
        openActions(*section, "Update Payment");
        auto *dialog = waitForWindow<PaymentDialog>("paymentDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->amountField()->text(), QStringLiteral("350.50"));
        QCOMPARE(dialog->findChild<QLabel *>("feeHint")->text(), QStringLiteral("Fee ₹350.50"));

        dialog->amountField()->clear();
        QTest::keyClicks(dialog->amountField(), "-100");
        QTest::mouseClick(dialog->findChild<QPushButton *>("savePayment"), Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Enter a paid amount of 0 or more"));
        QVERIFY(dialog->errorLine()->isVisible());
        // Any edit takes the old message away; it does not wait for the next save.
        QTest::keyClick(dialog->amountField(), Qt::Key_Backspace);
        QVERIFY(!dialog->errorLine()->isVisible());
        // The application's one money rule: digit groups are the amount they show.
        dialog->amountField()->clear();
        // Has to be read as 1000 and refused. Stopping at the comma would give 1, which is within
        // the fee.
        QTest::keyClicks(dialog->amountField(), "1,000");
        QTest::mouseClick(dialog->findChild<QPushButton *>("savePayment"), Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Cannot exceed fee ₹350.50"));
        // The whole rupee above the fee is above it, said with the fee as it is.
        dialog->amountField()->clear();
        // 351 is over the fee by 0.50. A fee rounded up to whole rupees would let it through.
        QTest::keyClicks(dialog->amountField(), "351");
        QTest::mouseClick(dialog->findChild<QPushButton *>("savePayment"), Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Cannot exceed fee ₹350.50"));
        // An empty field is refused with its own message and is not taken as 0.
        dialog->amountField()->clear();
        QTest::mouseClick(dialog->findChild<QPushButton *>("savePayment"), Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Enter 0 or more"));

        dialog->amountField()->selectAll();
        QTest::keyClicks(dialog->amountField(), "350.50");
        QTest::mouseClick(dialog->findChild<QPushButton *>("savePayment"), Qt::LeftButton);
        QVERIFY(hasToast("Payment updated"));
        // The single body shows that none of the four refused saves reached the server. The half
        // rupee is kept in the number sent.
        QCOMPARE(s->rawBodiesTo("/update_booking.php"),
            QList<QByteArray> { "{\"action\":\"payment\",\"pharmacy_id\":12,\"booking_id\":1,\"paid_amount\":350.5,"
                                "\"payment_status\":\"paid\"}" });
    }

    void deleteAsksThenClosesTheDetail()
    {
        auto section = open({ bookingJson(1) });
        s->backend.on("POST", "/delete_booking.php", ok());
        clickRow(*section, 0);
        openActions(*section, "Delete Booking");
        QCOMPARE(questionText(),
            QStringLiteral("Delete booking for \"Patient 1\" (Dr. Dr. Mehta, 2025-03-05)? This cannot be undone."));
        // Set before confirming, so a reload after the deletion cannot bring booking 1 back.
        s->backend.on("GET", "/bookings.php", bookingsReply({}, 0));
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("Booking deleted"));
        QCOMPARE(s->rawBodiesTo("/delete_booking.php"), QList<QByteArray> { "{\"pharmacy_id\":12,\"booking_id\":1}" });
        QCOMPARE(section->selectedBookingId(), std::nullopt);
    }

    void rebookOffersTheSameFreeSlot()
    {
        const QString tomorrow = today(1);
        QJsonObject b = withFields(bookingJson(1, "cancelled", 4, 3, tomorrow),
            { { "slot_id", 77 }, { "booking_time", "10:30:00" }, { "consultation_fee", 400 } });
        // The default filter is pending and confirmed, which would hide a cancelled booking, so
        // the section is opened on all of them.
        const QVariantMap all { { "status", "all" } };
        auto section = open({ b }, 1100, &all);
        // Slot 77 is the one the booking had. As it is offered again for the same day, rebooking
        // needs only a question and not the form.
        s->backend.on("POST", "/slots.php", slotsReply({ slotJson(77, tomorrow, "10:30", false, 3) }));
        s->backend.on("POST", "/patients.php", ok({ { "patient", QJsonObject { { "patient_id", "31" } } } }));
        s->backend.on("POST", "/add_booking.php", ok({ { "booking_code", "BK-101" } }));
        clickRow(*section, 0);
        QTRY_VERIFY(section->detailPanel());
        auto *rebook = section->detailPanel()->findChild<QPushButton *>("rebookButton");
        QTRY_VERIFY(rebook->isVisible());
        QTest::mouseClick(rebook, Qt::LeftButton);
        QCOMPARE(questionText(),
            QStringLiteral("Patient 1 → Dr. Dr. Mehta\n") + QDate::currentDate().addDays(1).toString("dd/MM/yyyy")
                + QStringLiteral(" at 10:30 (Slot #3)"));
        QVERIFY(clickIn("bookingQuestion", "confirmButton"));
        QVERIFY(hasToast("Rebooked! BK-101"));
        // The patient id comes from the patients reply, as text, and goes out as a number, so that
        // request has to be finished before this one. The date is spliced in because it changes
        // with the day of the run.
        QCOMPARE(s->rawBodiesTo("/add_booking.php"),
            QList<QByteArray> { QByteArray("{\"doctor_id\":4,\"patient_id\":31,\"slot_id\":77,\"booking_date\":\"")
                + tomorrow.toUtf8() + "\",\"status\":\"pending\",\"consultation_fee\":400.0}" });
        QCOMPARE(s->bodiesTo("/patients.php").first().value("mobile").toString(), QStringLiteral("9876500001"));
    }

    void rebookOfAPastDayOpensTheFormForToday()
    {
        // Differs from the test above in the day: yesterday's slot cannot be booked again, so the
        // form has to open with no question asked and nothing booked.
        QJsonObject b = withFields(bookingJson(1, "cancelled", 4, 3, today(-1)), { { "slot_id", 77 } });
        const QVariantMap all { { "status", "all" } };
        auto section = open({ b }, 1100, &all);
        s->backend.on("POST", "/patients_list.php", patientsReply({}));
        s->backend.on("POST", "/slots.php", slotsReply({}));
        clickRow(*section, 0);
        QTRY_VERIFY(section->detailPanel());
        section->detailPanel()->rebook();
        QVERIFY(waitForWindow<QDialog>("bookingFormDialog"));
        QCOMPARE(s->count("/add_booking.php"), 0);
        QVERIFY(noWindow("bookingQuestion"));
    }

    void callAndWhatsAppGoThroughTheLinkOpener()
    {
        auto section = open({ bookingJson(1) });
        clickRow(*section, 0, BookingRowDelegate::Hit::call);
        // The mobile number gets the prefix 91 in both links. value() gives an empty URL if
        // nothing was opened, so the test fails on the comparison instead of reading past the end.
        QCOMPARE(s->env.links.opened.value(0), QUrl("tel:919876500001"));
        clickRow(*section, 0, BookingRowDelegate::Hit::whatsApp);
        QVERIFY(s->env.links.opened.value(1).toEncoded().startsWith(
            "https://wa.me/919876500001?text=Dear%20*Patient%201*"));
        // The two buttons lie on the row, but using them must not select it.
        QCOMPARE(section->selectedBookingId(), std::nullopt);
    }

    void narrowLayoutShowsOneAtATime()
    {
        // At 600 wide the list and the detail take turns: picking a row hides the list and shows
        // the back bar, and going back clears the selection too.
        auto section = open({ bookingJson(1) }, 600);
        auto *pane = section->findChild<QWidget *>("bookingListPane");
        auto *backBar = section->findChild<QWidget *>("bookingBackBar");
        QVERIFY(pane->isVisible());
        QVERIFY(section->findChild<QWidget *>("selectPrompt")->isVisible());
        QVERIFY(!backBar->isVisible());
        clickRow(*section, 0);
        QTRY_VERIFY(backBar->isVisible());
        QVERIFY(!pane->isVisible());
        QCOMPARE(section->findChild<QLabel *>("backTitle")->text(), QStringLiteral("Patient 1 • 2025-03-05"));
        QTest::mouseClick(section->findChild<QAbstractButton *>("backToBookings"), Qt::LeftButton);
        QVERIFY(pane->isVisible());
        QCOMPARE(section->selectedBookingId(), std::nullopt);
    }

    void keysMoveAndPick()
    {
        auto section = open({ bookingJson(1, "pending", 4, 1), bookingJson(2, "pending", 4, 2) });
        BookingListView *list = section->listView();
        list->setFocus();
        // Starts at row 0, so Down moves to row 1 and Return picks booking 2.
        list->setCurrentIndex(section->listModel()->index(0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(section->selectedBookingId(), std::optional<int>(2));
    }

    void ctrlNBooksAndF5Reloads_asInPatients()
    {
        auto section = open({ bookingJson(1, "pending", 4, 1) });
        BookingListView *list = section->listView();
        list->setFocus();
        // Counted before the key press, because open() has already caused at least one list
        // request.
        const qsizetype reads = listRequests().size();
        QTest::keyClick(list, Qt::Key_F5);
        QVERIFY(waitForListRequests(int(reads) + 1));
        QTest::keyClick(list, Qt::Key_N, Qt::ControlModifier);
        auto *form = waitForWindow<QDialog>("bookingFormDialog");
        QVERIFY(form);
        // Closed here so the form is not left open when the section is destroyed at the end of the
        // test.
        form->close();
    }
};

// The class is defined in a .cpp, so its meta-object code has to be included below it. QtTest
// finds the slots through that meta-object, and a new test slot is picked up without being listed
// anywhere.
QTEST_MAIN(TestBookingSection)
#include "test_booking_section.moc"
