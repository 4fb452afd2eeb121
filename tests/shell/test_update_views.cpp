/*
 * Checks what the update dialog, the update panel and the title bar indicator show for each update
 * status. The table tests push a state straight into an UpdateProvider and compare the visible
 * labels and buttons with the row. The later tests let a FakeBackend answer the update check, so a
 * key press or a new dashboard travels through the service and the provider to the view. Each test
 * gets its own provider, but the UpdateService behind it is a shared instance, so the feed address
 * must be set before a check starts.
 */
#include "app_context.h"
#include "app_theme.h"
#include "dashboard_screen.h"
#include "dashboard_title_bar.h"
#include "fake_backend.h"
#include "shell_registration.h"
#include "test_platform.h"
#include "update_dialog.h"
#include "update_indicator.h"
#include "update_panel.h"
#include "update_provider.h"
#include "update_service.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using Reply = FakeBackend::Reply;

// Lets QTest store the status in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(UpdateStatus)

namespace
{

// The one offer the table tests use. The views are expected to show only the file name from the
// address, without the query after it, and to show the notes with their tags unrendered.
UpdateInfo offer103()
{
    UpdateInfo info;
    info.latestVersion = QStringLiteral("1.0.3");
    info.downloadUrl = QStringLiteral("https://dl.example.in/s/VeloraSetup-1.0.3.exe?token=9");
    info.notes = QStringLiteral("Faster billing <b>and</b> stickers");
    info.sizeBytes = 1000;
    return info;
}

/// What a clerk reads: the visible, non-empty plain texts of the labels, in layout order.
QStringList visibleTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>()) {
        // isVisibleTo(root) asks whether the label would show if the root were shown. The table
        // tests can therefore read a view they never open.
        if (l->isVisibleTo(root) && !l->text().isEmpty())
            out.append(l->text());
    }
    return out;
}

/// A button's text as drawn: a single "&" marks the shortcut letter and is not drawn, "&&" draws one "&".
QString shownText(const QPushButton *b)
{
    QString shown;
    const QString t = b->text();
    for (int i = 0; i < t.size(); ++i) {
        // "Install && Restart" becomes "Install & Restart" and "&Close" becomes "Close". The ++i
        // below steps over the second "&" of a pair, which would otherwise be looked at again.
        if (t[i] != QLatin1Char('&'))
            shown.append(t[i]);
        else if (i + 1 < t.size() && t[i + 1] == QLatin1Char('&'))
            shown.append(t[++i]);
    }
    return shown;
}

// The buttons keep the order in which they are found and the tests compare them unsorted, so a
// row's button list also fixes their order. Disabled buttons are included.
QStringList visibleButtons(QWidget *root)
{
    QStringList out;
    for (QPushButton *b : root->findChildren<QPushButton *>()) {
        if (b->isVisibleTo(root))
            out.append(shownText(b));
    }
    return out;
}

} // namespace

// The views hold on to the provider by reference, so each test's views are locals that are gone
// before cleanup releases it.
class TestUpdateViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UpdateProvider> provider;

    /// A row's state: the status, with the 1.0.3 offer when `offered`.
    void setState(UpdateStatus status, bool offered, double progress, const QString &error)
    {
        // An empty error text is passed on as no error at all. That is how the "error without
        // text" rows reach the views' fallback sentence.
        provider->setStateForTesting(status, offered ? std::optional(offer103()) : std::nullopt, progress,
            error.isEmpty() ? std::nullopt : std::optional(error));
    }

    void addStateColumns()
    {
        // The values in a row must follow the order of these columns. A test with a further column
        // adds it after this call and puts its value last.
        QTest::addColumn<UpdateStatus>("status");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("buttons");
    }

