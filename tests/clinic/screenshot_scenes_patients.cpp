/*
 * Builds the pictures of the patients section, the patient form and the delete question.
 * PatientsScene signs in a fixture pharmacy and answers with a register of seven patients and one
 * booking history. The section scenes wait for the register before they select or filter, and the
 * form scenes open over a plain host widget. Each function returns the grabbed image, or an empty
 * one if its dialog did not appear, and is registered by a macro at the end.
 */
#include "patients/patient_delete_dialog.h"
#include "patients/patient_detail_panel.h"
#include "patients/patient_form_dialog.h"
#include "patients/patient_list_model.h"
#include "patients/patient_list_pane.h"
#include "patients/patients_section.h"

#include "app_context.h"
#include "app_theme.h"
#include "auth_provider.h"
#include "clinic_registration.h"
#include "fake_backend.h"
#include "patient_provider.h"
#include "platform.h"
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

// The register as the backend would send it. Unknown details are left out of the object instead of
// being sent blank, so the screens also meet records with missing keys: 103 has no code, blood
// group or address, and 106 has no more than a name, a mobile and its bookings.
QJsonArray patients()
{
    struct P {
        int id;
        const char *name, *mobile, *code, *gender, *blood;
        int age, bookings;
        const char *address, *created;
    };
    // The first entry is the patient the edit form opens, and 101 and 105 are selected by id. The
    // count of seven is repeated as total_count in PatientsScene.
    const P list[] = {
        { 101, "Asha Rao", "9876500001", "PT-0101", "Female", "B+", 34, 12, "12 MG Road, Pune", "2024-05-17 10:20:00" },
        { 102, "Ravi Kumar", "9822012345", "PT-0102", "Male", "O+", 52, 7, "", "2024-06-02 09:00:00" },
        { 103, "Meena Iyer", "9011122233", "", "Female", "", 28, 1, "", "" },
        { 104, "Farhan Shaikh", "9765432109", "PT-0104", "Male", "A-", 41, 0, "Kothrud", "2024-08-11 12:00:00" },
        { 105, "Sunita Deshmukh", "9890011223", "PT-0105", "Female", "AB+", 63, 4, "", "2024-09-21 18:10:00" },
        { 106, "Prakash Joshi", "9422233344", "", "", "", 0, 2, "", "" },
        { 107, "Kavita Kulkarni", "9850098500", "PT-0107", "Female", "O-", 37, 3, "", "2025-01-04 11:45:00" },
    };
    QJsonArray out;
    for (const P &p : list) {
        QJsonObject o { { "patient_id", p.id }, { "patient_name", p.name }, { "mobile_number", p.mobile },
            { "total_bookings", p.bookings } };
        // Tests the first character, so an empty string skips the key. The pointers themselves
        // must not be null.
        if (*p.code)
            o.insert("patient_code", p.code);
        if (*p.gender)
            o.insert("gender", p.gender);
        if (*p.blood)
            o.insert("blood_group", p.blood);
        // Zero stands for an unknown age and is not sent.
        if (p.age)
            o.insert("age", p.age);
        if (*p.address)
            o.insert("address", p.address);
        if (*p.created)
            o.insert("created_at", p.created);
        out.append(o);
    }
    return out;
}

// Five bookings of Asha Rao, patient 101, each with a different status. The dates are fixed and
// run from newest to oldest.
QJsonArray history()
{
    auto b = [](int id, const char *date, const char *time, const char *status, double fee, double paid, int slot) {
        QJsonObject o { { "booking_id", id }, { "booking_date", date }, { "booking_time", time }, { "status", status },
            { "doctor_name", "Sneha Patil" }, { "patient_name", "Asha Rao" }, { "patient_mobile", "9876500001" } };
        // An amount or slot number of zero leaves its key out. The cancelled booking therefore has
        // none of the three, while the missed one has a fee of 400 but no paid amount.
        if (fee > 0)
            o.insert("consultation_fee", fee);
        if (paid > 0)
            o.insert("paid_amount", paid);
        if (slot > 0)
            o.insert("slot_number", slot);
        return o;
    };
    return QJsonArray { b(1, "2026-12-18", "10:30:00", "confirmed", 500, 500, 3),
        b(2, "2026-12-02", "17:15:00", "completed", 500, 300, 8), b(3, "2026-11-20", "09:00:00", "no_show", 400, 0, 1),
        b(4, "2026-10-05", "11:45:00", "cancelled", 0, 0, 0), b(5, "2026-09-14", "12:00:00", "pending", 400, 0, 5) };
}

