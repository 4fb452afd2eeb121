/*
 * Lets a test drive booking views from outside, as a user would, and inspect what reached the
 * backend. Session connects the application's singletons to a local backend and waits for a login
 * restored from stored values. The reply builders shape the JSON that a test queues on that
 * backend, while the window, menu and toast helpers poll the running event loop until something
 * appears or a timeout passes. Those helpers report failure by returning false, null or a marker
 * text, so the calling test has to check the result. A Session must exist before views or
 * providers are used.
 */
#pragma once

// The scaffolding of the booking view tests: a logged-in pharmacy with the
// clinic registered, the loopback backend, and ways to reach the dialogs,
// menus and toasts the views open.

#include "backend_test_support.h"
#include "clinic_test_support.h"

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "booking_provider.h"
#include "clinic_registration.h"
#include "doctor_provider.h"
#include "fake_backend.h"
#include "notification_sound_service.h"
#include "test_platform.h"
#include "toast_card.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace BookingViewTest
{

using Reply = FakeBackend::Reply;

inline QJsonArray array(const QList<QJsonObject> &objects)
{
    QJsonArray a;
    for (const QJsonObject &o : objects)
        a.append(o);
    return a;
}

// The extra keys are inserted after "success", and inserting replaces an existing key, so passing
// {"success": false} turns this into a refusal.
inline Reply ok(const QJsonObject &extra = {})
{
    QJsonObject o { { QStringLiteral("success"), true } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return Reply::json(o);
}

inline QJsonObject doctorJson(int id, const QString &name, double fee = 500)
{
    return QJsonObject { { "doctor_id", id }, { "doctor_name", name }, { "specialization", "General Physician" },
        { "consultation_fee", fee }, { "is_active", 1 } };
}

// Slots last 900 seconds: a start of "10:00" gives start_time "10:00:00" and end_time "10:15:00".
// The start has to be in HH:mm form, since it is both parsed and extended with seconds. QTime
// wraps at midnight, so "23:50" ends at "00:05:00" with the same slot_date.
inline QJsonObject slotJson(int id, const QString &date, const QString &start, bool booked = false,
    std::optional<int> number = std::nullopt, bool cancelled = false)
{
    QJsonObject o { { "slot_id", id }, { "slot_date", date }, { "start_time", QString(start + QStringLiteral(":00")) },
        { "end_time", QTime::fromString(start, "HH:mm").addSecs(900).toString("HH:mm:ss") }, { "is_booked", booked },
        { "has_cancelled_booking", cancelled } };
    // Without a number the key is absent altogether, which is a different answer from one carrying
    // null or 0.
    if (number)
        o.insert("slot_number", *number);
    return o;
}

inline Reply slotsReply(const QList<QJsonObject> &slotList, std::optional<int> total = std::nullopt, int delayMs = 0)
{
    QJsonObject o { { "success", true }, { "slots", array(slotList) } };
    // The total defaults to the number of slots sent, meaning nothing more to load. A larger one,
    // such as 40 with 20 slots, presents the list as one page of several.
    o.insert("total_count", total.value_or(int(slotList.size())));
    Reply r = Reply::json(o);
    r.delayMs = delayMs;
    return r;
}

inline QJsonObject patientJson(int id, const QString &name, const QString &mobile)
{
    return QJsonObject { { "patient_id", id }, { "patient_name", name }, { "mobile_number", mobile } };
}

// Unlike slotsReply, the total cannot be set: it equals the number of patients given, so this
// answer is always a complete list.
inline Reply patientsReply(const QList<QJsonObject> &patients, int delayMs = 0)
{
    Reply r = Reply::json(
        QJsonObject { { "success", true }, { "patients", array(patients) }, { "total_count", int(patients.size()) } });
    r.delayMs = delayMs;
    return r;
}

inline QStringList toastMessages()
{
    QStringList out;
    for (ToastCard *t : ToastCard::visibleToasts())
        out << t->message();
    return out;
}

// Polls, because the toast may depend on an answer still on its way. The text has to match a whole
// message, not part of one.
inline bool hasToast(const QString &message)
{
    return QTest::qWaitFor([&] { return toastMessages().contains(message); }, TestWait::acrossProcessMs);
}

/// The visible top-level widget of type T (and object name, when given), waited for.
template <typename T> T *waitForWindow(const QString &name = QString(), int timeoutMs = 5000)
{
    // Stays null when the time runs out; the wait's own result is dropped because the pointer
    // already tells. An empty name accepts the first visible widget of the type, so name the
    // window when several may be open.
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *t = qobject_cast<T *>(w);
                if (t && t->isVisible() && (name.isEmpty() || t->objectName() == name)) {
                    found = t;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// True as soon as no visible window has the name, so it also succeeds when the window has not
// opened yet. Wait for the window first if the test is about its closing.
inline bool noWindow(const QString &name)
{
    return QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == name)
                    return false;
            }
            return true;
        },
        TestWait::acrossProcessMs);
}

