/*
 * Drives the login screen with simulated keys and clicks against a fake HTTP backend, and checks
 * what the user sees and what is sent. Before a test, init() points the ApiService singleton at a
 * new backend, builds the application context and waits until it is logged out; the test then sets
 * up its replies and calls showScreen(). Submissions go from the fields through the screen to
 * /flutter_auth.php, and the result comes back as the auth status or an error line. Replies must
 * be registered before the submission that uses them.
 */
#include "api_service.h"
#include "app_context.h"
#include "auth_provider.h"
#include "busy_spinner.h"
#include "fake_backend.h"
#include "login_screen.h"
#include "test_platform.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Reply = FakeBackend::Reply;

namespace {

// The successful login reply shared by the tests that expect to get in; tests of failures build
// their own replies.
const QByteArray kLoginOk = R"({"success":true,"data":{"pharmacy_id":12,"pharmacy_name":"Shanti Medical","mobile_number":"9876543210","token":"tok-1"}})";

} // namespace

// The fixture objects live in members because the helpers and the slots share them. They are
// rebuilt for each test function and each data row, so no reply, login state or typed text carries
// over.
class TestLoginScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<LoginScreen> screen;

    // Looks a widget up by object name on the current screen. A missing one ends the run through
    // qFatal, since QVERIFY cannot be used in a function that returns a value; callers can
    // therefore use the result without a null check. Where absence is a valid result, tests call
    // findChild() directly.
    template <typename T>
    T *child(const char *name)
    {
        T *w = screen->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QLineEdit *mobile() { return child<QLineEdit>("mobileField"); }
    QLineEdit *password() { return child<QLineEdit>("passwordField"); }
    QPushButton *button() { return child<QPushButton>("loginButton"); }
    QWidget *errorLine() { return child<QWidget>("loginErrorLine"); }

    // Makes a new screen at the given width and waits until it is exposed, so visibility and
    // layout can be checked afterwards. The default of 1200 lies on the wide side of the 900
    // switch.
    void showScreen(int width = 1200)
    {
        screen = std::make_unique<LoginScreen>(*context);
        screen->resize(width, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The address is set before the context is built, so that anything the context requests
        // while starting goes to the fake backend.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        backend->on("GET", "/profile.php", Reply::json(QByteArray(R"({"success":false})")));
        backend->on("GET", "/bio.php", Reply::json(QByteArray(R"({"success":false})")));
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        // Start-up settles asynchronously, so the test waits for the logged-out state before it
        // makes a screen.
        QTRY_COMPARE(context->auth().status(), AuthStatus::unauthenticated);
    }
    // Tears down in the reverse order of init(): the screen was built on a reference to the
    // context, so it goes first, and the backend outlives both.
    void cleanup()
    {
        screen.reset();
        context.reset();
        backend.reset();
        env.reset();
    }

    void submit_validatesBothFields_data()
    {
        QTest::addColumn<QString>("mobileText");
        QTest::addColumn<QString>("passwordText");
        QTest::addColumn<QString>("mobileError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("both empty") << "" << "" << "Mobile number is required" << "Password is required";
        // Three blanks give the same message as an empty field, so the number is judged without
        // its surrounding blanks. The password "x" is enough to pass.
        QTest::newRow("blanks only") << "   " << "x" << "Mobile number is required" << "";
        QTest::newRow("nine digits") << "987654321" << "x" << "Enter a valid 10-digit number" << "";
        // With its trailing blank this text is ten characters long, so a check of the raw length
        // alone would let it through.
        QTest::newRow("nine digits and a blank") << "987654321 " << "x" << "Enter a valid 10-digit number" << "";
        QTest::newRow("a letter among ten") << "98765a3210" << "x" << "Enter a valid 10-digit number" << "";
        // Ten Devanagari digits: Unicode classes them as digits, so a test with QChar::isDigit()
        // would accept them. Only 0 to 9 may pass.
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("९८७६५४३२१०") << "x" << "Enter a valid 10-digit number" << "";
        QTest::newRow("good number, no password") << "9876543210" << "" << "" << "Password is required";
    }
    void submit_validatesBothFields()
    {
        QFETCH(QString, mobileText);
        QFETCH(QString, passwordText);
        QFETCH(QString, mobileError);
        QFETCH(QString, passwordError);
        showScreen();
        mobile()->setText(mobileText);
        password()->setText(passwordText);
        QTest::mouseClick(button(), Qt::LeftButton);

        auto *mobileLabel = child<QLabel>("mobileError");
        auto *passwordLabel = child<QLabel>("passwordError");
        QCOMPARE(mobileLabel->isVisible(), !mobileError.isEmpty());
        QCOMPARE(passwordLabel->isVisible(), !passwordError.isEmpty());
        if (!mobileError.isEmpty())
            QCOMPARE(mobileLabel->text(), mobileError);
        if (!passwordError.isEmpty())
            QCOMPARE(passwordLabel->text(), passwordError);
        // The field carries a dynamic "error" property that must agree with the label: set when
        // there is a message, unset when there is none.
        QCOMPARE(mobile()->property("error").toBool(), !mobileError.isEmpty());
        // Requests are asynchronous, so the event loop runs for 50 ms first; an empty list checked
        // at once would prove little.
        QTest::qWait(50);
        QVERIFY(backend->requestsTo("/flutter_auth.php").isEmpty());
        QVERIFY(!screen->isLoading());
    }

    void validationMessages_stayUntilNextSubmission()
    {
        showScreen();
        QTest::mouseClick(button(), Qt::LeftButton);
        auto *mobileLabel = child<QLabel>("mobileError");
        QVERIFY(mobileLabel->isVisible());
        QTest::keyClicks(mobile(), "9876543210");
        QVERIFY(mobileLabel->isVisible()); // no validation while typing
        // The number is now good but the password is still empty, so this second submission clears
        // one message and keeps the other.
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY(!mobileLabel->isVisible());
        QVERIFY(child<QLabel>("passwordError")->isVisible());
    }

    void mobileField_refusesEleventhCharacter()
    {
        showScreen();
        mobile()->setFocus();
        // Eleven keys are typed; the final 9 is refused and the first ten digits stay.
        QTest::keyClicks(mobile(), "98765432109");
        QCOMPARE(mobile()->text(), QStringLiteral("9876543210"));
        QCOMPARE(mobile()->maxLength(), 10);
    }

    void blankPassword_passesAndIsSentAsTyped()
    {
        backend->on("POST", "/flutter_auth.php", Reply::json(kLoginOk));
        showScreen();
        QTest::keyClicks(mobile(), "9876543210");
        // Unlike the number, a password of blanks counts as filled in, and the three blanks must
        // reach the backend untrimmed.
        QTest::keyClicks(password(), "   ");
        QTest::keyClick(password(), Qt::Key_Return);
        QVERIFY(backend->waitForRequests(1));
        const auto sent = backend->requestsTo("/flutter_auth.php");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).json().value("password").toString(), QStringLiteral("   "));
        QCOMPARE(sent.at(0).json().value("mobile").toString(), QStringLiteral("9876543210"));
        QTRY_COMPARE(context->auth().status(), AuthStatus::authenticated);
    }

    void doubleEnter_startsOneLogin()
    {
        Reply slow = Reply::json(QByteArray(R"({"success":false,"message":"Invalid password"})"));
        // The 300 ms delay keeps the first login pending while the second Enter and the mouse
        // click arrive.
        slow.delayMs = 300;
        backend->on("POST", "/flutter_auth.php", slow);
        showScreen();
        QTest::keyClicks(mobile(), "9876543210");
        QTest::keyClicks(password(), "secret");
        QTest::keyClick(password(), Qt::Key_Return);
        QTest::keyClick(password(), Qt::Key_Return);
        QVERIFY(screen->isLoading());
        QVERIFY(!button()->isEnabled());
        // While loading, the spinner takes the place of the button's text, and its accessible name
        // must not be empty.
        QVERIFY(button()->text().isEmpty());
        auto *spinner = child<BusySpinner>("loginSpinner");
        QVERIFY(spinner->isVisible());
        QVERIFY(!spinner->accessibleName().isEmpty());
        QTest::mouseClick(button(), Qt::LeftButton);

        QTRY_VERIFY(!screen->isLoading());
        // The extra 100 ms gives a wrongly started second login time to reach the backend before
        // the requests are counted.
        QTest::qWait(100);
        QCOMPARE(backend->requestsTo("/flutter_auth.php").size(), 1);
    }

    void failedLogin_showsErrorAndNextSubmissionClearsIt()
    {
        // The two queued replies are used in order: the first submission gets the one with a
        // message, the second gets the slow one without.
        backend->queue("POST", "/flutter_auth.php",
                       Reply::json(QByteArray(R"({"success":false,"message":"Invalid mobile or password"})")));
        Reply slow = Reply::json(QByteArray(R"({"success":false})"));
        slow.delayMs = 300;
        backend->queue("POST", "/flutter_auth.php", slow);
        showScreen();
        QTest::keyClicks(mobile(), "9876543210");
        QTest::keyClicks(password(), "wrong");
        QTest::mouseClick(button(), Qt::LeftButton);
        // This is checked straight after the click, before the event loop has delivered the reply,
        // so the error icon must still be empty.
        QVERIFY(child<QLabel>("loginErrorIcon")->pixmap().isNull()); // drawn only when needed
        QTRY_VERIFY(errorLine()->isVisible());
        QVERIFY(!child<QLabel>("loginErrorIcon")->pixmap().isNull());
        QCOMPARE(child<QLabel>("loginErrorText")->text(), QStringLiteral("Invalid mobile or password"));
        QCOMPARE(child<QLabel>("loginErrorText")->textFormat(), Qt::PlainText);
        QVERIFY(button()->isEnabled());
        QCOMPARE(button()->text(), QStringLiteral("Login"));
        QCOMPARE(password()->text(), QStringLiteral("wrong")); // kept for correcting
        QCOMPARE(context->auth().status(), AuthStatus::unauthenticated);

        QTest::mouseClick(button(), Qt::LeftButton);
        // The second reply is held back for 300 ms, so the old error is seen to vanish on
        // submission and not merely to be replaced by the new one.
        QVERIFY(!errorLine()->isVisible());
        QTRY_VERIFY(errorLine()->isVisible());
        // The second reply has no message field, so the screen falls back to its own general text.
        QCOMPARE(child<QLabel>("loginErrorText")->text(), QStringLiteral("Login failed. Please try again."));
    }

    void unreachableBackend_showsClientMessage()
    {
        // The lambda is called on the spot; it is there only to set the drop flag on a Reply
        // within one expression.
        backend->on("POST", "/flutter_auth.php", [] {
            Reply r;
            r.drop = true;
            return r;
        }());
        showScreen();
        QTest::keyClicks(mobile(), "9876543210");
        QTest::keyClicks(password(), "pw");
        // Key_Enter is the keypad key; the other tests submit with Key_Return, so both are
        // covered.
        QTest::keyClick(password(), Qt::Key_Enter);
        QTRY_VERIFY(errorLine()->isVisible());
        QVERIFY(!child<QLabel>("loginErrorText")->text().isEmpty());
        // The wording is left open, but the error must not repeat the typed password, here "pw".
        QVERIFY(!child<QLabel>("loginErrorText")->text().contains(QStringLiteral("pw")));
        QVERIFY(button()->isEnabled());
    }

    void width_switchesCardAt900_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("800") << 800 << false;
        // 899 and 900 pin the boundary: the wide card starts at exactly 900.
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
        QTest::newRow("1400") << 1400 << true;
    }
    void width_switchesCardAt900()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        showScreen(wide ? 700 : 1200); // start on the other side, so the switch itself is tested
        QTest::keyClicks(mobile(), "98765");
        screen->resize(width, 800);
        QTRY_COMPARE(screen->width(), width);
        QCOMPARE(screen->isWide(), wide);
        // Both cards can be looked up here because the screen has been shown on both sides of 900.
        // A card not yet shown may not exist, and child() would then end the run.
        auto *wideCard = child<QFrame>("loginWideCard");
        auto *narrowCard = child<QFrame>("loginNarrowCard");
        QTRY_COMPARE(wideCard->isVisible(), wide);
        QCOMPARE(narrowCard->isVisible(), !wide);
        QVERIFY(mobile()->isVisible());
        // There is one number field, which moves between the cards, so its parent card tells where
        // the form is now.
        QVERIFY(wide ? wideCard->isAncestorOf(mobile()) : narrowCard->isAncestorOf(mobile()));
        // The cards are capped at 880 and 440 pixels, so at a width of 1400 the wide card must not
        // stretch along with the window.
        QVERIFY((wide ? wideCard : narrowCard)->width() <= (wide ? 880 : 440));
        QCOMPARE(child<QLabel>("loginHeading")->isVisible(), wide);
        QCOMPARE(mobile()->text(), QStringLiteral("98765")); // the form moved, its contents stayed
    }

    // A start builds the card it shows and not the other one.
    void firstShow_buildsOnlyTheCardShown_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("notBuilt");
        QTest::newRow("wide") << 1200 << "loginWideCard"
                              << "loginNarrowCard";
        QTest::newRow("narrow") << 800 << "loginNarrowCard"
                                << "loginWideCard";
    }
    void firstShow_buildsOnlyTheCardShown()
    {
        QFETCH(int, width);
        QFETCH(QString, built);
        QFETCH(QString, notBuilt);
        showScreen(width);
        QVERIFY(screen->findChild<QFrame *>(built));
        QVERIFY(screen->findChild<QFrame *>(built)->isAncestorOf(mobile()));
        // Uses findChild() directly, because null is the expected result and child() would abort
        // on it.
        QVERIFY(!screen->findChild<QFrame *>(notBuilt));
    }

    // The brand pane's texts are on one line each, so each must fit its
    // label whole, at the narrowest the wide card is shown too.
    void brandTexts_fitWholeOnOneLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest wide") << int(LoginScreen::wideBreakpoint);
        QTest::newRow("1366") << 1366;
    }
    void brandTexts_fitWholeOnOneLine()
    {
        QFETCH(int, width);
        showScreen(width);
        auto *panel = child<QWidget>("loginBrandPanel");
        int texts = 0;
        for (QLabel *label : panel->findChildren<QLabel *>()) {
            // Labels without text are skipped, so they do not add to the count of six below.
            if (label->text().isEmpty())
                continue;
            ++texts;
            // Compares the room inside the label's margins with the width of the text on one line
            // in the label's own font; a failure prints the text that did not fit.
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                qPrintable(label->text()));
        }
        // The exact count keeps the loop from passing on an empty panel, or on one that has lost a
        // text.
        QCOMPARE(texts, 6);
    }

    void keyboard_focusStartsOnMobileAndEnterMovesOn()
    {
        showScreen();
        // Keyboard focus takes effect only in an active window, so the window is activated and
        // waited for before focus is checked.
        QApplication::setActiveWindow(screen.get());
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QTRY_VERIFY(mobile()->hasFocus());
        QTest::keyClicks(mobile(), "9876543210");
        QTest::keyClick(mobile(), Qt::Key_Return);
        QVERIFY(password()->hasFocus());
        QTest::qWait(50);
        QVERIFY(backend->requests().isEmpty()); // Enter in the number field does not submit
    }

    /// A login filled in (the demo's) is one Enter from the dashboard; a
    /// filled-in mobile alone leaves the password to type.
    void filledInLogin_focusStartsOnThePassword_andOneEnterLogsIn()
    {
        backend->on("POST", "/flutter_auth.php", Reply::json(kLoginOk));
        // The prefill is set before showScreen(), so it is already there when the screen is built.
        context->setLoginPrefill({ QStringLiteral("9876543210"), QStringLiteral("demo1234") });
        showScreen();
        QApplication::setActiveWindow(screen.get());
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QTRY_VERIFY(password()->hasFocus());
        // The key goes to whichever widget holds the focus, not to password() by name, so it
        // proves that one Enter is enough from where the user starts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(backend->requestsTo("/flutter_auth.php").size(), 1);
        QCOMPARE(backend->requestsTo("/flutter_auth.php").at(0).json().value("password").toString(), QStringLiteral("demo1234"));

        // The old screen goes first: the assignment in showScreen() would build the new one before
        // destroying it, leaving two alive for a moment.
        screen.reset();
        context->setLoginPrefill({ QStringLiteral("9876543210"), QString() });
        showScreen();
        QApplication::setActiveWindow(screen.get());
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QTRY_VERIFY(password()->hasFocus());
    }

    void eyeButton_showsAndHidesPassword()
    {
        showScreen();
        QCOMPARE(password()->echoMode(), QLineEdit::Password);
        auto *eye = screen->findChild<QAction *>(QStringLiteral("togglePasswordVisibility"));
        QVERIFY(eye);
        // Triggering twice checks both directions, from hidden to plain text and back.
        eye->trigger();
        QCOMPARE(password()->echoMode(), QLineEdit::Normal);
        eye->trigger();
        QCOMPARE(password()->echoMode(), QLineEdit::Password);
    }

    void fixedTexts_areShown()
    {
        showScreen();
        QCOMPARE(child<QLabel>("loginHint")->text(), QStringLiteral("Press Enter to login"));
        QCOMPARE(child<QLabel>("loginFooter")->text(), QString::fromUtf8("v1.0.2 • Desktop"));
        QCOMPARE(mobile()->placeholderText(), QStringLiteral("Enter 10-digit mobile"));
        QCOMPARE(password()->placeholderText(), QStringLiteral("Enter your password"));
        QCOMPARE(child<QLabel>("loginHeading")->text(), QStringLiteral("Welcome Back"));
        QCOMPARE(button()->height(), 50);
    }
};

// QTEST_MAIN creates the QApplication that widgets, focus and window activation need; a GUI-less
// main would not do here.
QTEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
