/*
 * Builds the pictures of the bookings section and of the dialogs that add, move, pay for and
 * delete bookings. Every scene function first makes a BookingScene, which signs in a fixture
 * pharmacy and puts canned answers on the fake backend. It then opens the real widgets, waits
 * until the data has arrived, brings them to the state to be shown and returns the grabbed image.
 * The scene object is declared first so that its AppContext outlives the widgets. Booking, doctor
 * and slot ids used by a scene must exist in those answers. The macros at the end register the
 * functions under their picture names.
 */
#include "bookings/booking_detail_panel.h"
#include "bookings/booking_form_dialog.h"
#include "bookings/booking_list_model.h"
#include "bookings/booking_question.h"
#include "bookings/bookings_section.h"
#include "bookings/bulk_edit_dialog.h"
#include "bookings/payment_dialog.h"
#include "bookings/reschedule_dialog.h"
#include "bookings/time_pick_dialog.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "clinic_registration.h"
#include "fake_backend.h"
#include "platform.h"
#include "screenshot_long_lines.h"
#include "screenshot_registry.h"
#include "test_platform.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;

// Dates are counted from the current day, so the bookings and slots stay today's or upcoming
// whenever the scenes run: day(0) is today, day(2) the day after tomorrow.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd");
}

// One booking as compact fixture data. The payment status, the doctor's id and specialization and
// the booking code are not stored here, since rowJson derives them.
struct Row {
    int id;
    const char *patient;
    const char *mobile;
    const char *doctor;
    const char *status;
    const char *time;
    int slot;
    double fee;
    double paid;
    const char *source;
};

// Scenes depend on these rows by position and by id: kRows[1] is the booking that gets
// rescheduled, 502 and 503 are selected in the section, and the waits count six rows. Adding,
// removing or reordering rows means changing those scenes too.
const Row kRows[] = {
    { 501, "Meera Iyer", "9812345678", "Anil Mehta", "pending", "09:00:00", 1, 500, 0, "qr" },
    { 502, "Rakesh Patil", "9823456789", "Anil Mehta", "confirmed", "09:15:00", 2, 500, 500, "manual" },
    { 503, "Farida Shaikh", "9834567890", "Sunita Rao", "confirmed", "09:30:00", 3, 400, 200, "manual" },
    { 504, "Sunil Deshmukh", "9845678901", "Sunita Rao", "pending", "09:45:00", 4, 400, 0, "app" },
    { 505, "Anjali Kulkarni", "9856789012", "Anil Mehta", "pending", "10:00:00", 5, 500, 0, "manual" },
    { 506, "Prakash Joshi", "9867890123", "Sunita Rao", "confirmed", "10:15:00", 6, 400, 400, "qr" },
};

// Turns a row into a booking as the backend would answer it. Payment status follows from the two
// amounts: 502 paid 500 of 500 and is "paid", 503 paid 200 of 400 and is "partial", 501 paid
// nothing and is "pending". The doctor is told by the first letter of the name alone, 'A' giving
// id 4 and anything else id 5, so a third doctor would need another rule here. Only 503 carries
// notes.
QJsonObject rowJson(const Row &r)
{
    return QJsonObject { { "booking_id", r.id }, { "booking_code", QStringLiteral("BK-%1").arg(r.id) },
        { "booking_date", day(0) }, { "booking_time", r.time }, { "status", r.status },
        { "payment_status", r.paid >= r.fee ? "paid" : (r.paid > 0 ? "partial" : "pending") },
        { "consultation_fee", r.fee }, { "paid_amount", r.paid }, { "patient_name", r.patient },
        { "patient_mobile", r.mobile }, { "doctor_name", r.doctor }, { "doctor_id", r.doctor[0] == 'A' ? 4 : 5 },
        { "doctor_specialization", r.doctor[0] == 'A' ? "General Physician" : "Paediatrics" },
        { "slot_id", 700 + r.slot }, { "slot_number", r.slot }, { "booking_source", r.source },
        { "booking_notes", r.id == 503 ? "Follow-up for fever; bring reports" : "" } };
}