private slots:
    void init()
    {
        // The environment is set up before the service instance is asked for here, and cleanup
        // releases the two in reverse order.
        env = std::make_unique<TestEnvironment>();
        provider = std::make_unique<UpdateProvider>(UpdateService::instance());
    }
    void cleanup()
    {
        provider.reset();
        env.reset();
    }

    void dialog_data()
    {
        addStateColumns();
        const QString current = QStringLiteral("Current version: v1.0.2");
        // The lines an offer adds to the dialog, together with the version line. The dialog keeps
        // showing them in every row that has an offer, whatever the status.
        const QStringList offerLines { current, "Latest version: v1.0.3", "Faster billing <b>and</b> stickers",
            "File: VeloraSetup-1.0.3.exe" };
        QTest::newRow("idle") << UpdateStatus::idle << false << 0.0 << "" << QStringList { current, "Software Update" }
                              << QStringList { "Check for Updates", "Close" };
        QTest::newRow("checking") << UpdateStatus::checking << false << 0.0 << ""
                                  << QStringList { current, "Checking for updates...", "Software Update" }
                                  << QStringList { "Close" };
        QTest::newRow("up to date") << UpdateStatus::upToDate << false << 0.0 << ""
                                    << QStringList { current, "You are on the latest version.", "Software Update" }
                                    << QStringList { "Close" };
        // An offer left over from before does not bring back the download button: the status alone
        // decides the buttons here.
        QTest::newRow("up to date after an offer")
            << UpdateStatus::upToDate << true << 0.0 << ""
            << (offerLines + QStringList { "You are on the latest version.", "Software Update" })
            << QStringList { "Close" };
        QTest::newRow("available") << UpdateStatus::available << true << 0.0 << ""
                                   << (offerLines + QStringList { "Software Update" })
                                   << QStringList { "Download Update", "Close" };
        // Progress is a fraction and the percentage is rounded, not cut off: 0.426 is 42.6 %,
        // shown as 43%.
        QTest::newRow("downloading") << UpdateStatus::downloading << true << 0.426 << ""
                                     << (offerLines + QStringList { "Downloading... 43%", "Software Update" })
                                     << QStringList { "Close" };
        // Progress above 1 must stop at 100%. The check on the bar's value in the test below
        // covers the same limit.
        QTest::newRow("downloading past the end")
            << UpdateStatus::downloading << true << 1.7 << ""
            << (offerLines + QStringList { "Downloading... 100%", "Software Update" }) << QStringList { "Close" };
        QTest::newRow("downloaded") << UpdateStatus::downloaded << true << 1.0 << ""
                                    << (offerLines + QStringList { "Software Update" })
                                    << QStringList { "Install & Restart", "Close" };
        QTest::newRow("installing") << UpdateStatus::installing << true << 1.0 << ""
                                    << (offerLines
                                           + QStringList { "Installing... the app will restart.", "Software Update" })
                                    << QStringList { "Close" };
        QTest::newRow("HTTP error") << UpdateStatus::error << false << 0.0
                                    << "Could not check for updates: Update check failed (HTTP 503)"
                                    << QStringList { current,
                                           "Could not check for updates: Update check failed (HTTP 503)",
                                           "Software Update" }
                                    << QStringList { "Try Again", "Close" };
        // With no error text the dialog must still say something, and trying again stays possible.
        QTest::newRow("error without text") << UpdateStatus::error << false << 0.0 << ""
                                            << QStringList { current, "Something went wrong.", "Software Update" }
                                            << QStringList { "Try Again", "Close" };
    }
    void dialog()
    {
        QFETCH(UpdateStatus, status);
        QFETCH(bool, offered);
        QFETCH(double, progress);
        QFETCH(QString, error);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, buttons);
        // The dialog exists before the state is set, so it has to follow the provider's changes.
        // Reading the state once when it is built would fail these rows.
        UpdateDialog dialog(*provider);
        setState(status, offered, progress, error);
        QStringList seen = visibleTexts(&dialog);
        QStringList expected = texts;
        // Both lists are sorted because the rows are not written in layout order. A text shown
        // twice still fails, as duplicates remain in the lists.
        seen.sort();
        expected.sort();
        QCOMPARE(seen, expected);
        QCOMPARE(visibleButtons(&dialog), buttons);
        auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("updateProgress"));
        // The bar belongs to the downloading status alone and must be hidden in every other row.
        QCOMPARE(bar->isVisibleTo(&dialog), status == UpdateStatus::downloading);
        QVERIFY(bar->value() <= bar->maximum());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("updateNotes"))->textFormat(), Qt::PlainText);
    }

    void panel_data()
    {
        addStateColumns();
        QTest::addColumn<bool>("checkEnabled");
        // These texts stay in every status. The version then appears a second time in its own
        // label, which reads "v1.0.2" or, when up to date, "Latest".
        const QStringList head { "Update", "Check for and install new versions", "Velora PC", "Desktop application",
            "Current version: v1.0.2" };
        QTest::newRow("idle") << UpdateStatus::idle << false << 0.0 << "" << (head + QStringList { "v1.0.2" })
                              << QStringList { "Check Update" } << true;
        QTest::newRow("checking") << UpdateStatus::checking << false << 0.0 << ""
                                  << (head + QStringList { "v1.0.2", "Checking for updates..." })
                                  << QStringList { "Check Update" } << false;
        // Here the offer is set but none of its lines may appear, unlike in the dialog, which
        // keeps them in this status.
        QTest::newRow("up to date") << UpdateStatus::upToDate << true << 0.0 << "" << (head + QStringList { "Latest", "You have the latest version (1.0.2)" })
                                    << QStringList { "Check Update" } << true;
        QTest::newRow("available") << UpdateStatus::available << true << 0.0 << ""
                                   << (head
                                          + QStringList { "v1.0.2", "New version v1.0.3 is available",
                                              "Faster billing <b>and</b> stickers", "File: VeloraSetup-1.0.3.exe" })
                                   << QStringList { "Check Update", "Download Update" } << true;
        // During the download the notes give way to the percentage, the file name stays, and
        // checking is disabled.
        QTest::newRow("downloading")
            << UpdateStatus::downloading << true << 0.5 << ""
            << (head + QStringList { "v1.0.2", "Downloading update...", "File: VeloraSetup-1.0.3.exe", "50%" })
            << QStringList { "Check Update" } << false;
        // The download has finished, so checking is allowed again beside the install button.
        QTest::newRow("downloaded")
            << UpdateStatus::downloaded << true << 1.0 << ""
            << (head + QStringList { "v1.0.2", "Update downloaded. Ready to install.", "File: VeloraSetup-1.0.3.exe" })
            << QStringList { "Check Update", "Install & Restart" } << true;
        // Once installing starts, the file name goes too and checking is disabled again.
        QTest::newRow("installing")
            << UpdateStatus::installing << true << 1.0 << ""
            << (head + QStringList { "v1.0.2", "Installing... the app will restart automatically." })
            << QStringList { "Check Update" } << false;
        // An error while an offer is present shows only the error text, without the offer's notes
        // or file name.
        QTest::newRow("install failed")
            << UpdateStatus::error << true << 1.0
            << "Install failed: the installer ended with code 2 (failed or declined)"
            << (head + QStringList { "v1.0.2", "Install failed: the installer ended with code 2 (failed or declined)" })
            << QStringList { "Check Update", "Try Again" } << true;
        QTest::newRow("error without text")
            << UpdateStatus::error << false << 0.0 << "" << (head + QStringList { "v1.0.2", "Something went wrong." })
            << QStringList { "Check Update", "Try Again" } << true;
    }
    void panel()
    {
        QFETCH(UpdateStatus, status);
        QFETCH(bool, offered);
        QFETCH(double, progress);
        QFETCH(QString, error);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, buttons);
        QFETCH(bool, checkEnabled);
        UpdatePanel panel(*provider);
        setState(status, offered, progress, error);
        QStringList seen = visibleTexts(&panel);
        QStringList expected = texts;
        seen.sort();
        expected.sort();
        QCOMPARE(seen, expected);
        QCOMPARE(visibleButtons(&panel), buttons);
        // A disabled button still counts as visible in the list above, so whether it can be
        // pressed is compared separately.
        QCOMPARE(panel.findChild<QPushButton *>(QStringLiteral("panelCheckButton"))->isEnabled(), checkEnabled);
    }

    // The same steps run on both views, which keep their status text in labels with different
    // object names.
    void statusText_isInTheDangerColourOnlyForAnError_data()
    {
        QTest::addColumn<bool>("inPanel");
        QTest::newRow("dialog") << false;
        QTest::newRow("panel") << true;
    }
    void statusText_isInTheDangerColourOnlyForAnError()
    {
        QFETCH(bool, inPanel);
        std::unique_ptr<QWidget> view;
        if (inPanel)
            view = std::make_unique<UpdatePanel>(*provider);
        else
            view = std::make_unique<UpdateDialog>(*provider);
        auto *text = view->findChild<QLabel *>(inPanel ? QStringLiteral("panelStatusText")
                                                       : QStringLiteral("updateStatusText"));
        // Ends the test here if the label was renamed, before the pointer is used.
        QVERIFY(text);
        // The colour is turned into the same text form the style sheets use, so it can be searched
        // for in the label's style.
        const QString danger = AppTheme::css(AppTheme::current().error);
        // The error has to come first: the second half checks that its colour is taken away again,
        // not merely that it was never set.
        setState(UpdateStatus::error, false, 0, QStringLiteral("Down"));
        QVERIFY(text->styleSheet().contains(danger));
        // A new check after the failure speaks in the ordinary colour again.
        setState(UpdateStatus::checking, false, 0, QString());
        QVERIFY(!text->styleSheet().contains(danger));
        QCOMPARE(text->text(), QStringLiteral("Checking for updates..."));
    }

    void indicator_data()
    {
        // Every row runs with the 1.0.3 offer set, so the rows without a dot show that an offer
        // alone is not enough: the status must be available, downloading or downloaded.
        QTest::addColumn<UpdateStatus>("status");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("idle") << UpdateStatus::idle << false << false << "Check for updates";
        QTest::newRow("checking") << UpdateStatus::checking << false << false << "Check for updates";
        QTest::newRow("up to date") << UpdateStatus::upToDate << false << false << "Check for updates";
        QTest::newRow("available") << UpdateStatus::available << false << true << "Update available (v1.0.3)";
        QTest::newRow("downloading") << UpdateStatus::downloading << true << true << "Update available (v1.0.3)";
        QTest::newRow("downloaded") << UpdateStatus::downloaded << false << true << "Update available (v1.0.3)";
        QTest::newRow("installing") << UpdateStatus::installing << false << false << "Check for updates";
        QTest::newRow("error") << UpdateStatus::error << false << false << "Check for updates";
    }
    void indicator()
    {
        QFETCH(UpdateStatus, status);
        QFETCH(bool, ring);
        QFETCH(bool, dot);
        QFETCH(QString, tooltip);
        UpdateIndicator indicator(*provider);
        // The 0.3 is passed in every status, but only downloading may draw a ring from it.
        setState(status, true, 0.3, QString());
        QCOMPARE(indicator.showsRing(), ring);
        QCOMPARE(indicator.showsDot(), dot);
        QCOMPARE(indicator.toolTip(), tooltip);
        // The icon has no text of its own, so a screen reader must get the same words as the
        // tooltip.
        QCOMPARE(indicator.accessibleName(), tooltip);

        // The dot is drawn red at the glyph's top right; 30 % of the ring reaches past three o'clock.
        const QImage image = indicator.grab().toImage();
        // The image is measured in device pixels. At a ratio of 2 the point (30, 10) is read at
        // (60, 20).
        const QColor dotCentre = image.pixelColor(QPoint(30, 10) * image.devicePixelRatio());
        // Comparing the match with the expected flag tests both ways: red where a dot is due, and
        // not red where none is.
        QCOMPARE(dotCentre == AppTheme::current().error, dot);
        // A quarter of the ring is 90 degrees and 30 % is 108, so this point is covered with some
        // margin.
        const QColor ringAtThree = image.pixelColor(QPoint(29, 20) * image.devicePixelRatio());
        QCOMPARE(ringAtThree == UpdateIndicator::ringColor(), ring);
    }

    // Through the keyboard: the indicator opens the dialog, Enter checks, the
    // server's error shows, Esc closes while the state stays.
    void dialog_drivenByKeys_showsTheServersError()
    {
        FakeBackend feed;
        // The body is valid JSON, so the failure comes from the HTTP status, which the message
        // must then name.
        feed.on("GET", "/check_update.php", Reply::json(QByteArray("{}"), 500));
        UpdateService::instance().setFeedBaseForTesting(feed.baseUrl());
        QWidget window;
        window.resize(600, 400);
        auto *indicator = new UpdateIndicator(*provider, &window);
        window.show();
        // Focus and key presses depend on a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        indicator->setFocus();
        QTest::keyClick(indicator, Qt::Key_Space);
        // The dialog is found as a descendant of the indicator's window, so it must be created
        // with a parent there and already exist when the key press returns.
        UpdateDialog *dialog = window.findChild<UpdateDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *check = dialog->findChild<QPushButton *>(QStringLiteral("checkButton"));
        // The dialog must put the focus on its check button by itself, or Enter would not start a
        // check.
        QTRY_COMPARE(QApplication::focusWidget(), check);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Read straight after the key press: the status must change at once, before any reply can
        // arrive.
        QCOMPARE(provider->status(), UpdateStatus::checking);
        QTRY_COMPARE(provider->status(), UpdateStatus::error);
        QVERIFY(visibleTexts(dialog).contains(
            QStringLiteral("Could not check for updates: Update check failed (HTTP 500)")));
        // The check button is replaced by the retry button on an error, so the focus must move
        // along for the keyboard to go on working.
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<QPushButton *>(QStringLiteral("retryButton")));
        // A failed check is not repeated without the user asking for it.
        QCOMPARE(feed.requestsTo(QStringLiteral("/check_update.php")).size(), 1);

        // The dialog destroys itself after closing, and the guard turns null when it does.
        QPointer<UpdateDialog> guard(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull());
        // The status lives in the provider, so closing the view must not reset it.
        QCOMPARE(provider->status(), UpdateStatus::error);
    }

    void panel_checkByKeyboard_findsNothingNewer()
    {
        FakeBackend feed;
        // The feed reports the version already running, 1.0.2, so an equal version must count as
        // up to date. No download fields are needed for that.
        feed.on("GET", "/check_update.php", Reply::json(QByteArray(R"({"success":true,"latest_version":"1.0.2"})")));
        UpdateService::instance().setFeedBaseForTesting(feed.baseUrl());
        UpdatePanel panel(*provider);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *check = panel.findChild<QPushButton *>(QStringLiteral("panelCheckButton"));
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        // Checked before the event loop runs again, so the button must be disabled by the key
        // press itself. This keeps a second check from starting meanwhile.
        QVERIFY(!check->isEnabled());
        QTRY_COMPARE(provider->status(), UpdateStatus::upToDate);
        QVERIFY(check->isEnabled());
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("versionChip"))->text(), QStringLiteral("Latest"));
    }

    // A build without the publisher's key says so at the check, and offers nothing to download.
    /// A build that cannot install says so once, as information: no danger
    /// colour, no "Try Again" that could only say it again, in the panel and
    /// in the dialog alike.
    void panel_buildWithoutPublisherKey_saysItCannotInstall_beforeAnyDownload()
    {
        FakeBackend feed;
        feed.on("GET", "/check_update.php",
            Reply::json(QJsonObject { { "success", true }, { "latest_version", "1.0.3" },
                { "download_url", "https://dl.example.in/VeloraSetup.exe" }, { "size_bytes", 1000 },
                { "signature", QString::fromLatin1(QByteArray(64, 's').toBase64()) } }));
        UpdateService::instance().setFeedBaseForTesting(feed.baseUrl());
        // Set before the check, because the message is expected from the check itself and not from
        // a later download.
        UpdateService::instance().setPublisherKeyForTesting(QByteArray());
        UpdatePanel panel(*provider);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *check = panel.findChild<QPushButton *>(QStringLiteral("panelCheckButton"));
        QTest::keyClick(check, Qt::Key_Space);
        // The provider reports this as an error, so a view cannot choose the colour and the retry
        // button from the status alone.
        QTRY_COMPARE(provider->status(), UpdateStatus::error);
        auto *text = panel.findChild<QLabel *>(QStringLiteral("panelStatusText"));
        QCOMPARE(text->text(), QStringLiteral("Version 1.0.3 is available. This build cannot install updates"));
        QVERIFY(!text->styleSheet().contains(AppTheme::css(AppTheme::current().error)));
        // The ordinary error rows of the panel also list "Try Again". Here it must be missing, in
        // step with canRetry() below.
        QCOMPARE(visibleButtons(&panel), (QStringList { "Check Update" }));
        QVERIFY(!provider->canRetry());
        // One request is enough to reach the message, and nothing asks the feed again.
        QCOMPARE(feed.requestsTo("/check_update.php").size(), 1);

        // This dialog is built when the state is already set, so it must read the provider at the
        // start and not only wait for a change.
        UpdateDialog dialog(*provider);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *dialogText = dialog.findChild<QLabel *>(QStringLiteral("updateStatusText"));
        QCOMPARE(dialogText->text(), QStringLiteral("Version 1.0.3 is available. This build cannot install updates"));
        QVERIFY(!dialogText->styleSheet().contains(AppTheme::css(AppTheme::current().error)));
        // The button still exists in the dialog and is only hidden, so it can be looked up and
        // tested for visibility.
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("retryButton"))->isVisibleTo(&dialog));
    }

    // The window's update state is made with the dashboard, checks at once, and its button sits in the title bar.
    void dashboard_titleBarIndicator_followsTheFirstCheck()
    {
        FakeBackend feed;
        const QByteArray signature = QByteArray(64, 's').toBase64();
        feed.on("GET", "/check_update.php",
            Reply::json(QJsonObject { { "success", true }, { "latest_version", "1.0.3" },
                { "download_url", "https://dl.example.in/VeloraSetup.exe" }, { "size_bytes", 1000 },
                { "signature", QString::fromLatin1(signature) } }));
        // The feed and the key must be in place before the screen is built, as building it starts
        // the first check.
        UpdateService::instance().setFeedBaseForTesting(feed.baseUrl());
        UpdateService::instance().setPublisherKeyForTesting(QByteArray(32, 'k')); // a build that can install
        AppContext context;
        // The instance points at a local object here, so it is set back to null at the end of the
        // test.
        AppContext::setInstance(&context);
        // The shell is registered with the context before the dashboard is built from it.
        registerShell(context);
        DashboardScreen screen(context);
        auto *indicator = screen.titleBar()->findChild<UpdateIndicator *>();
        QVERIFY(indicator);
        // No key or click comes before this: the dot can only appear through the check the
        // dashboard starts by itself.
        QTRY_VERIFY(indicator->showsDot());
        QCOMPARE(indicator->toolTip(), QStringLiteral("Update available (v1.0.3)"));
        // Building the dashboard must lead to a single check.
        QCOMPARE(feed.requestsTo(QStringLiteral("/check_update.php")).size(), 1);
        AppContext::setInstance(nullptr);
    }
};

// As the Q_OBJECT class is defined in this .cpp file, its moc output is included below the main
// function.
QTEST_MAIN(TestUpdateViews)
#include "test_update_views.moc"
