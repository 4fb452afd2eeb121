/*
 * Drives the change-password panel as a user would, with key clicks and button presses, against a
 * fake backend that stands in for the server. Each test builds a new environment, backend and
 * application context, registers the reply for the change-password endpoint, shows a panel, and
 * then reads back the error labels, toasts, field contents and recorded requests. The reply has to
 * be registered before the panel submits. Data-driven cases put the validation rules through the
 * plain functions and the panel alike, so the two cannot drift apart.
 */
#include "api_service.h"
#include "change_password_panel.h"
#include "fake_backend.h"
#include "password_validation.h"
#include "session_fixture.h"
#include "toast_card.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Lets a Reply travel through the test data table, where addColumn and QFETCH handle it as a meta
// type. It specialises a Qt template, so it stands at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace
{

using Reply = FakeBackend::Reply;

// Collects the message of every toast card found below a top-level window. Callers test with
// contains(), so other toasts still on screen do not disturb them.
QStringList toastTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::topLevelWidgets())
        for (auto *toast : w->findChildren<ToastCard *>())
            if (auto *label = toast->findChild<QLabel *>(QStringLiteral("toastMessage")))
                texts.append(label->text());
    return texts;
}

} // namespace

class TestPasswordPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Members are destroyed in reverse order of declaration, so even without cleanup() the context
    // would go before the backend, and the backend before the environment.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;

    QLineEdit *field(QWidget *panel, const char *name) { return panel->findChild<QLineEdit *>(QLatin1String(name)); }
    QString error(QWidget *panel, const char *name)
    {
        auto *label = panel->findChild<QLabel *>(QLatin1String(name) + QStringLiteral("Error"));
        // A hidden label counts as no error, whatever text it holds. isVisible() also needs the
        // panel itself to be shown, so a test must show it before reading errors.
        return label->isVisible() ? label->text() : QString();
    }
    // Sends real key events, which add to what a field already holds, so it expects a newly made
    // panel. An empty string sends no keys and leaves its field untouched.
    void type(QWidget *panel, const QString &current, const QString &fresh, const QString &confirm)
    {
        QTest::keyClicks(field(panel, "currentPassword"), current);
        QTest::keyClicks(field(panel, "newPassword"), fresh);
        QTest::keyClicks(field(panel, "confirmPassword"), confirm);
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees
    // another's requests or session.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The service is a shared instance that outlives a single test, so it is pointed at the
        // new backend each time, before the context exists.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
    }
    void cleanup()
    {
        // Taken down in the reverse of init(), so the context goes while the backend and
        // environment still exist.
        context.reset();
        backend.reset();
        env.reset();
    }

    void validation_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        // Expected messages in the order current, new, confirm. An empty string means no error,
        // and each row must give three entries because the test indexes 0 to 2.
        QTest::addColumn<QStringList>("errors");
        // New and confirm are equal here, both empty, yet confirm still reports its own message:
        // emptiness is judged before matching.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << QStringList { "Enter your current password", "Enter a new password",
                                          "Confirm your new password" };
        // With the next row this pins the length limit: 3 characters fail, 4 pass.
        QTest::newRow("3 characters") << "old"
                                      << "abc"
                                      << "abc" << QStringList { "", "Minimum 4 characters", "" };
        QTest::newRow("4 characters pass") << "old"
                                           << "abcd"
                                           << "abcd" << QStringList { "", "", "" };
        QTest::newRow("case differs") << "old"
                                      << "abcd"
                                      << "ABCD" << QStringList { "", "", "Passwords do not match" };
        // Blanks count as characters; trimming would leave nothing and fail this row.
        QTest::newRow("four blanks pass") << "old"
                                          << "    "
                                          << "    " << QStringList { "", "", "" };
        QTest::newRow("same as current passes") << "same"
                                                << "same"
                                                << "same" << QStringList { "", "", "" };
        QTest::newRow("trailing blank counts") << "old"
                                               << "abcd"
                                               << "abcd " << QStringList { "", "", "Passwords do not match" };
    }
    void validation()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QStringList, errors);
        QCOMPARE(PasswordValidation::current(current), errors[0]);
        QCOMPARE(PasswordValidation::newPassword(fresh), errors[1]);
        QCOMPARE(PasswordValidation::confirmation(confirm, fresh), errors[2]);

        // The same through the panel: all three checked at once on submit, nothing sent on a failure.
        QVERIFY(restoreSession(*env, *context));
        // Registered for the failing rows too, so an empty request list there comes from the panel
        // holding back.
        backend->on("POST", "/change_password.php", Reply::json(QByteArray(R"({"success":true})")));
        ChangePasswordPanel panel;
        panel.resize(700, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(error(&panel, "currentPassword"), QString());
        type(&panel, current, fresh, confirm);
        QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("updatePasswordButton")), Qt::LeftButton);
        QCOMPARE(error(&panel, "currentPassword"), errors[0]);
        QCOMPARE(error(&panel, "newPassword"), errors[1]);
        QCOMPARE(error(&panel, "confirmPassword"), errors[2]);
        const bool valid = errors == QStringList { "", "", "" };
        if (valid) {
            QVERIFY(backend->waitForRequestsTo("/change_password.php", 1));
            const QJsonObject body = backend->requestsTo("/change_password.php").first().json();
            QCOMPARE(body.value("current_password").toString(), current);
            QCOMPARE(body.value("new_password").toString(), fresh);
        } else {
            // Gives a wrongly sent request time to arrive; checking at once could pass too early.
            QTest::qWait(100);
            QVERIFY(backend->requestsTo("/change_password.php").isEmpty());
        }
    }

    void enterMovesOnThenSubmitsOnceWhileInFlight()
    {
        QVERIFY(restoreSession(*env, *context));
        // A login screen filled in beforehand, as the demo fills its own.
        context->setLoginPrefill({ QStringLiteral("9000000001"), QStringLiteral("old1") });
        Reply slow = Reply::json(QByteArray(R"({"success":true})"));
        // Holds the request open long enough to observe the submitting state and to press Enter
        // again before the reply.
        slow.delayMs = 400;
        backend->on("POST", "/change_password.php", slow);
        ChangePasswordPanel panel;
        panel.resize(700, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Focus arrives through the event loop after the window is shown, hence the retry. The
        // later focus checks are immediate, as the key press itself must move it.
        QTRY_VERIFY(field(&panel, "currentPassword")->hasFocus());
        QTest::keyClicks(field(&panel, "currentPassword"), "old1");
        QTest::keyClick(field(&panel, "currentPassword"), Qt::Key_Return);
        QVERIFY(field(&panel, "newPassword")->hasFocus());
        QTest::keyClicks(field(&panel, "newPassword"), "new12");
        QTest::keyClick(field(&panel, "newPassword"), Qt::Key_Return);
        QVERIFY(field(&panel, "confirmPassword")->hasFocus());
        QTest::keyClicks(field(&panel, "confirmPassword"), "new12");
        QTest::keyClick(field(&panel, "confirmPassword"), Qt::Key_Return);
        QVERIFY(panel.isSubmitting());
        auto *button = panel.findChild<QPushButton *>(QStringLiteral("updatePasswordButton"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Updating…"));
        // Return and the keypad's Enter are separate key codes, so both are tried while the first
        // request is pending.
        QTest::keyClick(field(&panel, "confirmPassword"), Qt::Key_Return);
        QTest::keyClick(field(&panel, "confirmPassword"), Qt::Key_Enter);
        QTRY_VERIFY(!panel.isSubmitting());
        // Leaves time for a second request to show up before counting.
        QTest::qWait(100);
        QCOMPARE(backend->requestsTo("/change_password.php").size(), 1);
        QCOMPARE(
            backend->requestsTo("/change_password.php").first().header("Authorization"), QByteArray("Bearer tok-7"));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Password changed successfully")));
        QCOMPARE(field(&panel, "currentPassword")->text(), QString());
        QCOMPARE(field(&panel, "newPassword")->text(), QString());
        QCOMPARE(field(&panel, "confirmPassword")->text(), QString());
        QCOMPARE(button->text(), QStringLiteral("Update Password"));
        // The session stays as it was.
        QCOMPARE(ApiService::instance().token(), std::optional<QString>(QStringLiteral("tok-7")));
        // The next login is never filled with the password that no longer works.
        QVERIFY(context->loginPrefill());
        // The prefill entry survives with its mobile number; only the password, "old1" before the
        // change, is emptied.
        QCOMPARE(context->loginPrefill()->mobile, QStringLiteral("9000000001"));
        QCOMPARE(context->loginPrefill()->password, QString());
    }

    void failureKeepsTheFields_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("backend refuses") << Reply::json(
            QByteArray(R"({"success":false,"message":"Wrong current password"})"))
                                         << "Wrong current password";
        // With no message in the reply, the panel has to supply its own text.
        QTest::newRow("refuses without a message")
            << Reply::json(QByteArray(R"({"success":false})")) << "Failed to change password";
    }
    void failureKeepsTheFields()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, toast);
        QVERIFY(restoreSession(*env, *context));
        backend->on("POST", "/change_password.php", reply);
        ChangePasswordPanel panel;
        panel.resize(700, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        type(&panel, "old1", "new12", "new12");
        QTest::mouseClick(panel.findChild<QPushButton *>(QStringLiteral("updatePasswordButton")), Qt::LeftButton);
        QTRY_VERIFY(toastTexts().contains(toast));
        // The fields are read only once the submission has ended, so a late clearing would be
        // noticed.
        QTRY_VERIFY(!panel.isSubmitting());
        QCOMPARE(field(&panel, "currentPassword")->text(), QStringLiteral("old1"));
        QCOMPARE(field(&panel, "confirmPassword")->text(), QStringLiteral("new12"));
    }

    void eyeShowsOnlyItsOwnField()
    {
        // Needs no session or backend reply, since nothing is submitted; echo modes can be read
        // without waiting for the window to be exposed.
        ChangePasswordPanel panel;
        panel.show();
        QAction *eye = panel.findChild<QAction *>(QStringLiteral("newPasswordEye"));
        QVERIFY(eye);
        eye->trigger();
        QCOMPARE(field(&panel, "newPassword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(field(&panel, "currentPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(field(&panel, "confirmPassword")->echoMode(), QLineEdit::Password);
        eye->trigger();
        QCOMPARE(field(&panel, "newPassword")->echoMode(), QLineEdit::Password);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// source file, not a header.
QTEST_MAIN(TestPasswordPanel)
#include "test_password_panel.moc"
