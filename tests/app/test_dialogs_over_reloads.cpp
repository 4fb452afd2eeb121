// A reload whose answer lands while a dialog of the view it rebuilds is open:
// the real save and print dialogs (a nested event loop each), the shared
// question, and the sources held to the shared pieces that make that safe.

#include "../reports/reports_section_fixture.h"

#include "demo_walk.h"

#include "app_setup.h"
#include "app_sidebar.h"
#include "auth_gate.h"
#include "busy_spinner.h"
#include "dashboard_screen.h"
#include "demo_transport.h"
#include "login_screen.h"
#include "velora_desk_app.h"

#include "views/report_catalogue.h"

#include "desktop_platform.h"
#include "export_buttons.h"
#include "modal_hold.h"
#include "platform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace DemoWalk;
using namespace ReportsTest;

namespace
{

/// Plays the clerk at the modal dialog of type `Dialog` that the next press
/// opens: holds it open until `landed` (the reload's answer is in and its
/// deferred deletes have run, as the dialog's own loop would run them), notes
/// `whileOpen`, then closes it with `close`.
class Clerk final : public QObject
{
public:
    Clerk(std::function<bool()> landed, std::function<void()> whileOpen, std::function<void(QDialog *)> close)
        : _landed(std::move(landed))
        , _whileOpen(std::move(whileOpen))
        , _close(std::move(close))
    {
        _timer.setInterval(10);
        connect(&_timer, &QTimer::timeout, this, [this] { _step(); });
        _timer.start();
        _clock.start();
    }

    bool sawDialog = false;
    bool sawAnswer = false;

private:
    void _step()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || (!qobject_cast<QFileDialog *>(dialog) && !qobject_cast<QPrintDialog *>(dialog)))
            return;
        sawDialog = true;
        const bool late = _clock.elapsed() > 15000;
        if (!_landed() && !late)
            return;
        // What the answer deleted later goes now, inside the dialog's loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sawAnswer = !late;
        _timer.stop();
        if (_whileOpen)
            _whileOpen();
        _close(dialog);
    }

    std::function<bool()> _landed;
    std::function<void()> _whileOpen;
    std::function<void(QDialog *)> _close;
    QTimer _timer;
    QElapsedTimer _clock;
};

/// Five bookings where the first answer had four.
Reply laterReport(int delayMs)
{
    QJsonArray bookings;
    for (int id = 11; id <= 15; ++id)
        bookings.append(booking(id, 400, 100));
    return report(bookings,
        QJsonObject { { "total", 5 }, { "pending", 0 }, { "confirmed", 0 }, { "completed", 5 }, { "cancelled", 0 } },
        delayMs);
}

QString sourceRoot()
{
    return qEnvironmentVariable("VELORA_SOURCE_DIR");
}

} // namespace

