/*
 * Sets up a complete desk for doctor and slot views: environment, local backend, application
 * context and a visible parent window. ClinicDesk does not finish constructing until the auth
 * state has settled and the window is exposed, and it aborts the process if either fails, so tests
 * can start acting at once. The free functions build the backend's answers and find dialogs, child
 * widgets and toast texts by object name. Waiting helpers return null on timeout, whereas a
 * missing child is fatal.
 */
#pragma once

#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "clinic_registration.h"
#include "fake_backend.h"
#include "platform.h"
#include "test_platform.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

/// A logged-in pharmacy (id 12) with the clinic's state holders, talking to a
/// fake backend on loopback, and a window to open views in.
struct ClinicDesk {
    explicit ClinicDesk(bool loggedIn = true)
    {
        ApiService::instance().setBaseUrlForTesting(backend.baseUrl());
        // Without a login nothing is stored, and the wait below expects the unauthenticated state
        // instead.
        if (loggedIn)
            env.store.values = { { QStringLiteral("auth_token"), QStringLiteral("fixture-token") },
                { QStringLiteral("pharmacy_id"), QStringLiteral("12") },
                { QStringLiteral("pharmacy_name"), QStringLiteral("Shanti Medical Hall") },
                { QStringLiteral("token_expiry"), Platform::clock().now().addDays(20).toString(Qt::ISODateWithMs) } };
        registerClinic(context);
        AppContext::setInstance(&context);
        context.auth();
        const AuthStatus wanted = loggedIn ? AuthStatus::authenticated : AuthStatus::unauthenticated;
        // Waits for a settled state in both cases; views opened earlier could still see the auth
        // state change under them. qFatal ends the whole test program, not just this test.
        if (!QTest::qWaitFor([this, wanted] { return context.auth().status() == wanted; }, TestWait::acrossProcessMs))
            qFatal("session not restored");
        window.resize(1200, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not shown");
    }
    // Closes dialogs a test left open, through reject so that they take their cancel path, and
    // withdraws the context before the members are destroyed.
    ~ClinicDesk()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
        AppContext::setInstance(nullptr);
    }

    // Destruction runs in reverse: the window and the views parented to it go first, while the
    // context, backend and environment they may use are still there.
    TestEnvironment env;
    FakeBackend backend;
    AppContext context;
    QWidget window;
};

inline QJsonObject doctorJson(int id, const QString &name, const QString &specialty = QString(),
    const QJsonValue &fee = QJsonValue(), const QJsonValue &mobile = QJsonValue(), bool active = true,
    const QJsonValue &today = QJsonValue())
{
    // A default QJsonValue is null, so fee, mobile and today_bookings are present with null unless
    // given. That is how a test covers a doctor without a fee, as opposed to a fee of 0.
    return QJsonObject { { QStringLiteral("doctor_id"), id }, { QStringLiteral("doctor_name"), name },
        { QStringLiteral("specialization"), specialty }, { QStringLiteral("consultation_fee"), fee },
        { QStringLiteral("mobile_number"), mobile }, { QStringLiteral("is_active"), active ? 1 : 0 },
        { QStringLiteral("today_bookings"), today } };
}

inline FakeBackend::Reply doctorsReply(const QList<QJsonObject> &doctors, int delayMs = 0)
{
    QJsonArray list;
    for (const QJsonObject &d : doctors)
        list.append(d);
    FakeBackend::Reply reply = FakeBackend::Reply::json(
        QJsonObject { { QStringLiteral("success"), true }, { QStringLiteral("doctors"), list } });
    reply.delayMs = delayMs;
    return reply;
}

// Times go out exactly as passed, with no seconds added and no check that the end follows the
// start, so odd formats can be tested. The booked flag is sent as 1 or 0, the cancelled one as a
// JSON boolean.
inline QJsonObject slotJson(
    int id, const QString &date, const QString &start, const QString &end, bool booked = false, bool cancelled = false)
{
    return QJsonObject { { QStringLiteral("slot_id"), id }, { QStringLiteral("slot_date"), date },
        { QStringLiteral("start_time"), start }, { QStringLiteral("end_time"), end },
        { QStringLiteral("is_booked"), booked ? 1 : 0 }, { QStringLiteral("has_cancelled_booking"), cancelled } };
}

inline FakeBackend::Reply slotsReply(
    const QList<QJsonObject> &slotList, std::optional<int> total = std::nullopt, int delayMs = 0)
{
    QJsonArray list;
    for (const QJsonObject &s : slotList)
        list.append(s);
    QJsonObject answer { { QStringLiteral("success"), true }, { QStringLiteral("slots"), list } };
    // This key is always sent; passing a total above the list's length makes the answer look like
    // one page of a longer list.
    answer.insert(QStringLiteral("total_count"), total.value_or(int(slotList.size())));
    FakeBackend::Reply reply = FakeBackend::Reply::json(answer);
    reply.delayMs = delayMs;
    return reply;
}

inline FakeBackend::Reply slowly(FakeBackend::Reply reply, int delayMs)
{
    reply.delayMs = delayMs;
    return reply;
}

inline QStringList toastTexts()
{
    QStringList out;
    // Looks through all widgets, not only visible ones, so the text of a hidden toast is still
    // reported until its label is destroyed. The order of the list is not defined; test for a text
    // being contained, not for its position.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *label = qobject_cast<QLabel *>(w); label && label->objectName() == QLatin1String("toastMessage"))
            out << label->text();
    return out;
}

/// The open dialog of that object name, once it is shown.
template <typename T = QDialog> T *waitForDialog(const char *name, int timeoutMs = 5000)
{
    // Remains null if no visible dialog has the name in time. Both the type and the name must
    // match.
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible() && d->objectName() == QLatin1String(name)) {
                    found = d;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Searches at any depth and does not return null: a wrong name or type stops the program with the
// name in the message, so callers can use the result directly.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}
