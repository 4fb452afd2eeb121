/*
 * Builds the pictures of the doctors section, the doctor form and the add-slots dialog.
 * DoctorsScene signs in a fixture pharmacy and answers for doctors and slots. Section pictures
 * mostly go through sectionScene, and dialog pictures through dialogScene, which opens a dialog,
 * lets the caller fill it and grabs it. The small functions in between only choose sizes and
 * input, and the macros register them. A scene object has to be alive before any widget is made
 * and until the last is gone.
 */
#include "doctors/add_slots_dialog.h"
#include "doctors/doctor_detail_panel.h"
#include "doctors/doctor_form_dialog.h"
#include "doctors/doctors_section.h"
#include "doctors/time_input_field.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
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
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;

// The fee is a QJsonValue so that a fixture can send it as a number, as text or as null, while the
// active flag goes out as 1 or 0.
QJsonObject doctor(int id, const char *name, const char *specialty, const QJsonValue &fee, const char *mobile,
    const char *qualification, bool active, int today, int tomorrow, int week)
{
    return QJsonObject { { "doctor_id", id }, { "doctor_name", name }, { "specialization", specialty },
        { "consultation_fee", fee }, { "mobile_number", mobile }, { "qualification", qualification },
        { "is_active", active ? 1 : 0 }, { "today_bookings", today }, { "tomorrow_bookings", tomorrow },
        { "week_bookings", week } };
}

// The list mixes the forms a record can take: a fee sent as the text "350" for doctor 6, null fees
// with blank contact details for 7 and 9, no specialization for 9, and an inactive doctor 8.
// Doctor 4 is the one sectionScene opens.
QJsonObject doctorsAnswer()
{
    return QJsonObject { { "success", true },
        { "doctors",
            QJsonArray { doctor(4, "Anil Mehta", "Cardiologist", 500, "9876543210", "MD, DM", true, 6, 4, 21),
                doctor(5, "Sunita Kulkarni", "Gynecologist", 600, "9822011223", "MS", true, 3, 2, 12),
                doctor(6, "Rahul Deshpande", "Pediatrician", "350", "9890012345", "MBBS, DCH", true, 0, 5, 9),
                doctor(7, "Farida Shaikh", "Dermatologist", QJsonValue(), "", "", true, 1, 0, 4),
                doctor(8, "Prakash Joshi", "General Physician", 250, "9765432109", "MBBS", false, 0, 0, 0),
                doctor(9, "Meera Iyer", "", QJsonValue(), "", "", true, 0, 0, 0) } } };
}

// The end is worked out from the length: 09:30 with 15 minutes gives "09:45:00". Both flags are
// off unless asked for.
QJsonObject slot(int id, const QString &date, QTime start, int minutes, bool booked = false, bool cancelled = false)
{
    return QJsonObject { { "slot_id", id }, { "slot_date", date },
        { "start_time", start.toString(QStringLiteral("HH:mm:ss")) },
        { "end_time", start.addSecs(minutes * 60).toString(QStringLiteral("HH:mm:ss")) }, { "is_booked", booked },
        { "has_cancelled_booking", cancelled } };
}

// Forty open-tab slots over three days, 16 today, 16 tomorrow and 8 on the third day. Dates come
// from the platform clock, the same one the session's expiry is set by.
QJsonObject currentSlots()
{
    const QDate today = Platform::clock().now().date();
    QJsonArray list;
    int id = 100;
    for (int day = 0; day < 3; ++day) {
        const QString date = today.addDays(day).toString(Qt::ISODate);
        const int count = day == 2 ? 8 : 16;
        for (int i = 0; i < count; ++i) {
            // Raised before use, so ids run from 101 to 140, and they continue across the days to
            // stay unique.
            ++id;
            // The flags follow the id: every fifth is booked and every seventh has a cancelled
            // booking. 105 and 140 are divisible by both, so they show the two together. Full days
            // run from 09:30 to a last start at 13:15.
            list.append(slot(id, date, QTime(9, 30).addSecs(i * 900), 15, (id % 5) == 0, (id % 7) == 0));
        }
    }
    return QJsonObject { { "success", true }, { "slots", list }, { "total_count", list.size() } };
}

