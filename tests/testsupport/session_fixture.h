#pragma once

#include "app_context.h"
#include "auth_provider.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QSignalSpy>
#include <QTest>

/// A stored session for pharmacy `id`, as a login leaves it.
struct StoredSession {
    int id = 7;
    QString token = QStringLiteral("tok-7");
    QString name = QStringLiteral("Sunrise Pharmacy");
    QString mobile = QStringLiteral("9876500001");
    QString logo {};
};

/// Restores `session` through the context's real AuthProvider and waits for
/// its start-up to end (the store read, "/bio.php" and the profile refresh),
/// so that a test's own requests are the only ones left in flight.
inline bool restoreSession(TestEnvironment &env, AppContext &context, const StoredSession &session = {})
{
    env.store.values.insert(QStringLiteral("auth_token"), session.token);
    env.store.values.insert(QStringLiteral("pharmacy_id"), QString::number(session.id));
    env.store.values.insert(QStringLiteral("pharmacy_name"), session.name);
    env.store.values.insert(QStringLiteral("mobile_number"), session.mobile);
    if (!session.logo.isEmpty())
        env.store.values.insert(QStringLiteral("pharmacy_logo"), session.logo);
    env.store.values.insert(QStringLiteral("token_expiry"), env.clock.now().addDays(10).toString(Qt::ISODateWithMs));
    AuthProvider &auth = context.auth();
    QSignalSpy changed(&auth, &AuthProvider::changed);
    // The status change, then the last notice once the profile refresh ended
    // (the fake backend refuses "/bio.php" unless a test scripted it).
    const bool ended = QTest::qWaitFor([&] { return changed.count() >= 2; }, TestWait::acrossProcessMs);
    return ended && auth.status() == AuthStatus::authenticated;
}