// Makes a slot of 900 seconds, so a start of "09:15" ends at "09:30:00". The start must be in
// HH:mm form; any other text gives an invalid QTime and empty times in the answer.
QJsonObject slotJson(int id, const QString &date, const QString &start, bool booked, int number, bool cancelled = false)
{
    const QTime t = QTime::fromString(start, "HH:mm");
    return QJsonObject { { "slot_id", id }, { "slot_date", date }, { "start_time", t.toString("HH:mm:ss") },
        { "end_time", t.addSecs(900).toString("HH:mm:ss") }, { "is_booked", booked },
        { "has_cancelled_booking", cancelled }, { "slot_number", number } };
}

// Today's slots and some later days in one flat array of 16 entries, the number the slots answer
// states as its total_count.
QJsonArray slotList(const QString &date)
{
    QJsonArray a;
    // Ten slots from 09:00 to 11:15 with ids 700 to 709. Those with i = 1, 4 and 7 are booked and
    // i = 5 has a cancelled booking, so 700 and 703, which the scenes select, are free. Changing
    // the pattern can take those two away.
    for (int i = 0; i < 10; ++i)
        a.append(slotJson(700 + i, date, QTime(9, 0).addSecs(900 * i).toString("HH:mm"), i % 3 == 1, i + 1, i == 5));
    // One free slot at 11:00 on days 2, 5, 8, 11, 14 and 17, with ids 802 to 817. The first three
    // fall on the later dates that doctor 4 lists as upcoming.
    for (int d = 2; d < 20; d += 3)
        a.append(slotJson(800 + d, day(d), "11:00", false, 1));
    return a;
}

// The signed-in surroundings of one scene. Construct it before the section or host widget: locals
// are destroyed in reverse order, so the widgets then go while the context is still current.
struct BookingScene {
    /// `grown`: a busy morning, more bookings than the list shows at once
    /// (its scroll bar out), fees and payments with paise.
    explicit BookingScene(bool grown = false)
    {
        Screenshots::applyTheme();
        // The cast holds only while the platform's secure store is the test's MemoryStore. The
        // session is written before auth() is first called, with an expiry 20 days past the
        // platform clock so that the token counts as current.
        auto &store = static_cast<MemoryStore &>(Platform::secureStore());
        store.values
            = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        FakeBackend &b = Screenshots::sceneBackend();
        QJsonArray rows;
        for (const Row &r : kRows)
            rows.append(rowJson(r));
        // The grown list replaces the six rows instead of adding to them: 14 bookings with ids 601
        // to 614, cycling through the same six patients.
        if (grown) {
            rows = {};
            for (int i = 0; i < 14; ++i) {
                Row r = kRows[i % 6];
                r.id = 601 + i;
                r.slot = i + 1;
                r.fee = 1250.60;
                // Cycles through the three payment states: nothing paid, 1000.25 of 1250.60, which
                // leaves 250.35 due, and paid in full.
                r.paid = i % 3 == 0 ? 0 : (i % 3 == 1 ? 1000.25 : 1250.60);
                QJsonObject o = rowJson(r);
                // Overwrites the time copied from kRows, which would repeat after six rows. Steps
                // of 600 seconds run from 09:00 to 11:10.
                o.insert("booking_time", QTime(9, 0).addSecs(600 * i).toString("HH:mm:ss"));
                rows.append(o);
            }
        }
        b.on("GET", "/bookings.php",
            Reply::json(QJsonObject { { "success", true }, { "bookings", rows }, { "total_count", rows.size() } }));
        // Ids 4 and 5 are the ones rowJson gives its bookings. Just the first doctor has
        // upcoming_slot_dates, and bulk move waits for exactly these two doctors.
        b.on("GET", "/doctors.php",
            Reply::json(QJsonObject { { "success", true },
                { "doctors",
                    QJsonArray { QJsonObject { { "doctor_id", 4 }, { "doctor_name", "Anil Mehta" },
                                     { "specialization", "General Physician" }, { "consultation_fee", 500 },
                                     { "is_active", 1 }, { "today_bookings", 3 },
                                     { "upcoming_slot_dates", QJsonArray { day(0), day(2), day(5), day(8) } } },
                        QJsonObject { { "doctor_id", 5 }, { "doctor_name", "Sunita Rao" },
                            { "specialization", "Paediatrics" }, { "consultation_fee", 400 }, { "is_active", 1 },
                            { "week_bookings", 4 } } } } }));
        b.on("POST", "/slots.php",
            Reply::json(QJsonObject { { "success", true }, { "slots", slotList(day(0)) }, { "total_count", 16 } }));
        // Both patients share the mobile number that bookingForm presets, so its search has two
        // results to offer.
        b.on("POST", "/patients_list.php",
            Reply::json(QJsonObject { { "success", true },
                { "patients",
                    QJsonArray { QJsonObject { { "patient_id", 31 }, { "patient_name", "Ramesh Kumar" },
                                     { "mobile_number", "9876543210" } },
                        QJsonObject { { "patient_id", 32 }, { "patient_name", "Sita Kumar" },
                            { "mobile_number", "9876543210" } } } },
                { "total_count", 2 } }));
        // The three bookings repeat Anil Mehta's rows in kRows. Bulk move ticks 501 and 505, so
        // both must stay in this list.
        b.on("GET", "/bulk_update_date.php",
            Reply::json(QJsonObject { { "success", true },
                { "appointments",
                    QJsonArray { QJsonObject { { "booking_id", 501 }, { "patient_name", "Meera Iyer" },
                                     { "patient_phone", "9812345678" }, { "booking_time", "09:00:00" },
                                     { "status", "pending" } },
                        QJsonObject { { "booking_id", 502 }, { "patient_name", "Rakesh Patil" },
                            { "patient_phone", "9823456789" }, { "booking_time", "09:15:00" },
                            { "status", "confirmed" } },
                        QJsonObject { { "booking_id", 505 }, { "patient_name", "Anjali Kulkarni" },
                            { "patient_phone", "9856789012" }, { "booking_time", "10:00:00" },
                            { "status", "pending" } } } } }));
        // The context is made current and given its clinic registrations before auth() is called
        // on it. Waiting for the authenticated status keeps a scene from opening its widgets on a
        // session that is still being restored.
        AppContext::setInstance(&context);
        registerClinic(context);
        context.auth();
        Screenshots::waitFor([this] { return context.auth().status() == AuthStatus::authenticated; });
    }
    // Runs after the scene's own widgets are gone. It closes dialogs that are still top-level,
    // then clears the global instance while the context member is alive, so no pointer to a
    // destroyed context stays behind.
    ~BookingScene()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                w->close();
        }
        AppContext::setInstance(nullptr);
    }
    AppContext context;
};