/// Clicks the named button of the visible window `window`.
inline bool clickIn(const QString &window, const QString &button)
{
    QWidget *w = waitForWindow<QWidget>(window);
    if (!w)
        return false;
    auto *b = w->findChild<QAbstractButton *>(button);
    // A click on a disabled button would be swallowed silently, so it is reported as a failure
    // instead.
    if (!b || !b->isEnabled())
        return false;
    // The click is delivered synchronously: if its handler runs a nested event loop, such as a
    // dialog's exec, this does not return until that loop ends.
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

/// Picks the entry of the open menu `name` labelled `label`, by keys.
inline bool pickMenu(const QString &name, const QString &label)
{
    auto *menu = waitForWindow<QMenu>(name);
    if (!menu)
        return false;
    const QList<QAction *> actions = menu->actions();
    // Only the menu's own entries are searched, not those of submenus, and the text must match
    // exactly, including any "&" that marks a shortcut.
    for (QAction *a : actions) {
        if (a->text() == label && a->isEnabled()) {
            // Return triggers whichever entry is active, so the wanted one is made active first.
            menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    }
    return false;
}

inline QString questionText()
{
    QWidget *q = waitForWindow<QWidget>(QStringLiteral("bookingQuestion"));
    auto *label = q ? q->findChild<QLabel *>(QStringLiteral("questionText")) : nullptr;
    // The marker text makes a failed comparison show that the question was missing, rather than
    // empty.
    return label ? label->text() : QStringLiteral("<no question>");
}

/// A logged-in pharmacy (id 12) with the clinic registered.
class Session
{
public:
    // The order matters: the address and the stored login are set before the context is asked for
    // its auth state, so that a session can be restored from them against the local backend. A
    // timeout only warns, and the test goes on to fail at its own checks.
    Session()
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        NotificationSoundService::instance().resetForTesting();
        env.store.values = { { "auth_token", "clinic-token" }, { "pharmacy_id", "12" },
            { "pharmacy_name", "Shanti Medical Hall" }, { "mobile_number", "9876543210" },
            { "token_expiry", env.clock.now().addDays(20).toString(Qt::ISODateWithMs) } };
        AppContext::setInstance(&context);
        registerClinic(context);
        context.auth();
        if (!QTest::qWaitFor(
                [this] { return context.auth().status() == AuthStatus::authenticated; }, TestWait::acrossProcessMs))
            qWarning("booking fixture: the session did not start");
    }
    // Toasts, dialogs and menus are top-level or process-wide, so they would outlive the test and
    // be found by the next one's helpers. The global pointer is cleared last, before the context
    // it refers to is destroyed with the members.
    ~Session()
    {
        for (ToastCard *t : ToastCard::visibleToasts())
            t->dismiss();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w) || qobject_cast<QMenu *>(w))
                w->close();
        }
        AppContext::setInstance(nullptr);
    }

    BookingProvider &bookings() { return context.provider<BookingProvider>(); }
    DoctorProvider &doctors() { return context.provider<DoctorProvider>(); }

    QList<QJsonObject> bodiesTo(const QString &path) const
    {
        QList<QJsonObject> out;
        for (const FakeBackend::Request &r : backend.requestsTo(path))
            out.append(r.json());
        return out;
    }
    // The bytes as received, for checks that parsing would hide, such as key order or how a number
    // was written.
    QList<QByteArray> rawBodiesTo(const QString &path) const
    {
        QList<QByteArray> out;
        for (const FakeBackend::Request &r : backend.requestsTo(path))
            out.append(r.body);
        return out;
    }
    int count(const QString &path) const { return int(backend.requestsTo(path).size()); }

    // Members are destroyed in reverse order, so the context goes first, while the backend and the
    // environment still exist.
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
};

} // namespace BookingViewTest