class TestDialogsOverReloads : public QObject
{
    Q_OBJECT

private slots:
    // Every modal way of the product opens through the shared pieces, which
    // parent the dialog to the window and tell the view it is open: nothing
    // else in the sources runs a dialog's loop or makes one of Qt's own.
    void everyModalWay_goesThroughTheSharedPieces()
    {
        const QStringList shared { QStringLiteral("src/shell/modal_hold.cpp"),
            QStringLiteral("src/shell/desktop_platform.cpp"), QStringLiteral("src/shell/confirm_question.cpp") };
        static const QRegularExpression modal(QStringLiteral(
            "\\b(?:exec\\s*\\(|QFileDialog|QPrintDialog|QPrintPreviewDialog|QPageSetupDialog|QMessageBox|QInputDialog|"
            "QColorDialog|QFontDialog|QProgressDialog|QErrorMessage|QWizard)\\b"));
        QStringList found;
        int files = 0;
        for (const QString &dir : { QStringLiteral("src"), QStringLiteral("app") }) {
            QDirIterator it(sourceRoot() + u'/' + dir, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString relative = QDir(sourceRoot()).relativeFilePath(file);
                ++files;
                if (shared.contains(relative))
                    continue;
                QFile in(file);
                QVERIFY(in.open(QIODevice::ReadOnly));
                const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
                for (int n = 0; n < lines.size(); ++n) {
                    const QString code = lines[n].section(QStringLiteral("//"), 0, 0);
                    // The application's own loop.
                    if (relative == QLatin1String("app/main.cpp") && code.contains(QLatin1String("app.exec()")))
                        continue;
                    if (modal.match(code).hasMatch())
                        found.append(QStringLiteral("%1:%2: %3").arg(relative).arg(n + 1).arg(code.trimmed()));
                }
            }
        }
        QVERIFY2(files > 300, qPrintable(QStringLiteral("only %1 source files under %2").arg(files).arg(sourceRoot())));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Each report's Print and CSV, found from the catalogue and the panel's own
    // export buttons, on the desktop's real dialogs: the reload lands while the
    // dialog is open, the panel stays until it closes, then the new figures show.
    void reportExport_reloadLandingUnderTheDialog_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accept");
        for (int i = 0; i < ReportCatalogue::kCount; ++i) {
            const QString title = ReportCatalogue::entries().at(i).title;
            QTest::addRow("%s: Print", qPrintable(title)) << i << "exportPrint" << false;
            QTest::addRow("%s: CSV saved", qPrintable(title)) << i << "exportCsv" << true;
            QTest::addRow("%s: CSV cancelled", qPrintable(title)) << i << "exportCsv" << false;
        }
    }
    void reportExport_reloadLandingUnderTheDialog()
    {
        QFETCH(int, report);
        QFETCH(QString, button);
        QFETCH(bool, accept);
        Session s;
        ReportsSection &section = s.open();
        section.select(report);
        QTRY_VERIFY(section.currentPanel());
        const int pairs = int(section.currentPanel()->findChildren<ExportButtons *>().size());
        QVERIFY(pairs >= 1);
        Platform::setFileDialogs(&desktopFileDialogs());
        Platform::setDocumentPrinter(&desktopDocumentPrinter());
        const QTemporaryDir out;
        for (int k = 0; k < pairs; ++k) {
            const QList<ExportButtons *> exports = section.currentPanel()->findChildren<ExportButtons *>();
            QCOMPARE(int(exports.size()), pairs);
            QPushButton *press = exports.at(k)->findChild<QPushButton *>(button);
            QVERIFY(press);
            const QPointer<QWidget> panel = section.currentPanel();
            // The reload under way, the old figures on screen.
            s.backend.on("GET", "/reports.php", laterReport(300));
            s.backend.on("POST", "/sales_reports.php", delayedReply(Reply::json(salesAnswer(7, 2000)), 300));
            const quint64 bookings = s.reports().heldVersion();
            const quint64 sales = s.business().salesVersion();
            const quint64 inventory = s.business().inventoryVersion();
            QTest::mouseClick(s.child<QToolButton>("refreshButton"), Qt::LeftButton);
            QVERIFY(s.reports().isLoading());
            const auto landed = [&] {
                return s.reports().heldVersion() != bookings && s.business().salesVersion() != sales
                    && s.business().inventoryVersion() != inventory;
            };
            bool panelStayed = false;
            // Saved under the name the dialog proposes, in a folder of the test's own.
            const QDir folder(out.filePath(QString::number(k)));
            QVERIFY(folder.mkpath(QStringLiteral(".")));
            Clerk clerk(
                landed, [&] { panelStayed = !panel.isNull(); },
                [accept, &folder](QDialog *dialog) {
                    auto *files = qobject_cast<QFileDialog *>(dialog);
                    if (accept && files) {
                        files->setDirectory(folder);
                        dialog->accept(); // the file dialog's own accept, which checks the name
                    } else {
                        dialog->reject();
                    }
                });
            QTest::mouseClick(press, Qt::LeftButton);
            QVERIFY(clerk.sawDialog);
            QVERIFY(clerk.sawAnswer);
            QVERIFY2(panelStayed, "the panel under the open dialog was replaced");
            if (accept) {
                QTRY_COMPARE(folder.entryList(QDir::Files).size(), 1);
                const QString saved = folder.entryList(QDir::Files).constFirst();
                QVERIFY(saved.endsWith(QLatin1String(".csv")));
                // The figures the clerk pressed CSV on: the table was made before the dialog.
                const QString text = QString::fromUtf8(readAll(folder.filePath(saved))).remove(QChar(0xFEFF));
                QVERIFY2(text.startsWith(QLatin1String("# ")), qPrintable(text.left(80)));
                QTRY_VERIFY(ToastCard::visibleToasts().size() == 1);
                QCOMPARE(ToastCard::visibleToasts().constFirst()->message(), QStringLiteral("CSV saved: ") + saved);
                ToastCard::visibleToasts().constFirst()->dismiss();
            }
            // Closed: the new figures replace the panel.
            QTRY_VERIFY(panel.isNull());
            QTRY_VERIFY(section.currentPanel());
            QTRY_COMPARE(s.child<QLabel>("listHeading")->text(), QStringLiteral("Reports (5 bookings)"));
            QTRY_VERIFY(section.currentPanel()->isVisible());
            s.backend.on("GET", "/reports.php", standardReport());
            s.backend.on("POST", "/sales_reports.php", Reply::json(salesAnswer()));
        }
    }