// The wide section with booking 503 open, the row that has both a part payment and notes to show.
QImage sectionWithDetail()
{
    BookingScene scene;
    BookingsSection section;
    section.resize(1240, 800);
    section.show();
    // Selecting needs the rows in the model, and the picture should not catch the provider
    // loading, so both are waited for.
    Screenshots::waitFor(
        [&] { return section.listModel()->rowCount() == 6 && !scene.context.provider<BookingProvider>().isLoading(); });
    section.selectBooking(503);
    return Screenshots::grabWindow(&section, 500);
}

/// The list with its scroll bar out at the counter's screen, each row's due
/// in paise beside its call and WhatsApp buttons.
QImage sectionGrown()
{
    BookingScene scene(true);
    BookingsSection section;
    section.show();
    // 14 is the number of rows the grown scene builds; the two must change together.
    Screenshots::waitFor([&] {
        return section.listModel()->rowCount() == 14 && !scene.context.provider<BookingProvider>().isLoading();
    });
    return Screenshots::grabWindow(&section, 500);
}

// The same section at 640 pixels wide, with the fully paid booking 502 selected.
QImage sectionNarrow()
{
    BookingScene scene;
    BookingsSection section;
    section.resize(640, 760);
    section.show();
    Screenshots::waitFor([&] { return section.listModel()->rowCount() == 6; });
    section.selectBooking(502);
    return Screenshots::grabWindow(&section, 400);
}