/// A logged-in pharmacy with the register and one patient's history on the scene's backend.
struct PatientsScene {
    PatientsScene()
    {
        Screenshots::applyTheme();
        // Works only while the secure store is the test's MemoryStore; the session is put there
        // before auth() is called.
        auto &store = static_cast<MemoryStore &>(Platform::secureStore());
        store.values
            = { { "auth_token", "fixture-token" }, { "pharmacy_id", "12" }, { "pharmacy_name", "Shanti Medical Hall" },
                  { "token_expiry", Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        FakeBackend &backend = Screenshots::sceneBackend();
        backend.on("POST", "/patients_list.php",
            Reply::json(QJsonObject { { "success", true }, { "patients", patients() }, { "total_count", 7 } }));
        // The answer is not tied to a patient, so 105 gets the same five bookings when the delete
        // scene selects it.
        backend.on("GET", "/bookings.php", Reply::json(QJsonObject { { "success", true }, { "bookings", history() } }));
        AppContext::setInstance(&context);
        registerClinic(context);
        context.auth();
        Screenshots::waitFor([this] { return context.auth().status() == AuthStatus::authenticated; });
    }
    // Leaves no global pointer to the context, which is destroyed right after.
    ~PatientsScene() { AppContext::setInstance(nullptr); }

    AppContext context;
};

// The section with patient 101 and the history open, at the size given, for the wide and the
// narrow picture.
QImage sectionWithPatient(int width, int height)
{
    PatientsScene scene;
    PatientsSection section;
    section.resize(width, height);
    section.show();
    PatientProvider &provider = scene.context.provider<PatientProvider>();
    // Not loading is also true before a load has begun, so the wait asks for patients as well.
    Screenshots::waitFor([&] { return !provider.isLoading() && !provider.patients().isEmpty(); });
    section.select(101);
    // The history is a second load that belongs to the selected patient, so it is waited for after
    // the selection.
    Screenshots::waitFor([&] { return section.detailPanel() && !section.detailPanel()->isHistoryLoading(); });
    return Screenshots::grabWindow(&section, 500);
}

QImage sectionSelected()
{
    return sectionWithPatient(1180, 780);
}

QImage sectionNarrow()
{
    return sectionWithPatient(700, 720);
}

QImage sectionFiltered()
{
    PatientsScene scene;
    PatientsSection section;
    section.resize(1180, 780);
    section.show();
    PatientProvider &provider = scene.context.provider<PatientProvider>();
    Screenshots::waitFor([&] { return !provider.isLoading() && !provider.patients().isEmpty(); });
    // Four fixtures are female, 101, 103, 105 and 107, with 12, 1, 4 and 3 bookings. Sorting by
    // bookings thus visibly changes their order.
    provider.setGenderFilter(QStringLiteral("Female"));
    provider.setSortByBookings(true);
    return Screenshots::grabWindow(&section, 400);
}

/// "Delete Patient", opened by keys from the selected patient's Delete.
QImage deleteQuestion()
{
    PatientsScene scene;
    PatientsSection section;
    section.resize(Screenshots::sectionSize());
    section.show();
    PatientProvider &provider = scene.context.provider<PatientProvider>();
    Screenshots::waitFor([&] { return !provider.isLoading() && !provider.patients().isEmpty(); });
    section.select(105);
    Screenshots::waitFor([&] { return section.detailPanel() && !section.detailPanel()->isHistoryLoading(); });
    auto *remove = section.detailPanel()->findChild<QPushButton *>(QStringLiteral("deleteButton"));
    remove->setFocus();
    // Space clicks the button through its key handling. The dialog is then looked for below the
    // section, its owner.
    QTest::keyClick(remove, Qt::Key_Space);
    PatientDeleteDialog *dialog = nullptr;
    Screenshots::waitFor([&] {
        dialog = section.findChild<PatientDeleteDialog *>();
        return dialog && dialog->isVisible();
    });
    if (!dialog)
        return {};
    QImage image = Screenshots::grabWindow(dialog, 300);
    dialog->reject();
    // The image was grabbed before the dialog was rejected, so closing it does not affect what is
    // returned.
    return image;
}

// One path for the three form pictures: `edit` fills the form from a patient, `invalid` types bad
// values and presses Save.
QImage form(bool edit, bool invalid)
{
    PatientsScene scene;
    QWidget host;
    host.resize(900, 700);
    host.show();
    // Stays empty for a new patient; the form is given a patient only when editing.
    std::optional<PatientModel> patient;
    if (edit)
        patient = PatientModel::fromJson(patients().at(0).toObject());
    showPatientFormDialog(&host, patient);
    PatientFormDialog *dialog = nullptr;
    Screenshots::waitFor([&] {
        dialog = host.findChild<PatientFormDialog *>();
        return dialog && dialog->isVisible();
    });
    if (!dialog)
        return {};
    if (invalid) {
        // Sent as key events, so whatever the field does with typed input takes part. The mobile
        // has a dash and only seven digits, and the age contains a letter.
        QTest::keyClicks(dialog->findChild<QLineEdit *>("mobileField"), QStringLiteral("9876-543"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>("ageField"), QStringLiteral("4a"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("saveButton"), Qt::LeftButton);
    }
    QImage image = Screenshots::grabWindow(dialog, 300);
    dialog->done(QDialog::Rejected);
    return image;
}

// The registered functions take no arguments, so these wrappers fix the flags.
QImage formAdd()
{
    return form(false, false);
}

QImage formInvalid()
{
    return form(false, true);
}

QImage formEdit()
{
    return form(true, false);
}

} // namespace

VELORA_SCREENSHOT_SCENE("patients_section_selected", sectionSelected);
// All three scene files have a sectionNarrow; the unnamed namespaces keep them apart, and the
// picture name tells which is which.
VELORA_SCREENSHOT_SCENE("patients_section_narrow", sectionNarrow);
VELORA_SCREENSHOT_SCENE("patients_section_filtered", sectionFiltered);
VELORA_SCREENSHOT_SCENE("patients_form_add", formAdd);
VELORA_SCREENSHOT_SCENE("patients_form_invalid", formInvalid);
VELORA_SCREENSHOT_SCENE("patients_form_edit", formEdit);
VELORA_SCREENSHOT_SCENE("patients_delete_question", deleteQuestion);
