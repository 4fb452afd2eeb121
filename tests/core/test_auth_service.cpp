/*
 * Exercises AuthProvider and the AuthService singleton behind it, with a FakeBackend answering the
 * requests and the TestEnvironment supplying the key store and the clock. A test fills the store
 * or scripts an answer, runs a restore, login, profile refresh or logout, and waits for the
 * future. It then checks that the provider's status, the stored keys and the token held by
 * ApiService tell the same story. Because the services are shared objects, a provider created in a
 * test acts on the same session as direct calls to AuthService::instance().
 */
#include "api_service.h"
#include "auth_provider.h"
#include "auth_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QTest>

using Reply = FakeBackend::Reply;

class TestAuthService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

    // Fills the store directly, which does not count as a save. The expiry is taken from the
    // environment's clock, so 60 means a session with a minute left and -60 one that ended a
    // minute ago. The five keys include one preference, theme_mode, to show what a deletion takes
    // along.
    void storeSession(qint64 expiryOffsetSecs)
    {
        env->store.values = {{"auth_token", "tok"},
                             {"pharmacy_id", "12"},
                             {"pharmacy_name", "Shanti Medical"},
                             {"token_expiry", env->clock.now().addSecs(expiryOffsetSecs).toString(Qt::ISODateWithMs)},
                             {"theme_mode", "dark"}};
    }
    // Both arguments are inserted as raw JSON, so the caller chooses the type: "\"12\"" gives a
    // string, "13" a number. A text value must bring its own quotes, as the default token does.
    static QByteArray loginAnswer(const QByteArray &idJson, const QByteArray &token = "\"tok-9\"")
    {
        return R"({"success":true,"data":{"pharmacy_id":)" + idJson + R"(,"pharmacy_name":"Shanti","mobile_number":"9876543210","token":)"
               + token + "}}";
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        backend->on("GET", "/bio.php", Reply::json(QByteArray(R"({"success":true,"data":{"bio1":"Open 9-9","bio2":""}})")));
        // With "success" false the profile changes nothing, so the refresh adds no keys or saves
        // to the counts made below. Tests that need a profile register another answer.
        backend->on("GET", "/profile.php", Reply::json(QByteArray(R"({"success":false})")));
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    void restore_aroundExpiry_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("restored");
        QTest::newRow("a minute before expiry") << qint64(60) << true;
        QTest::newRow("a minute after expiry") << qint64(-60) << false;
    }
    void restore_aroundExpiry()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, restored);
        storeSession(offset);
        AuthProvider auth;
        auto f = auth.init();
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(auth.status(), restored ? AuthStatus::authenticated : AuthStatus::unauthenticated);
        if (restored) {
            QCOMPARE(auth.pharmacyId().value_or(0), 12);
            QCOMPARE(ApiService::instance().token().value_or(QString()), QStringLiteral("tok"));
            // Checked without further waiting, so the future of init() has to cover the loading of
            // the texts as well as the reading of the store.
            QVERIFY(auth.hasBio());
            QCOMPARE(auth.bio1(), QStringLiteral("Open 9-9"));
        } else {
            QVERIFY(env->store.values.isEmpty()); // the theme went with the rest
            QVERIFY(!ApiService::instance().token().has_value());
        }
    }

    // A store that answers at once (the demo's) is read within the call, and
    // the outcome is the one the waiting restore reaches, the forgetting of
    // an expired session included. A store that only says so falls back.
    void restoreAtOnce_endsAsTheWaitingRestore_data()
    {
        QTest::addColumn<QString>("stored");
        // Tells whether initAtOnce() settled the matter within the call, not whether there is a
        // session: an expired one returns true as well.
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<int>("keptKeys");
        QTest::newRow("valid session") << "valid" << true << true << 5;
        QTest::newRow("expired session") << "expired" << true << false << 0;
        // A missing pharmacy_id prevents the restore but deletes nothing, so both stored keys
        // remain. An expired or unreadable expiry, in contrast, empties the store.
        QTest::newRow("token without pharmacy") << "token only" << true << false << 2;
        QTest::newRow("expiry not a date") << "bad expiry" << true << false << 0;
        // A failed read says nothing about the session itself. The user starts logged out, but all
        // five keys stay for a later attempt.
        QTest::newRow("reads refused") << "refused" << true << false << 5;
        QTest::newRow("reads held") << "held" << false << false << 5;
    }
    void restoreAtOnce_endsAsTheWaitingRestore()
    {
        QFETCH(QString, stored);
        QFETCH(bool, atOnce);
        QFETCH(bool, restored);
        QFETCH(int, keptKeys);
        storeSession(stored == QLatin1String("expired") ? -60 : 60);
        // Replaces the whole store, leaving two keys, while the next case overwrites a single
        // value among the five.
        if (stored == QLatin1String("token only"))
            env->store.values = {{"auth_token", "tok"}, {"theme_mode", "dark"}};
        if (stored == QLatin1String("bad expiry"))
            env->store.values.insert("token_expiry", "not a date");
        env->store.failReads = stored == QLatin1String("refused");
        env->store.holdReads = stored == QLatin1String("held");
        // Set in each row, also together with holdReads: that pair is the store which claims to
        // answer at once and then does not.
        env->store.atOnce = true;
        AuthProvider auth;
        // The signal is sent inside initAtOnce(), so the spy must be connected before the call.
        QSignalSpy started(&auth, &AuthProvider::sessionStarted);
        QCOMPARE(auth.initAtOnce(), atOnce);
        if (!atOnce) {
            // The status stays uninitialized rather than unauthenticated, so "not decided yet"
            // remains distinct from "no session".
            QCOMPARE(auth.status(), AuthStatus::uninitialized);
            QVERIFY(!AuthService::instance().isLoggedIn());
            return;
        }
        // Settled on return, before the event loop has run once.
        QCOMPARE(auth.status(), restored ? AuthStatus::authenticated : AuthStatus::unauthenticated);
        QCOMPARE(started.size(), restored ? 1 : 0);
        QCOMPARE(env->store.values.size(), keptKeys);
        QCOMPARE(ApiService::instance().token().has_value(), restored);
        if (restored) {
            QCOMPARE(auth.pharmacyId().value_or(0), 12);
            QCOMPARE(auth.pharmacyName().value_or(QString()), QStringLiteral("Shanti Medical"));
            QTRY_VERIFY(auth.hasBio()); // the bios follow, as after any restore
        }
    }

    void restore_tokenWithoutIdOrExpiry()
    {
        env->store.values = {{"auth_token", "tok"}, {"theme_mode", "dark"}};
        AuthProvider auth;
        auto f = auth.init();
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(auth.status(), AuthStatus::unauthenticated);
        QCOMPARE(env->store.values.size(), 2); // nothing deleted

        env->store.values = {{"auth_token", "tok"}, {"pharmacy_id", "3"}, {"token_expiry", "not a date"}};
        // The service is shared and has already been through init() above. The reset makes the
        // second call start afresh with the new store contents.
        AuthService::instance().resetForTesting();
        auto g = AuthService::instance().init();
        QTRY_VERIFY(g.isFinished());
        QVERIFY(!AuthService::instance().isLoggedIn());
        QVERIFY(env->store.values.isEmpty());
    }

    // A keyring that never answers, a view closed at quit while the session
    // is still being read: once the store's job is gone, nothing may keep the
    // restore, or what waits on it, alive.
    void restore_storeNeverAnswers_freesWhatWaits()
    {
        storeSession(60);
        env->store.holdReads = true;
        // A marker for the lifetime of the continuation: the lambda holds the shared_ptr, and the
        // weak_ptr shows whether that lambda still exists without keeping it alive.
        auto held = std::make_shared<int>(1);
        std::weak_ptr<int> watch = held;
        // The returned futures are not kept, so nothing in this test holds the chain; only the
        // reads waiting in the store do.
        AuthService::instance().init().then(nullptr, [held](const Done &) {});
        held.reset();
        QCOMPARE(env->store.heldReads.size(), size_t(8)); // the session's keys are asked together
        // The test's own reference is gone, so this shows that the continuation is alive while the
        // reads are pending. Without it the later check could pass for the wrong reason.
        QVERIFY(!watch.expired());
        // Destroys the pending reads without answering them. The continuation must go with them; a
        // cycle of references among the waiting parts would keep the marker alive.
        env->store.heldReads.clear();
        QVERIFY(watch.expired());
        QVERIFY(!AuthService::instance().isLoggedIn());
    }

    void login_writesSessionKeys()
    {
        env->store.values = {{"pharmacy_gstin", "OLD-GSTIN"}, {"pharmacy_address", "Old Road"},
                             {"theme_mode", "dark"}, {"invoice_template", "3"}};
        // The id arrives as a JSON string here and as a number in the next test; both forms are
        // accepted.
        backend->on("POST", "/flutter_auth.php", Reply::json(loginAnswer("\"12\"")));
        AuthProvider auth;
        QSignalSpy started(&auth, &AuthProvider::sessionStarted);
        const int savesBefore = env->store.saves;
        auto f = auth.login(QStringLiteral("9876543210"), QStringLiteral(" secret "));
        QTRY_VERIFY(f.isFinished());
        QVERIFY(f.value());
        // The whole session, the old identity's removal with it, is one save:
        // a locked keychain asks once a login.
        QCOMPARE(env->store.saves - savesBefore, 1);
        QCOMPARE(auth.status(), AuthStatus::authenticated);
        QCOMPARE(started.size(), 1);
        QCOMPARE(backend->requestsTo("/flutter_auth.php").at(0).body,
                 QByteArray(R"({"action":"login","mobile":"9876543210","password":" secret "})"));
        const auto &v = env->store.values;
        QCOMPARE(v.value("auth_token"), QStringLiteral("tok-9"));
        QCOMPARE(v.value("pharmacy_id"), QStringLiteral("12"));
        QCOMPARE(v.value("pharmacy_name"), QStringLiteral("Shanti"));
        // value() also returns an empty string for a key that is not there. The contains() check
        // on the next line shows that an empty logo was really written, although the answer has
        // none.
        QCOMPARE(v.value("pharmacy_logo"), QString());
        QVERIFY(v.contains("pharmacy_logo"));
        QCOMPARE(v.value("mobile_number"), QStringLiteral("9876543210"));
        // The lifetime is 30 days from the environment's clock. The dates are compared exactly, so
        // the clock must not move between the login and this line.
        QCOMPARE(QDateTime::fromString(v.value("token_expiry"), Qt::ISODateWithMs), env->clock.now().addDays(30));
        // The previous pharmacy's identity is gone, the preferences stay.
        QVERIFY(!v.contains("pharmacy_gstin"));
        QVERIFY(!v.contains("pharmacy_address"));
        QCOMPARE(v.value("theme_mode"), QStringLiteral("dark"));
        QCOMPARE(v.value("invoice_template"), QStringLiteral("3"));
        QCOMPARE(ApiService::instance().token().value_or(QString()), QStringLiteral("tok-9"));
        QVERIFY(auth.hasBio()); // every login loads the pharmacy's booking-message texts
        QCOMPARE(auth.bio1(), QStringLiteral("Open 9-9"));
    }

    void logoutThenLogin_textsOfTheNewPharmacy()
    {
        storeSession(60);
        AuthProvider auth;
        QVERIFY(settle(auth.init()));
        QCOMPARE(auth.bio1(), QStringLiteral("Open 9-9"));
        // Taken after the restore, so that the difference counts the saves of the logout alone.
        const int savesBefore = env->store.saves;
        QVERIFY(settle(auth.logout()));
        QCOMPARE(env->store.saves - savesBefore, 1);
        QVERIFY(!auth.hasBio());
        QCOMPARE(auth.bio1(), QString());

        // Takes the place of the answer registered in init(). Only the second text is filled this
        // time, which is enough for hasBio().
        backend->on("GET", "/bio.php", Reply::json(QByteArray(R"({"success":true,"data":{"bio1":"","bio2":"Free BP check"}})")));
        backend->on("POST", "/flutter_auth.php", Reply::json(loginAnswer("13")));
        auto f = auth.login(QStringLiteral("9876543211"), QStringLiteral("pw"));
        QVERIFY(settle(f));
        QVERIFY(f.value());
        QVERIFY(auth.hasBio());
        // Empty because the new pharmacy has no first text; "Open 9-9" here would mean that the
        // previous one's had been kept.
        QCOMPARE(auth.bio1(), QString());
        QCOMPARE(auth.bio2(), QStringLiteral("Free BP check"));
    }

    void login_failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        // No token is set during a login, so this 401 is an ordinary refusal and its message goes
        // to the user.
        QTest::newRow("wrong password") << 401 << QByteArray(R"({"success":false,"message":"Invalid credentials"})")
                                        << QStringLiteral("Invalid credentials");
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false})")
                                       << QStringLiteral("Login failed. Please try again.");
        QTest::newRow("message of control and direction characters only")
            << 200 << QByteArray(R"({"success":false,"message":"\u202e\u0007\n"})")
            << QStringLiteral("Login failed. Please try again.");
        // The direction character is dropped and the line feed becomes a space, giving "Wrong
        // password" on one line.
        QTest::newRow("message made safe to show")
            << 200 << QByteArray(R"({"success":false,"message":"Wrong\u202e\npassword"})")
            << QStringLiteral("Wrong password");
        // "success" alone does not make a login: a usable token and a pharmacy id are needed too,
        // otherwise nothing may be stored.
        QTest::newRow("empty token") << 200 << loginAnswer("12", "\"\"")
                                     << QStringLiteral("Server did not return a session token");
        QTest::newRow("id not a number") << 200 << loginAnswer("\"abc\"")
                                         << QStringLiteral("Server did not return a valid pharmacy account");
        // Zero is a number but not a valid id, so it is refused with the same text as "abc".
        QTest::newRow("id zero") << 200 << loginAnswer("0")
                                 << QStringLiteral("Server did not return a valid pharmacy account");
        // A message of the wrong type is reported with its reason on a second line. ApiService
        // treats a numeric message in a 500 differently and shows its general wording.
        QTest::newRow("message not text") << 200 << QByteArray(R"({"success":false,"message":5})")
                                          << QStringLiteral("Something went wrong. Please try again.\n(message is not a text)");
    }
    void login_failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        env->store.values = {{"theme_mode", "dark"}};
        backend->on("POST", "/flutter_auth.php", Reply::json(answer, status));
        AuthProvider auth;
        // Settles the starting state first, so the provider has already gone from uninitialized to
        // unauthenticated when the login is refused.
        auto i = auth.init();
        QTRY_VERIFY(i.isFinished());
        auto f = auth.login(QStringLiteral("9876543210"), QStringLiteral("x"));
        QTRY_VERIFY(f.isFinished());
        // A refused login resolves to false instead of failing the future; the reason is read from
        // errorMessage().
        QVERIFY(!f.value());
        QCOMPARE(auth.errorMessage().value_or(QString()), error);
        QCOMPARE(auth.status(), AuthStatus::unauthenticated);
        QTest::qWait(30);
        // The short wait above gives a late write time to show up. The outer parentheses keep the
        // comma between the template arguments from splitting the macro's arguments.
        QCOMPARE(env->store.values, (QHash<QString, QString>{{"theme_mode", "dark"}}));
        QVERIFY(!ApiService::instance().token().has_value());
    }

    void refreshProfile_readsAlternativeKeys()
    {
        storeSession(3600);
        // The answer below has an empty address. It must count as "not given" and leave this one
        // standing, in the provider and in the store.
        env->store.values.insert("pharmacy_address", "Old Road");
        backend->on("GET", "/profile.php",
                    Reply::json(QByteArray(R"({"success":true,"pharmacy":{"address":"","license_number":"DL-1","gst_number":" 19ABCDE1234F1Z5 "}})")));
        AuthProvider auth;
        auto f = auth.init();
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(env->store.saves, 1); // the start reads; the profile's two values are one save
        QCOMPARE(auth.pharmacyAddress().value_or(QString()), QStringLiteral("Old Road"));
        QCOMPARE(auth.pharmacyLicense().value_or(QString()), QStringLiteral("DL-1"));
        // The value came under gst_number with blanks around it; it is trimmed before being kept.
        QCOMPARE(auth.gstin().value_or(QString()), QStringLiteral("19ABCDE1234F1Z5"));
        QCOMPARE(env->store.values.value("pharmacy_gstin"), QStringLiteral("19ABCDE1234F1Z5"));
        QCOMPARE(env->store.values.value("pharmacy_address"), QStringLiteral("Old Road"));

        // Now the value comes under "gstin" and as a number. It is turned into the text "0", so
        // zero does not count as missing.
        backend->on("GET", "/profile.php", Reply::json(QByteArray(R"({"success":true,"pharmacy":{"gstin":0}})")));
        auto g = AuthService::instance().refreshProfile();
        QTRY_VERIFY(g.isFinished());
        QCOMPARE(auth.gstin().value_or(QString()), QStringLiteral("0"));
    }

    // Follows the whole path: ApiService reports the 401 for the current token, the session ends,
    // the provider changes its status and signals once, and the store and token are cleared.
    void expiredSession_401_logsOut()
    {
        storeSession(3600);
        AuthProvider auth;
        QSignalSpy ended(&auth, &AuthProvider::sessionEnded);
        auto f = auth.init();
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(auth.status(), AuthStatus::authenticated);
        backend->on("GET", "/sales.php", Reply::json(QByteArray(R"({"message":"Token expired"})"), 401));
        auto g = ApiService::instance().get(QStringLiteral("/sales.php"));
        QTRY_VERIFY(g.isFinished());
        // The request that hit the 401 still fails with the server's own message; the logout does
        // not replace it.
        QCOMPARE(g.error().message, QStringLiteral("Token expired"));
        // The logout may finish after the request's future, so the status is polled. The checks
        // below rely on it having changed.
        QTRY_COMPARE(auth.status(), AuthStatus::unauthenticated);
        QCOMPARE(ended.size(), 1);
        QVERIFY(env->store.values.isEmpty());
        QVERIFY(!ApiService::instance().token().has_value());
    }

    void logout_storeFailureIsNotFatal()
    {
        storeSession(3600);
        env->store.failRemoveAll = true;
        AuthProvider auth;
        auto f = auth.init();
        QTRY_VERIFY(f.isFinished());
        // Must be set before the logout, and the text must match in full. It also acts as a check,
        // since QTest fails the test if the message does not appear.
        QTest::ignoreMessage(QtDebugMsg, "AuthService.logout deleteAll failed (non-fatal): store delete refused");
        auto g = auth.logout();
        QTRY_VERIFY(g.isFinished());
        // The session in memory and the token go even though the store kept its keys; a failing
        // store must not keep the user logged in.
        QCOMPARE(auth.status(), AuthStatus::unauthenticated);
        QVERIFY(!ApiService::instance().token().has_value());
        QVERIFY(!auth.pharmacyId().has_value());
    }

    void changePassword_failsWithServerMessage()
    {
        backend->on("POST", "/change_password.php", Reply::json(QByteArray(R"({"success":false})")));
        auto f = AuthService::instance().changePassword(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_VERIFY(f.isFinished());
        // The answer is a 200 with "success" false and no message, so the service turns it into a
        // failed future with its own default text.
        QCOMPARE(f.error().message, QStringLiteral("Failed to change password"));
        // last() picks the newest request in the log, which is the one just sent. Neither a
        // session nor a provider is set up for this call.
        QCOMPARE(backend->requests().last().body, QByteArray(R"({"current_password":"a","new_password":"b"})"));
    }
};

QTEST_GUILESS_MAIN(TestAuthService)
#include "test_auth_service.moc"