// The booking form as opened for a known doctor and caller. The preset name, Gita Kumar, is
// neither of the two patients the backend finds under that number.
QImage bookingForm()
{
    BookingScene scene;
    QWidget host;
    host.resize(900, 900);
    host.show();
    BookingFormPresets presets;
    presets.initialDoctorId = 4;
    presets.initialPatientMobile = QStringLiteral("9876543210");
    presets.initialPatientName = QStringLiteral("Gita Kumar");
    showBookingFormDialog(&host, presets);
    BookingFormDialog *form = nullptr;
    // The form fills itself from several answers, so the wait asks for the doctor, the slots, the
    // availability and both search results. The pointer is looked up anew on each poll because the
    // form may not exist at first.
    Screenshots::waitFor([&] {
        form = host.findChild<BookingFormDialog *>();
        return form && form->selectedDoctor() && !form->isLoadingSlots() && !form->isLoadingAvailability()
            && form->patientResults().size() == 2;
    });
    // The wait can end without a form; an empty image is returned then instead of using a null
    // pointer.
    if (!form)
        return {};
    // Slot 700 is today's 09:00. It can be selected only after the slots are loaded, hence after
    // the wait.
    form->selectSlot(700);
    return Screenshots::grabWindow(form, 400);
}

QImage rescheduleDialog()
{
    BookingScene scene;
    QWidget host;
    host.resize(800, 700);
    host.show();
    // The dereference relies on fromJson accepting what rowJson builds, so a field the model
    // requires must not be dropped there.
    BookingModel b = *BookingModel::fromJson(rowJson(kRows[1]));
    showRescheduleDialog(&host, b);
    RescheduleDialog *dialog = nullptr;
    Screenshots::waitFor([&] {
        dialog = host.findChild<RescheduleDialog *>();
        return dialog && !dialog->isLoadingSlots();
    });
    if (!dialog)
        return {};
    // Slot 703 is 09:45, the next free one after the booked 09:30 slot's predecessor pattern of
    // 701 and 704 leaves it open.
    dialog->selectSlot(703);
    return Screenshots::grabWindow(dialog, 400);
}

/// The dialog of class `Dialog` open over `owner`, else none.
template <typename Dialog> Dialog *openedDialog(QWidget *owner)
{
    Dialog *dialog = nullptr;
    // Being a child of the owner is not enough, as a dialog can exist before it is shown; the poll
    // also asks for visibility.
    Screenshots::waitFor([&] {
        dialog = owner->findChild<Dialog *>();
        return dialog && dialog->isVisible();
    });
    return dialog;
}

/// What an action of the selected booking's menu opens over the section:
/// the question, the payment, as the clerk meets them.
template <typename Dialog> QImage detailAction(int bookingId, const QString &action)
{
    BookingScene scene;
    BookingsSection section;
    section.resize(Screenshots::sectionSize());
    section.show();
    Screenshots::waitFor([&] { return section.listModel()->rowCount() == 6; });
    section.selectBooking(bookingId);
    // The action works on the booking selected just before. It has to return with its dialog open,
    // since the polling for that dialog starts only afterwards.
    section.detailPanel()->runAction(action);
    Dialog *dialog = openedDialog<Dialog>(&section);
    if (!dialog)
        return {};
    QImage image = Screenshots::grabWindow(dialog, 300);
    // The image is taken first, then the dialog is dismissed while the section beneath it still
    // exists.
    dialog->reject();
    return image;
}

/// The time of day Reschedule asks for, opened by keys from its time field.
QImage timePick()
{
    BookingScene scene;
    QWidget host;
    host.resize(800, 700);
    host.show();
    showRescheduleDialog(&host, *BookingModel::fromJson(rowJson(kRows[1])));
    RescheduleDialog *reschedule = openedDialog<RescheduleDialog>(&host);
    if (!reschedule)
        return {};
    auto *time = reschedule->findChild<QPushButton *>(QStringLiteral("rescheduleTime"));
    time->setFocus();
    // Pressing and releasing Space clicks a QPushButton, so the picker opens along the keyboard
    // path and not through a direct call.
    QTest::keyClick(time, Qt::Key_Space);
    TimePickDialog *dialog = openedDialog<TimePickDialog>(reschedule);
    if (!dialog)
        return {};
    QImage image = Screenshots::grabWindow(dialog, 300);
    // Only the picker is dismissed here. The reschedule dialog beneath it is a child of the host
    // and goes with it.
    dialog->reject();
    return image;
}