// Past slots, 24 in all, with ids from 900 that do not meet those of currentSlots.
QJsonObject expiredSlots()
{
    const QDate today = Platform::clock().now().date();
    QJsonArray list;
    // The integer division i / 12 splits them over two days: 0 to 11 fall on yesterday, 12 to 23
    // on the day before. Each day starts at 10:00 and its last slot at 12:45; every third slot is
    // booked.
    for (int i = 0; i < 24; ++i)
        list.append(slot(900 + i, today.addDays(-1 - i / 12).toString(Qt::ISODate),
            QTime(10, 0).addSecs((i % 12) * 900), 15, i % 3 == 0));
    return QJsonObject { { "success", true }, { "slots", list }, { "total_count", 24 } };
}

/// A logged-in pharmacy with its doctors and slots on the scene's backend.
struct DoctorsScene {
    DoctorsScene()
    {
        Screenshots::applyTheme();
        // Valid only with the test's MemoryStore behind the platform. The session must be stored
        // before auth() is called below.
        auto &store = static_cast<MemoryStore &>(Platform::secureStore());
        store.values
            = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        FakeBackend &backend = Screenshots::sceneBackend();
        backend.on("GET", "/doctors.php", Reply::json(doctorsAnswer()));
        // Current and expired slots come from the same address, so the body decides. Only the
        // presence of the "expired" key is tested, not its value. The lists are built anew for
        // each request.
        backend.respond("POST", "/slots.php", [](const FakeBackend::Request &r) -> std::optional<Reply> {
            return Reply::json(r.json().contains(QStringLiteral("expired")) ? expiredSlots() : currentSlots());
        });
        registerClinic(context);
        AppContext::setInstance(&context);
        context.auth();
        Screenshots::waitFor([this] { return context.auth().status() == AuthStatus::authenticated; });
    }
    // The global pointer is cleared here because the context member is destroyed right after this
    // body.
    ~DoctorsScene() { AppContext::setInstance(nullptr); }

    AppContext context;
};

// Opens the section on doctor 4 at the given width, with slot selection started if `selecting` is
// set.
QImage sectionScene(int width, bool selecting)
{
    DoctorsScene scene;
    // The section receives a pointer to these arguments, so they are declared before it and
    // outlive it.
    const QVariantMap args { { "doctorId", 4 } };
    DoctorsSection section(&args);
    section.resize(width, 760);
    section.show();
    // The panel may not exist yet, and it loads its two slot lists separately; the picture waits
    // for both.
    Screenshots::waitFor([&] {
        return section.detailPanel() && !section.detailPanel()->isLoadingCurrent()
            && !section.detailPanel()->isLoadingExpired();
    });
    if (selecting && section.detailPanel()) {
        auto *select = section.detailPanel()->findChild<QPushButton *>("currentSelectButton");
        select->click();
        // click() runs the button's handlers at once, so this second click acts on the state the
        // first one left.
        select->click();
    }
    return Screenshots::grabWindow(&section, 500);
}

// A reload the backend refused: the doctors stay, its message and Retry above them.
QImage sectionReloadRefused()
{
    DoctorsScene scene;
    FakeBackend &backend = Screenshots::sceneBackend();
    // One queued answer for each request, in order: the first load gets the doctors, the reload
    // gets the refusal.
    backend.queue("GET", "/doctors.php", Reply::json(doctorsAnswer()));
    backend.queue("GET", "/doctors.php",
        Reply::json(QByteArray(R"({"success":false,"message":"Session expired, please log in again"})")));
    DoctorsSection section;
    section.resize(1180, 760);
    section.show();
    // The request is waited for before the spinner, since a hidden spinner alone could also mean
    // that loading has not begun.
    Screenshots::waitFor([&] { return backend.requestsTo(QStringLiteral("/doctors.php")).size() == 1; });
    Screenshots::waitFor([&] { return !section.findChild<QWidget *>("doctorsSpinner")->isVisible(); });
    section.reload();
    Screenshots::waitFor([&] { return section.findChild<QWidget *>("retryBar")->isVisible(); });
    return Screenshots::grabWindow(&section, 300);
}

QImage sectionWide()
{
    return sectionScene(1180, false);
}

QImage sectionSelecting()
{
    return sectionScene(1180, true);
}

QImage sectionNarrow()
{
    return sectionScene(700, false);
}

