/*
 * Exercises the settings screen and its panels through mouse, keyboard and accessibility actions,
 * then compares the widgets with the providers, the value store and the requests behind them. Most
 * tests open a whole section at a chosen width; the others build one panel directly from the
 * context's providers. Each test gets a new environment, backend and context, while the invoice
 * design hook is global and is emptied before and after it. Work that finishes in the event loop
 * is polled for, and absences are checked after a short wait.
 */
#include "about_panel.h"
#include "api_service.h"
#include "appearance_panel.h"
#include "backend_test_support.h"
#include "bill_printout_provider.h"
#include "fake_backend.h"
#include "invoice_design_hook.h"
#include "session_fixture.h"
#include "settings_section.h"
#include "shell_registration.h"
#include "tap_card.h"
#include "theme_provider.h"
#include "toast_card.h"
#include "toggle_switch.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QAccessible>
#include <QTest>

namespace
{

using Reply = FakeBackend::Reply;

// Searches at any depth and returns null when no card has the name, for instance because its panel
// is not open.
TapCard *card(QWidget *root, const QString &name)
{
    return root->findChild<TapCard *>(name);
}

// Finds toasts that lie below a top-level widget. A dialog that has a parent is reached both by
// itself and through that parent, so a text can come up twice; test for it with contains() rather
// than by count.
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

class TestSettingsSection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;

    std::unique_ptr<SettingsSection> openSection(int width)
    {
        auto section = std::make_unique<SettingsSection>();
        section->resize(width, 700);
        section->show();
        // Only warns, because QVERIFY returns without a value by default and so does not fit a
        // function that returns the section.
        if (!QTest::qWaitForWindowExposed(section.get()))
            qWarning("settings section not exposed");
        return section;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        // The instance is set before registerShell(), so code that asks for the current context
        // during registration finds this one.
        AppContext::setInstance(context.get());
        registerShell(*context);
        setInvoiceDesignHook({});
    }
    void cleanup()
    {
        setInvoiceDesignHook({});
        // Takes things down in the reverse of init(): the context and its providers go while the
        // backend and the environment still exist.
        context.reset();
        backend.reset();
        env.reset();
    }

