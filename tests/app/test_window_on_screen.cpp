/*
 * Runs Qt tests on three simulated screens and checks that windows and toast cards keep their
 * rectangles inside the screen they open on. The entry point writes a screen layout, selects the
 * offscreen platform through the environment and only then creates the application, so the tests
 * can look screens up by name. One test runs once per screen with the real main window; the other
 * puts a plain widget across a screen's edge. Both read the toasts through a static list and
 * dismiss them when done.
 */
#include "app_setup.h"

#include "app_context.h"
#include "auth_gate.h"
#include "test_platform.h"
#include "toast.h"
#include "toast_card.h"
#include "velora_desk_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

/// The main window as it opens on the counter screens: a 1366 x 768 and a
/// 1024 x 768 screen side by side, and a desktop screen with room for the
/// usual size. Its frame, and every toast, stay within the screen.
class TestWindowOnScreen : public QObject
{
    Q_OBJECT

    static QScreen *screenNamed(const QString &name)
    {
        // Gives null when no screen has the name, for instance when the layout was not loaded, so
        // the callers verify the pointer before using it.
        for (QScreen *s : QGuiApplication::screens())
            if (s->name() == name)
                return s;
        return nullptr;
    }

private slots:
    void opensWithinTheScreen_andItsToastsToo_data()
    {
        // The expected state follows from the room: the usual window size has to fit for a row to
        // say false, and only the desktop screen is given as having it.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("1366 x 768") << "counter1366" << true;
        QTest::newRow("1024 x 768") << "counter1024" << true;
        QTest::newRow("1920 x 1080") << "desktop" << false;
    }
    void opensWithinTheScreen_andItsToastsToo()
    {
        QFETCH(QString, screen);
        QFETCH(bool, maximised);
        TestEnvironment env;
        QScreen *target = screenNamed(screen);
        QVERIFY2(target, qPrintable(screen));
        // In global coordinates, as are the frame and card rectangles compared with it later; on
        // counter1024 x starts at 1366, not 0.
        const QRect free = target->availableGeometry();

        VeloraDeskApp window;
        window.setScreen(target);
        // The screens share one coordinate space, so the position has to lie on the target as
        // well, and before the window is first shown.
        window.move(free.topLeft());
        window.showFitted();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.screen(), target);
        QCOMPARE(window.isMaximized(), maximised);
        // The frame rather than the client area is tested, so a title bar or border past the edge
        // would fail too.
        QVERIFY2(free.contains(window.frameGeometry()),
            qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                           .arg(window.frameGeometry().x())
                           .arg(window.frameGeometry().y())
                           .arg(window.frameGeometry().width())
                           .arg(window.frameGeometry().height())
                           .arg(free.width())
                           .arg(free.height())));
        // A maximised window takes its size from the screen, so the default size can be expected
        // only on the row that is not maximised.
        if (!maximised)
            QCOMPARE(window.size(), VeloraDeskApp::defaultSize);

        showError(window.gate(), QStringLiteral("Could not reach the server, check the connection and try again"));
        showSuccess(window.gate(), QStringLiteral("Saved"));
        const QList<ToastCard *> toasts = ToastCard::visibleToasts();
        QCOMPARE(toasts.size(), 2);
        for (ToastCard *t : toasts) {
            QTRY_VERIFY(t->isVisible());
            QVERIFY2(free.contains(t->cardGlobalRect()), qPrintable(t->objectName()));
            // A card left open would be counted in the next row, where exactly two are expected.
            t->dismiss();
        }
    }

    /// A window reaching past the screen's edge (moved there by the clerk)
    /// still shows its toasts where they can be read.
    void toastsOfAWindowPastTheScreensEdge_stayOnTheScreen()
    {
        TestEnvironment env;
        QScreen *target = screenNamed(QStringLiteral("counter1024"));
        QVERIFY(target);
        const QRect free = target->availableGeometry();
        QWidget window;
        window.setScreen(target);
        // Overlaps the right and bottom edges: 100 + 1000 = 1100 is more than the width of 1024,
        // and 200 + 700 = 900 more than the height of 768.
        window.setGeometry(free.left() + 100, free.top() + 200, 1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        showInfo(&window, QStringLiteral("Draft saved (ID: 3)"));
        const QList<ToastCard *> toasts = ToastCard::visibleToasts();
        QCOMPARE(toasts.size(), 1);
        QVERIFY(free.contains(toasts.first()->cardGlobalRect()));
        toasts.first()->dismiss();
    }
};

int main(int argc, char *argv[])
{
    // Three screens side by side, before the toolkit starts.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly))
        return 2;
    // Each x is the sum of the widths before it: 1366, then 1366 + 1024 = 2390. The screens touch
    // without overlapping, so a point belongs to one screen only.
    f.write(R"({"screens":[)"
            R"({"name":"counter1366","x":0,"y":0,"width":1366,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
            R"({"name":"counter1024","x":1366,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
            R"({"name":"desktop","x":2390,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    // Closing flushes the text to disk, where the platform plugin reads it while the application
    // is being constructed.
    f.close();
    // Qt picks its platform plugin in the QApplication constructor, so setting this any later
    // would have no effect.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    prepareToolkit();
    TestWindowOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_on_screen.moc"