// The common path of the dialog pictures. `open` shows the dialog over the host, `prepare` may be
// empty and otherwise brings it to the state wanted. D cannot be deduced from the lambdas, so
// callers name it.
template <typename D>
QImage dialogScene(const std::function<void(QWidget *)> &open, const std::function<void(D *)> &prepare)
{
    DoctorsScene scene;
    QWidget host;
    host.resize(1000, 760);
    host.show();
    open(&host);
    D *dialog = nullptr;
    // The dialog is sought among all top-level windows. The cast is stored inside the condition,
    // so on success `dialog` is the visible one that ended the search.
    Screenshots::waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((dialog = qobject_cast<D *>(w)) && dialog->isVisible())
                return true;
        return false;
    });
    if (!dialog)
        return {};
    if (prepare)
        prepare(dialog);
    const QImage image = Screenshots::grabWindow(dialog, 500);
    // Dismissed while the host and the scene still exist; DoctorsScene does not close dialogs
    // itself.
    dialog->reject();
    return image;
}

QImage doctorForm()
{
    return dialogScene<DoctorFormDialog>([](QWidget *host) { showDoctorFormDialog(host); },
        [](DoctorFormDialog *d) {
            d->findChild<QLineEdit *>("nameField")->setText(QStringLiteral("Neha Joshi"));
            auto *specialty = d->findChild<QLineEdit *>("specialtyField");
            specialty->setFocus();
            // Typed key by key and not set, because QLineEdit reports textEdited for typing but
            // not for setText. "log" occurs inside Cardiologist, Gynecologist and Dermatologist,
            // though at the start of none.
            QTest::keyClicks(specialty, QStringLiteral("log"));
        });
}

/// The form with a long name and every specialization offered (the
/// longest ones among them), from the field's drop-down mark.
QImage doctorFormLongLines()
{
    return dialogScene<DoctorFormDialog>([](QWidget *host) { showDoctorFormDialog(host); },
        [](DoctorFormDialog *d) {
            d->findChild<QLineEdit *>("nameField")
                ->setText(QStringLiteral("Venkataraman Subramaniam Ramachandran Iyer"));
            auto *specialty = d->findChild<QLineEdit *>("specialtyField");
            // The drop-down mark is taken as the action added last. The check matters, as
            // constLast() must not be called on an empty list.
            if (!specialty->actions().isEmpty())
                specialty->actions().constLast()->trigger();
        });
}

// Opens the form on an existing doctor whose mobile has five digits, puts a comma in the fee and
// presses Save, so that the picture shows the form's answer to both.
QImage doctorFormInvalid()
{
    return dialogScene<DoctorFormDialog>(
        [](QWidget *host) {
            showDoctorFormDialog(host,
                DoctorModel::fromJson(doctor(4, "Anil Mehta", "Cardiologist", 500, "98765", "MD, DM", true, 0, 0, 0)));
        },
        [](DoctorFormDialog *d) {
            d->findChild<QLineEdit *>("feeField")->setText(QStringLiteral("1,000"));
            d->findChild<QPushButton *>("saveButton")->click();
        });
}

QImage addSlots()
{
    return dialogScene<AddSlotsDialog>(
        [](QWidget *host) {
            showAddSlotsDialog(
                host, DoctorModel::fromJson(doctor(4, "Anil Mehta", "Cardiologist", 500, "", "", true, 0, 0, 0)));
        },
        [](AddSlotsDialog *d) {
            // Only digits are typed, without a colon, as on a number pad.
            QTest::keyClicks(d->findChild<TimeInputField *>("startTime")->lineEdit(), QStringLiteral("0930"));
            QTest::keyClicks(d->findChild<TimeInputField *>("endTime")->lineEdit(), QStringLiteral("0500"));
            // Makes the end five in the afternoon; as a morning time it would lie before the 09:30
            // start.
            d->findChild<TimeInputField *>("endTime")->setPm(true);
        });
}

} // namespace

VELORA_SCREENSHOT_SCENE("clinic_doctors_section", sectionWide);
VELORA_SCREENSHOT_SCENE("clinic_doctors_selecting_slots", sectionSelecting);
VELORA_SCREENSHOT_SCENE("clinic_doctors_narrow", sectionNarrow);
VELORA_SCREENSHOT_SCENE("clinic_doctors_reload_refused", sectionReloadRefused);
VELORA_SCREENSHOT_SCENE("clinic_doctor_form", doctorForm);
VELORA_SCREENSHOT_SCENE("clinic_doctor_form_invalid", doctorFormInvalid);
VELORA_LONG_LINES_SCENE("clinic_doctor_form_long_lines", DoctorFormDialog, doctorFormLongLines);
VELORA_SCREENSHOT_SCENE("clinic_add_slots", addSlots);
