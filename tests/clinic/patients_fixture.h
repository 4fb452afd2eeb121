/*
 * Puts a patients section on screen against a local backend and reads or clicks its list as a user
 * would. Session restores a login and gives the bookings endpoint an empty default answer;
 * openSection then shows the section and waits for its first page. The patient list answer has to
 * be set on the backend before openSection, because showing the section sends the request.
 * Problems in the fixture are only warned about, and helpers that find nothing return null, so the
 * tests check the results themselves.
 */
#pragma once

// Shared scaffolding of the patient view tests: a logged-in pharmacy on the
// loopback backend, answers in the shape the patient and booking endpoints
// give them, and ways to reach the views' real widgets.

#include "patients/patient_detail_panel.h"
#include "patients/patient_form_dialog.h"
#include "patients/patient_list_model.h"
#include "patients/patient_list_pane.h"
#include "patients/patients_section.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "backend_test_support.h"
#include "clinic_registration.h"
#include "clinic_test_support.h"
#include "fake_backend.h"
#include "patient_provider.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QTest>

#include <memory>

namespace PatientsTest
{

using Reply = FakeBackend::Reply;

inline const QString kList = QStringLiteral("/patients_list.php");
inline const QString kBookings = QStringLiteral("/bookings.php");

struct Patient {
    int id;
    QString name;
    QString mobile;
    // Further JSON keys for the record; they are merged last, so they can also replace the three
    // basic ones.
    QJsonObject extra = {};
};

inline QJsonObject patientJson(const Patient &p)
{
    QJsonObject o { { QStringLiteral("patient_id"), p.id }, { QStringLiteral("patient_name"), p.name },
        { QStringLiteral("mobile_number"), p.mobile } };
    for (auto it = p.extra.begin(); it != p.extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

inline Reply listReply(const QList<Patient> &patients, std::optional<int> total = std::nullopt, int delayMs = 0)
{
    QJsonArray list;
    for (const Patient &p : patients)
        list.append(patientJson(p));
    QJsonObject answer { { QStringLiteral("success"), true }, { QStringLiteral("patients"), list } };
    // Left out unless given, which makes an answer without a total testable; give one larger than
    // the list to announce further pages.
    if (total)
        answer.insert(QStringLiteral("total_count"), *total);
    Reply reply = Reply::json(answer);
    reply.delayMs = delayMs;
    return reply;
}

/// Patients 1 … count named "Patient <n>" with mobiles 90000000<nn>.
inline QList<Patient> numbered(int from, int count)
{
    QList<Patient> out;
    // Covers the ids from `from` up to `from` + `count` - 1, so consecutive pages can be made
    // without overlap: numbered(21, 2) gives ids 21 and 22, the first with mobile "9000000021". A
    // count of 0 gives an empty list.
    for (int id = from; id < from + count; ++id)
        out.append(
            { id, QStringLiteral("Patient %1").arg(id), QStringLiteral("9000%1").arg(id, 6, 10, QLatin1Char('0')) });
    return out;
}

// Three patients with decreasing detail: the first has all the fields used here, the last only a
// booking count, so views also meet missing values. "Female" and "male" differ in case on purpose
// of coverage alike. The list is built once and shared, so tests get it as const.
inline const QList<Patient> &register3()
{
    static const QList<Patient> list {
        { 1, QStringLiteral("Asha Rao"), QStringLiteral("9876500001"),
            { { "gender", "Female" }, { "blood_group", "B+" }, { "total_bookings", 2 }, { "patient_code", "PT-001" },
                { "age", 34 }, { "created_at", "2024-05-17 10:20:00" }, { "address", "12 MG Road" } } },
        { 2, QStringLiteral("Ravi Kumar"), QStringLiteral("9876500002"),
            { { "gender", "male" }, { "blood_group", "O+" }, { "total_bookings", 7 } } },
        { 3, QStringLiteral("Meena Iyer"), QStringLiteral("9876500003"), { { "total_bookings", 1 } } },
    };
    return list;
}

inline QStringList toastMessages()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out << t->message();
    return out;
}

/// A logged-in pharmacy (id 12), the loopback backend and the clinic's holders.
class Session
{
public:
    // The address and the stored login have to be in place before the auth state is asked for,
    // since the session is restored from them. The wait keeps a test from opening views while the
    // login is still pending.
    Session()
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        env.store.values = { { "auth_token", "patients-token" }, { "pharmacy_id", "12" },
            { "pharmacy_name", "Shanti Medical Hall" }, { "mobile_number", "9876543210" },
            { "token_expiry", env.clock.now().addDays(20).toString(Qt::ISODateWithMs) } };
        AppContext::setInstance(&context);
        registerClinic(context);
        context.auth();
        if (!QTest::qWaitFor(
                [this] { return context.auth().status() == AuthStatus::authenticated; }, TestWait::acrossProcessMs))
            qWarning("patients fixture: the session did not start");
        // An empty but successful answer, so a view that asks for a patient's bookings gets a
        // valid reply even in tests that are not about bookings.
        backend.on("GET", kBookings, Reply::json(QByteArray(R"({"success":true,"bookings":[]})")));
    }
    ~Session()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        AppContext::setInstance(nullptr);
    }

    PatientProvider &provider() { return context.provider<PatientProvider>(); }

    /// A shown section whose first page has arrived.
    std::unique_ptr<PatientsSection> openSection(int width = 1100, int height = 720)
    {
        // Counts the earlier requests so that a second section waits for its own: with one already
        // recorded, the wait is for the second.
        const int before = int(backend.requestsTo(kList).size());
        auto section = std::make_unique<PatientsSection>();
        section->resize(width, height);
        section->show();
        if (!backend.waitForRequestsTo(kList, before + 1))
            qWarning("the first page was not asked for");
        // Comes after the wait for the request: before that request is sent the provider may not
        // be loading yet, and this check would pass too early.
        if (!QTest::qWaitFor([this] { return !provider().isLoading(); }, TestWait::acrossProcessMs))
            qWarning("the first page did not arrive");
        return section;
    }

    /// Bodies sent to `path`, parsed, in the order sent.
    QList<QJsonObject> sent(const QString &path) const
    {
        QList<QJsonObject> out;
        for (const FakeBackend::Request &r : backend.requestsTo(path))
            out.append(r.json());
        return out;
    }

    // The context is destroyed before the backend and the environment, as members go in reverse
    // order.
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
};

// Warns and returns null when nothing matches, so check the pointer before using it.
template <typename T> T *child(QObject *root, const char *name)
{
    T *w = root->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

/// The shown top-level dialog of type T, waited for.
template <typename T> T *waitForDialog(int timeoutMs = 3000)
{
    T *found = nullptr;
    // A missing dialog comes back as null, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                    found = d;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    // Keys go where a clerk's would: to the dialog once its window is active.
    if (found)
        (void)QTest::qWaitForWindowActive(found, 2000);
    return found;
}

/// The names of the listed rows, top to bottom.
inline QStringList listedNames(PatientsSection &section)
{
    // Reads the display text from the model, so rows scrolled out of view are included.
    QStringList out;
    const PatientListModel &m = section.listPane()->model();
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.index(row, 0).data().toString();
    return out;
}

inline void clickRow(PatientsSection &section, int row)
{
    QListView *list = section.listPane()->list();
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list. The row must exist and be scrolled into view; otherwise the point lies
    // outside the visible rows and selects nothing.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace PatientsTest