    // A screen reader's default action (or its "toggle") chooses a card as a click does.
    void cards_chosenByAScreenReader_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("action");
        QTest::newRow("category, default action") << "categoryAppearance" << QString();
        QTest::newRow("category, toggle") << "categoryAppearance" << QAccessibleActionInterface::toggleAction();
        QTest::newRow("dark theme card, default action") << "themeDark" << QString();
        QTest::newRow("dark theme card, toggle") << "themeDark" << QAccessibleActionInterface::toggleAction();
    }
    void cards_chosenByAScreenReader()
    {
        QFETCH(QString, card);
        QFETCH(QString, action);
        auto section = openSection(1000);
        // The theme cards sit in the appearance panel, so that category has to be opened before
        // the target can be found.
        if (card == "themeDark")
            QTest::mouseClick(section->findChild<TapCard *>(QStringLiteral("categoryAppearance")), Qt::LeftButton);
        auto *target = section->findChild<TapCard *>(card);
        QVERIFY(target);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(target);
        QVERIFY(reader && reader->actionInterface());
        const QStringList actions = reader->actionInterface()->actionNames();
        QVERIFY(!actions.isEmpty());
        // An empty action in the data stands for the first name the card reports.
        reader->actionInterface()->doAction(action.isEmpty() ? actions.first() : action);
        if (card == "categoryAppearance") {
            QCOMPARE(section->selected(), std::optional(SettingsCategory::appearance));
            QTRY_VERIFY(section->findChild<QWidget *>(QStringLiteral("appearancePanel")));
            // About is the category a new section starts with, so choosing another must uncheck
            // it.
            QVERIFY(!section->findChild<TapCard *>(QStringLiteral("categoryAbout"))->isChecked());
        } else {
            QCOMPARE(context->provider<ThemeProvider>().themeMode(), ThemeMode::dark);
            // Looked up again, so that the checks below hold for the card now on screen even if
            // the theme change replaced it.
            target = section->findChild<TapCard *>(card);
            QVERIFY(target->isChecked());
        }
        QVERIFY(target->isChecked());
        // The widget and what a screen reader is told must agree; the interface is asked for its
        // state after the action.
        QVERIFY(QAccessible::queryAccessibleInterface(target)->state().checked);
    }

    void layout_byWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoPane");
        QTest::newRow("720 two panes") << 720 << true;
        QTest::newRow("719 one pane") << 719 << false;
    }
    void layout_byWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, twoPane);
        auto section = openSection(width);
        // The limit lies at 720: one pixel less gives a single pane. At both widths the section
        // starts on about, so the narrow layout opens with the detail in front, and the list still
        // exists but is hidden.
        QCOMPARE(section->isTwoPane(), twoPane);
        QCOMPARE(section->selected(), std::optional(SettingsCategory::about));
        QVERIFY(section->findChild<QWidget *>(QStringLiteral("aboutPanel"))->isVisible());
        QCOMPARE(section->findChild<QWidget *>(QStringLiteral("settingsList"))->isVisible(), twoPane);
        auto *backBar = section->findChild<QWidget *>(QStringLiteral("settingsBackBar"));
        QCOMPARE(backBar->isVisible(), !twoPane);
        if (!twoPane)
            QCOMPARE(
                section->findChild<QLabel *>(QStringLiteral("settingsBackTitle"))->text(), QStringLiteral("About"));
    }

    void narrow_backShowsListThenWideningShowsSelectCategory()
    {
        auto section = openSection(600);
        QTest::mouseClick(section->findChild<QToolButton *>(QStringLiteral("settingsBack")), Qt::LeftButton);
        // Back clears the selection as well as changing what is shown; the placeholder at the end
        // of this test depends on that.
        QVERIFY(!section->selected());
        QVERIFY(section->findChild<QWidget *>(QStringLiteral("settingsList"))->isVisible());
        QVERIFY(!section->findChild<QWidget *>(QStringLiteral("settingsDetail"))->isVisible());
        TapCard *appearance = card(section.get(), QStringLiteral("categoryAppearance"));
        QTest::mouseClick(appearance, Qt::LeftButton);
        QCOMPARE(section->selected(), std::optional(SettingsCategory::appearance));
        QVERIFY(section->findChild<QWidget *>(QStringLiteral("appearancePanel"))->isVisible());
        // Goes back once more so that the section is widened with nothing selected. Had appearance
        // stayed selected, the second pane would have a panel to show instead of the placeholder.
        QTest::mouseClick(section->findChild<QToolButton *>(QStringLiteral("settingsBack")), Qt::LeftButton);
        section->resize(900, 700);
        QTRY_VERIFY(section->isTwoPane());
        QVERIFY(section->findChild<QWidget *>(QStringLiteral("settingsList"))->isVisible());
        auto *placeholder = section->findChild<QLabel *>(QStringLiteral("selectCategoryText"));
        QVERIFY(placeholder && placeholder->isVisible());
        QCOMPARE(placeholder->text(), QStringLiteral("Select a category"));
    }

    void categories_openTheirPanels_data()
    {
        QTest::addColumn<QString>("cardName");
        QTest::addColumn<QString>("panel");
        QTest::newRow("appearance") << "categoryAppearance"
                                    << "appearancePanel";
        QTest::newRow("password") << "categoryChangePassword"
                                  << "changePasswordPanel";
        QTest::newRow("notifications") << "categoryNotifications"
                                       << "notificationsPanel";
        QTest::newRow("profile") << "categoryProfile"
                                 << "profilePanel";
        QTest::newRow("update") << "categoryUpdate"
                                << "updatePanel";
        QTest::newRow("about") << "categoryAbout"
                               << "aboutPanel";
    }
    void categories_openTheirPanels()
    {
        QFETCH(QString, cardName);
        QFETCH(QString, panel);
        auto section = openSection(1000);
        TapCard *c = card(section.get(), cardName);
        c->setFocus();
        // Opens the category from the keyboard; the key goes to the card itself, which has been
        // given the focus first.
        QTest::keyClick(c, Qt::Key_Return);
        // detail() is tested for null before its name is read, since this condition is evaluated
        // repeatedly while the panel is being opened.
        QTRY_VERIFY(section->detail() && section->detail()->objectName() == panel);
        QVERIFY(section->detail()->isVisible());
        QVERIFY(c->isChecked());
        // At most one category may be checked. The prefix leaves out cards inside the open panel,
        // such as themeLight, which keep a checked state of their own.
        for (TapCard *other : section->findChildren<TapCard *>())
            if (other->objectName().startsWith(QLatin1String("category")) && other != c)
                QVERIFY2(!other->isChecked(), qPrintable(other->objectName()));
    }

    void about_opensLinksOnlyWhenTheyCanBeOpened_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("website") << "aboutWebsite"
                                 << "https://www.velorapc.in" << true;
        QTest::newRow("contact") << "aboutContact"
                                 << "https://www.velorapc.in/contact" << true;
        QTest::newRow("call") << "aboutCall"
                              << "tel:+919876543210" << true;
        // Repeats the website row with the opposite answer: the link must still be asked about,
        // but not opened.
        QTest::newRow("cannot open") << "aboutWebsite"
                                     << "https://www.velorapc.in" << false;
    }
    void about_opensLinksOnlyWhenTheyCanBeOpened()
    {
        QFETCH(QString, row);
        QFETCH(QString, url);
        QFETCH(bool, canOpen);
        env->links.canOpenAnswer = canOpen;
        AboutPanel panel;
        panel.resize(800, 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("aboutVersion"))->text(), QStringLiteral("v1.0.2"));
        // The company row is not a link, so clicking it asks nothing. This comes before the click
        // on the tested row because checked collects what was asked, and its emptiness would prove
        // nothing afterwards.
        QTest::mouseClick(panel.findChild<QWidget *>(QStringLiteral("aboutCompany")), Qt::LeftButton);
        QVERIFY(env->links.checked.isEmpty());
        QTest::mouseClick(card(&panel, row), Qt::LeftButton);
        // Comparing whole lists also shows that one click asks once and opens at most once.
        QCOMPARE(env->links.checked, QList<QUrl> { QUrl(url) });
        QCOMPARE(env->links.opened, canOpen ? QList<QUrl> { QUrl(url) } : QList<QUrl> {});
    }

    void appearance_themeCardsAndSwitchAgreeAndPersist()
    {
        ThemeProvider &theme = context->provider<ThemeProvider>();
        AppearancePanel panel(theme, context->provider<BillPrintoutProvider>());
        panel.resize(800, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *light = card(&panel, QStringLiteral("themeLight"));
        auto *dark = card(&panel, QStringLiteral("themeDark"));
        auto *toggle = panel.findChild<ToggleSwitch *>(QStringLiteral("darkModeSwitch"));
        // With nothing stored the theme is light. The two cards and the switch are three views of
        // one value, so every change below checks them together.
        QVERIFY(light->isChecked() && !dark->isChecked() && !toggle->isChecked());

        QTest::mouseClick(dark, Qt::LeftButton);
        // The write to the store may end after the click returns, so it is polled for before the
        // widgets are compared.
        QTRY_COMPARE(env->store.values.value(QStringLiteral("theme_mode")), QStringLiteral("dark"));
        QVERIFY(!light->isChecked() && dark->isChecked() && toggle->isChecked());

        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(env->store.values.value(QStringLiteral("theme_mode")), QStringLiteral("light"));
        QVERIFY(light->isChecked() && !dark->isChecked() && !toggle->isChecked());

        // A change from elsewhere reaches the cards too.
        QVERIFY(settle(theme.setThemeMode(ThemeMode::dark)));
        QVERIFY(!light->isChecked() && dark->isChecked() && toggle->isChecked());

        // A restart reads the kept choice.
        ThemeProvider restarted;
        // This provider has nothing in common with the first but the store. Without a stored value
        // it would start light, so dark can only come from what was kept.
        QVERIFY(settle(restarted.init()));
        QCOMPARE(restarted.themeMode(), ThemeMode::dark);
    }

    void appearance_printoutCardsChooseByKeysAndStayOnThisComputer()
    {
        BillPrintoutProvider &printout = context->provider<BillPrintoutProvider>();
        AppearancePanel panel(context->provider<ThemeProvider>(), printout);
        panel.resize(800, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *a4 = card(&panel, QStringLiteral("printout_a4"));
        auto *narrow = card(&panel, QStringLiteral("printout_receipt58"));
        QVERIFY(a4 && narrow && card(&panel, QStringLiteral("printout_receipt80")));
        QCOMPARE(narrow->accessibleName(), QStringLiteral("Receipt 58 mm"));
        // A4 is the choice while nothing is stored.
        QVERIFY(a4->isChecked() && !narrow->isChecked());

        narrow->setFocus();
        QTest::keyClick(narrow, Qt::Key_Space);
        // The provider changes within the key press, while the stored value is waited for.
        QCOMPARE(printout.printout(), BillPrintout::receipt58);
        QVERIFY(narrow->isChecked() && !a4->isChecked());
        QTRY_COMPARE(env->store.values.value(QStringLiteral("bill_printout")), QStringLiteral("receipt58"));
        // The roll belongs to this counter's printer: nothing goes to the backend.
        QVERIFY(backend->requests().isEmpty());

        // A change from elsewhere reaches the cards, and a restart reads the kept choice.
        QVERIFY(settle(printout.setPrintout(BillPrintout::receipt80)));
        QVERIFY(card(&panel, QStringLiteral("printout_receipt80"))->isChecked() && !narrow->isChecked());
        BillPrintoutProvider restarted;
        QVERIFY(settle(restarted.init()));
        // The first provider went from receipt58 to receipt80, so this also shows that the later
        // choice replaced the earlier one in the store.
        QCOMPARE(restarted.printout(), BillPrintout::receipt80);
    }

    void appearance_designCardsFollowTheHookAndChooseThroughIt()
    {
        // The hook stays installed until cleanup(), after this function has returned, so its
        // functions share their state by pointer instead of referring to locals.
        auto current = std::make_shared<int>(3);
        auto chosen = std::make_shared<QList<int>>();
        auto notify = std::make_shared<QList<std::function<void()>>>();
        // The four functions read the current design, choose one, pull it from the backend and
        // register a listener. Listeners are stored without the object they belong to, so they may
        // be called only while the panel is alive.
        setInvoiceDesignHook({ [current] { return *current; },
            [current, chosen, notify](int n) {
                // The new number is stored before the listeners run, because they read it back
                // through the first function; the other way round, the cards would show the old
                // design.
                chosen->append(n);
                *current = n;
                for (auto &f : *notify)
                    f();
                return Future<QJsonObject>::resolved(QJsonObject { { QStringLiteral("success"), true } });
            },
            [] {}, [notify](QObject *, std::function<void()> f) { notify->append(std::move(f)); } });
        AppearancePanel panel(context->provider<ThemeProvider>(), context->provider<BillPrintoutProvider>());
        panel.resize(800, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QStringList names { "Classic Green", "Classic Mono", "Minimal Green", "Side Accent", "Blue Hero" };
        // Designs count from 1 but the names from 0: design 3, the current one, is names[2],
        // "Minimal Green".
        for (int n = 1; n <= 5; ++n) {
            TapCard *c = card(&panel, QStringLiteral("designCard%1").arg(n));
            QCOMPARE(c->findChild<QLabel *>(QStringLiteral("designName"))->text(), names[n - 1]);
            QCOMPARE(c->isChecked(), n == 3);
        }
        QTest::mouseClick(card(&panel, QStringLiteral("designCard5")), Qt::LeftButton);
        // A tap while the choice is on its way sends nothing more; one after it sends again.
        QTest::mouseClick(card(&panel, QStringLiteral("designCard5")), Qt::LeftButton);
        QCOMPARE(*chosen, (QList<int> { 5 }));
        // The future is resolved from the start, yet the choice counts as on its way until the
        // event loop has run. This wait lets it finish, so the next click is accepted.
        QTest::qWait(50);
        QTest::mouseClick(card(&panel, QStringLiteral("designCard5")), Qt::LeftButton);
        // Design 5 is already the current one, and choosing it again is still passed on.
        QCOMPARE(*chosen, (QList<int> { 5, 5 }));
        QVERIFY(card(&panel, QStringLiteral("designCard5"))->isChecked());
        QVERIFY(!card(&panel, QStringLiteral("designCard3"))->isChecked());
        // A change pulled from the backend arrives through the holder's notice.
        *current = 2;
        for (auto &f : *notify)
            f();
        QVERIFY(card(&panel, QStringLiteral("designCard2"))->isChecked());
        QVERIFY(!card(&panel, QStringLiteral("designCard5"))->isChecked());
    }

    void appearance_designRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("perRow");
        // Five cards in three columns fill rows of 3 and 2. One pixel less allows two columns,
        // hence 2, 2 and 1.
        QTest::newRow("560 gives 3 and 2") << 560 << QList<int> { 3, 2 };
        QTest::newRow("559 gives 2, 2 and 1") << 559 << QList<int> { 2, 2, 1 };
    }
    void appearance_designRows()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, perRow);
        // The first row is full, so its count equals the number of columns.
        QCOMPARE(AppearancePanel::designColumns(width), perRow.first());
        AppearancePanel panel(context->provider<ThemeProvider>(), context->provider<BillPrintoutProvider>());
        // Below the content's cap, what the frame takes around the cards.
        panel.resize(520, 1200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *area = panel.findChild<QWidget *>(QStringLiteral("designCards"));
        QTRY_VERIFY(area->width() > 0 && area->width() < 520);
        // The width under test is that of the card area, not of the panel, so what the frame takes
        // is added. If the area were 480 wide in the 520 panel, the frame would take 40, and an
        // area of 560 would need a panel of 600.
        panel.resize(width + panel.width() - area->width(), 1200);
        QTRY_COMPARE(area->width(), width);
        // Groups the cards by their top edge. A QMap is sorted by key, so its values run from the
        // top row to the bottom one, and last() below is the lowest row.
        QMap<int, QList<TapCard *>> rows;
        auto perRowNow = [&] {
            // The lambda runs again at each poll, so the groups of an earlier layout must go
            // first. The final run leaves its groups in rows for the check of the last row.
            rows.clear();
            for (int n = 1; n <= 5; ++n) {
                TapCard *c = card(&panel, QStringLiteral("designCard%1").arg(n));
                rows[c->y()].append(c);
            }
            QList<int> counts;
            for (const auto &row : std::as_const(rows))
                counts.append(static_cast<int>(row.size()));
            return counts;
        };
        QTRY_COMPARE(perRowNow(), perRow);
        // The cards of the last row share its width.
        const QList<TapCard *> last = rows.last();
        // QRect::right() is the last column inside the rectangle, so the span needs one more: a
        // single card from 0 to 558 is 559 wide. A difference of 2 pixels is allowed, as the
        // division into columns may round.
        const int used = last.last()->geometry().right() - last.first()->x() + 1;
        QVERIFY2(qAbs(used - width) <= 2, qPrintable(QString::number(used)));
    }

    void opening_pullsTheDesignOnceAfterItsFirstFrame()
    {
        auto pulls = std::make_shared<int>(0);
        // The design stays at 1, listeners are ignored and pulls are counted.
        setInvoiceDesignHook({ [] { return 1; },
            [](int) { return Future<QJsonObject>::resolved(QJsonObject { { QStringLiteral("success"), true } }); },
            [pulls] { ++*pulls; }, [](QObject *, auto) {} });
        auto section = openSection(1000);
        QTRY_COMPARE(*pulls, 1);
        // Showing the same section again must not pull a second time; the wait gives such a pull
        // time to happen before the count is read.
        section->hide();
        section->show();
        QTest::qWait(50);
        QCOMPARE(*pulls, 1);
    }

    void logout_asksAndOnlyYesLogsOut_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("cancel") << "logoutCancel" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("logout") << "logoutConfirm" << true;
    }
    void logout_asksAndOnlyYesLogsOut()
    {
        QFETCH(QString, answer);
        QFETCH(bool, loggedOut);
        QVERIFY(restoreSession(*env, *context));
        ThemeProvider &theme = context->provider<ThemeProvider>();
        // Stores dark first, so that there is a kept theme for the logout to remove.
        QVERIFY(settle(theme.setThemeMode(ThemeMode::dark)));
        // What a logout's first step sends still carries the token.
        QList<std::optional<QString>> tokenAtFarewell;
        context->onSessionEnding(context.get(), [&] { tokenAtFarewell.append(ApiService::instance().token()); });

        auto section = openSection(1000);
        QTest::mouseClick(card(section.get(), QStringLiteral("categoryLogout")), Qt::LeftButton);
        QDialog *dialog = section->logoutDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("logoutText"))->text(),
            QStringLiteral("Are you sure you want to logout?"));
        // Logout is a card in the list but not a category to open: the selection stays on about
        // and the card is not checked while the question is open.
        QCOMPARE(section->selected(), std::optional(SettingsCategory::about));
        QVERIFY(!card(section.get(), QStringLiteral("categoryLogout"))->isChecked());
        // The escape row has no button to look up, so it sends the key to the dialog instead.
        if (answer == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>(answer), Qt::LeftButton);
        QTRY_VERIFY(!section->logoutDialog());
        AuthProvider &auth = context->auth();
        if (!loggedOut) {
            // Nothing signals that a logout did not happen, so the test waits 100 ms to give a
            // mistaken one time to show.
            QTest::qWait(100);
            QCOMPARE(auth.status(), AuthStatus::authenticated);
            QVERIFY(tokenAtFarewell.isEmpty());
            return;
        }
        QTRY_COMPARE(auth.status(), AuthStatus::unauthenticated);
        // One entry means the ending step ran once, and its value shows that the token was still
        // set at that point; the next check finds it gone.
        QCOMPARE(tokenAtFarewell, (QList<std::optional<QString>> { QStringLiteral("tok-7") }));
        QVERIFY(!ApiService::instance().token());
        // The running window keeps its look; the next start begins light.
        QCOMPARE(theme.themeMode(), ThemeMode::dark);
        QVERIFY(!env->store.values.contains(QStringLiteral("theme_mode")));
        ThemeProvider nextStart;
        // With theme_mode removed from the store, init() finds no choice and the mode is light.
        QVERIFY(settle(nextStart.init()));
        QCOMPARE(nextStart.themeMode(), ThemeMode::light);
    }

    void notifications_switchNeverTurnsOn()
    {
        auto section = openSection(1000);
        // Opens the category through the section's own method, without a click on its card.
        section->tap(SettingsCategory::notifications);
        auto *push = section->findChild<ToggleSwitch *>(QStringLiteral("pushSwitch"));
        QVERIFY(push);
        QTRY_VERIFY(push->isVisible());
        // The switch takes both the click and the key press but stays off; the only answer is a
        // toast, whichever of the two brought it up.
        QTest::mouseClick(push, Qt::LeftButton);
        QVERIFY(!push->isChecked());
        push->setFocus();
        QTest::keyClick(push, Qt::Key_Space);
        QVERIFY(!push->isChecked());
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Coming soon!")));
    }
};

QTEST_MAIN(TestSettingsSection)
#include "test_settings_section.moc"