    // Every button of every section and of each of its tabs, found from the
    // registered sections and their widget trees, pressed while the reload of
    // what the section shows waits on a slow line; whatever modal dialog,
    // question or desktop save or print dialog it opens is held open until the
    // held answers have landed and what they deleted has gone, then closed.
    // The application lives, and the section shows its data afterwards.
    void everySectionsDialogs_reloadLandingUnderThem_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 0; index < kSections; ++index)
            QTest::addRow("section %d", index) << index;
    }
    void everySectionsDialogs_reloadLandingUnderThem()
    {
        QFETCH(int, index);
        DemoApp app;
        QVERIFY(app.logIn());
        HoldingTransport &line = app.line;
        // The clerk at whatever modal window a press opened: once the held
        // answers have landed under it, what they deleted goes and it is closed.
        int dialogsSeen = 0;
        QTimer clerk;
        clerk.setInterval(10);
        connect(&clerk, &QTimer::timeout, &clerk, [&] {
            if (!somethingOpen())
                return;
            if (line.held() > 0) {
                ++dialogsSeen;
                line.release();
                return;
            }
            if (line.open() > 0)
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closeEverything();
        });

        // A section added to the sidebar gets a row of its own here.
        QVERIFY(app.dashboard->sidebar()->row(kSections - 1));
        QVERIFY2(!app.dashboard->sidebar()->row(kSections), "a section without a row in this walk");
        QVERIFY2(app.enter(index), qPrintable(QStringLiteral("section %1 did not settle").arg(index)));
        const int tabs = int(DemoApp::tabsOf(app.dashboard->currentSection()).size());
        int pressed = 0;
        QStringList faults;
        for (int tab = tabs > 0 ? 0 : -1; tab < tabs; ++tab) {
            QVERIFY2(app.enter(index, tab), qPrintable(QStringLiteral("%1/tab %2 did not settle").arg(index).arg(tab)));
            QList<ButtonKey> keys;
            QHash<QString, int> counts;
            for (QAbstractButton *b : buttonsOf(app.dashboard->currentSection())) {
                const QString name = nameOf(b);
                if (!name.startsWith(QLatin1String("refresh")))
                    keys.append({ name, counts[name]++ });
            }
            for (const ButtonKey &key : keys) {
                const QString where = QStringLiteral("%1/tab %2/%3").arg(index).arg(tab).arg(key.name);
                if (!app.enter(index, tab)) {
                    faults.append(where + QStringLiteral(": the section did not settle before the press"));
                    continue;
                }
                QPointer<QAbstractButton> press = findButton(app.dashboard->currentSection(), key);
                if (!press)
                    continue;
                // The reload on its way, its answers held.
                const QWidget *before = app.dashboard->currentSection();
                if (app.holdReload(index, tab) == 0) {
                    faults.append(where + QStringLiteral(": no reload on its way"));
                    continue;
                }
                // Opened afresh to reload: the same button of the new view.
                if (app.dashboard->currentSection() != before)
                    press = findButton(app.dashboard->currentSection(), key);
                // One shown only once the held reads are in is not there to press meanwhile.
                if (!press) {
                    app.settle();
                    continue;
                }
                clerk.start();
                press->click();
                ++pressed;
                // A dialog opened with open() is still up here, or opens once the
                // press's own reads are in (a CSV of every page reads page after
                // page): the clerk closes it. Calm is a few quiet turns of the
                // loop with nothing open; with no dialog, the reload lands then.
                int quiet = 0;
                const bool calm = QTest::qWaitFor(
                    [&] {
                        if (somethingOpen() || line.open() != line.held()) {
                            quiet = 0;
                            return false;
                        }
                        if (++quiet < 5)
                            return false;
                        if (line.held() == 0)
                            return true;
                        line.release();
                        quiet = 0;
                        return false;
                    },
                    TestWait::acrossProcessMs);
                clerk.stop();
                if (!calm) {
                    faults.append(where + QStringLiteral(": a dialog stayed open or the answers did not settle"));
                    closeEverything();
                    app.settle();
                }
                // The press may have gone to another section or page: what shows has its data.
                QWidget *now = app.dashboard->currentSection();
                if (!now || !app.window->findChild<DashboardScreen *>()) {
                    faults.append(where + QStringLiteral(": the dashboard went"));
                    break;
                }
                const bool loaded = QTest::qWaitFor([now] { return !loadingIn(now); }, TestWait::acrossProcessMs);
                if (!loaded)
                    faults.append(where + QStringLiteral(": still loading after the dialog"));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY2(pressed > 0, "no button to press");
        qDebug().noquote() << QStringLiteral("%1 buttons pressed, %2 with a dialog open as the answers landed")
                                  .arg(pressed)
                                  .arg(dialogsSeen);
    }
};

QTEST_MAIN(TestDialogsOverReloads)
#include "test_dialogs_over_reloads.moc"