/// The bulk move over `host`, once its doctors are read; none when it did not open.
BulkEditDialog *openBulkEdit(QWidget &host)
{
    // The caller owns the host and must keep it alive as long as it uses the returned dialog,
    // which is the host's child.
    host.resize(900, 700);
    host.show();
    showBulkEditDialog(&host);
    BulkEditDialog *dialog = nullptr;
    Screenshots::waitFor([&] {
        dialog = host.findChild<BulkEditDialog *>();
        return dialog && dialog->doctors().size() == 2;
    });
    return dialog;
}

// Bulk move with two bookings ticked and a new date set. Both variants share the steps and differ
// in the appointments the backend answers.
QImage bulkMoveDialog(bool longLines)
{
    BookingScene scene;
    if (longLines) {
        // The longest names the list takes, on every row.
        QJsonArray rows;
        // Ids go up in fours, 501, 505, 509 and on to 521, so the two ticked below exist in this
        // list as well.
        for (int i = 0; i < 6; ++i)
            rows.append(QJsonObject { { "booking_id", 501 + i * 4 },
                { "patient_name", QStringLiteral("Venkataraman Subramaniam Ramachandran Iyer %1").arg(i + 1) },
                { "patient_phone", QStringLiteral("+91 98123 4567%1").arg(i) },
                { "booking_time", QTime(9, 0).addSecs(900 * i).toString("HH:mm:ss") },
                { "status", i % 2 ? "confirmed" : "pending" } });
        // Takes the place of the answer BookingScene registered, and must do so before loadRows
        // asks for the appointments.
        Screenshots::sceneBackend().on(
            "GET", "/bulk_update_date.php", Reply::json(QJsonObject { { "success", true }, { "appointments", rows } }));
    }
    QWidget host;
    BulkEditDialog *dialog = openBulkEdit(host);
    if (!dialog)
        return {};
    // The doctor and the from date decide which rows are asked for, so they are set before
    // loading; rows can be ticked only once they are there.
    dialog->chooseDoctor(4);
    dialog->setFromDate(QDate::currentDate());
    dialog->loadRows();
    Screenshots::waitFor([&] { return !dialog->isLoadingRows(); });
    dialog->toggleRow(501);
    dialog->toggleRow(505);
    // Two days ahead is one of doctor 4's upcoming slot dates.
    dialog->setNewDate(QDate::currentDate().addDays(2));
    return Screenshots::grabWindow(dialog, 400);
}

/// The date picker the bulk move opens for the new date, over the dialog.
QImage bulkMoveDatePicker()
{
    BookingScene scene;
    QWidget host;
    BulkEditDialog *dialog = openBulkEdit(host);
    if (!dialog)
        return {};
    // The picker is opened straight away, with no doctor chosen and no rows loaded.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("bulkNewDate")), Qt::LeftButton);
    return Screenshots::grabDatePicker(dialog, 400);
}

} // namespace

VELORA_SCREENSHOT_SCENE("clinic_bookings_section_detail", sectionWithDetail);
VELORA_SCREENSHOT_SCENE("clinic_bookings_section_narrow", sectionNarrow);
VELORA_SCREENSHOT_SCENE("clinic_bookings_section_grown", sectionGrown);
VELORA_FOCUS_WALK_SCENE("clinic_booking_form", bookingForm, BookingFormDialog);
VELORA_SCREENSHOT_SCENE("clinic_reschedule_dialog", rescheduleDialog);
// bulkMoveDialog takes an argument, so a lambda fixes it for each registered picture.
VELORA_SCREENSHOT_SCENE("clinic_bulk_move_dialog", [] { return bulkMoveDialog(false); });
VELORA_LONG_LINES_SCENE("clinic_bulk_move_long_lines", BulkEditDialog, [] { return bulkMoveDialog(true); });
VELORA_SCREENSHOT_SCENE("clinic_bulk_move_date_picker", bulkMoveDatePicker);
VELORA_SCREENSHOT_SCENE(
    "clinic_booking_delete_question", [] { return detailAction<BookingQuestion>(503, QStringLiteral("delete")); });
// Booking 503 still has 200 of its 400 to pay, so the payment dialog opens on a real balance.
VELORA_SCREENSHOT_SCENE(
    "clinic_booking_payment_dialog", [] { return detailAction<PaymentDialog>(503, QStringLiteral("payment")); });
VELORA_SCREENSHOT_SCENE("clinic_time_pick_dialog", timePick);
