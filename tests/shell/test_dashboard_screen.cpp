/*
 * Drives a real DashboardScreen with fake sections and checks which section is on show, which
 * arguments it was built with and how the sidebar rows react. A test registers factories on the
 * AppContext, creates the screen, then moves between sections by clicks, Ctrl+digit keys or goTo.
 * The factories append to a shared log, so a test can tell a rebuilt view from a kept one and see
 * when an old view is destroyed. The context and log are renewed before each test, and the
 * sections have to be registered before the screen that shows them is created.
 */
#include "app_context.h"
#include "app_sidebar.h"
#include "dashboard_screen.h"
#include "dashboard_title_bar.h"
#include "sidebar_row.h"
#include "test_platform.h"

#include <QLabel>
#include <QTest>

namespace {

/// A section view that remembers how it was built.
struct SectionLog
{
    // One call of a section factory. The arguments are copied, so the log does not depend on how
    // long the caller's map lives; an empty optional means the factory got a null pointer, which
    // differs from an empty map. The QPointer turns null once the view is destroyed, without the
    // log keeping it alive.
    struct Built
    {
        int index;
        std::optional<QVariantMap> args;
        QPointer<QWidget> view;
    };
    QList<Built> built;
};

} // namespace

class TestDashboardScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so it is also destroyed before it when the members go in reverse order.
    std::unique_ptr<AppContext> context;
    SectionLog log;

    // Registers a logging factory for each given index. Section 0 is on show without any tap, so
    // this has to run before the screen is created for the first view to be a fake one.
    void registerSections(const QList<int> &indexes)
    {
        for (int index : indexes) {
            // The index is captured by value because the factory runs long after the loop has
            // ended; the log is reached through the test object, which outlives the screens.
            context->registerSection(index, [this, index](const QVariantMap *args, QWidget *parent) {
                auto *view = new QLabel(QStringLiteral("section %1").arg(index), parent);
                view->setObjectName(QStringLiteral("fakeSection%1").arg(index));
                log.built.append({index, args ? std::optional<QVariantMap>(*args) : std::nullopt, view});
                return view;
            });
        }
    }

    // Selects a section the way a user does, by a left click on its sidebar row, so the row's own
    // mouse handling is tested along with the screen.
    static void tap(DashboardScreen &screen, int index)
    {
        SidebarRow *row = screen.sidebar()->row(index);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // The environment comes first, so the context is created inside it; cleanup takes them
        // down in the opposite order.
        env = std::make_unique<TestEnvironment>();
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        log.built.clear();
    }
    void cleanup()
    {
        context.reset();
        env.reset();
    }

    void sidebar_listsEightEntriesInOrder()
    {
        DashboardScreen screen(*context);
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QStringList labels{"Dashboard", "Bookings", "Doctors", "Patients",
                                 "Inventory", "Sales", "Reports", "Settings"};
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY(screen.sidebar()->row(i));
            QCOMPARE(screen.sidebar()->row(i)->text(), labels.at(i));
            QCOMPARE(screen.sidebar()->row(i)->accessibleName(), labels.at(i));
        }
        // Rows run from 0 to 7; asking for one past the end gives null.
        QVERIFY(!screen.sidebar()->row(8));
        QCOMPARE(screen.sidebar()->width(), 208);
        QVERIFY(screen.sidebar()->row(0)->isSelected());
        QCOMPARE(screen.sidebar()->row(0)->targetTint(), 0.10);
    }

    void tappingEntry_showsItsSection_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 8; ++i)
            QTest::addRow("entry %d", i) << i;
    }
    void tappingEntry_showsItsSection()
    {
        QFETCH(int, index);
        registerSections({0, 1, 2, 3, 4, 5, 6, 7});
        DashboardScreen screen(*context);
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(screen.currentSection()->objectName(), QStringLiteral("fakeSection0"));
        // Section 0 is already on show, so its case checks the initial view alone, and the last
        // log entry is then still the first one.
        if (index != 0) {
            tap(screen, index);
            QCOMPARE(screen.selectedIndex(), index);
            QCOMPARE(screen.currentSection()->objectName(), QStringLiteral("fakeSection%1").arg(index));
            QVERIFY(screen.currentSection()->isVisible());
            QVERIFY(screen.sidebar()->row(index)->isSelected());
            QVERIFY(!screen.sidebar()->row(0)->isSelected());
            // The old view goes only after control returns to the event loop, so this waits
            // instead of checking at once.
            QTRY_VERIFY(!log.built.first().view); // the section left behind is gone
        }
        QCOMPARE(log.built.last().index, index);
        QVERIFY(!log.built.last().args.has_value());
    }

    /// Ctrl+1 … Ctrl+8 open the sidebar's sections in order from wherever
    /// the focus is, each row's tooltip naming its key.
    void ctrlDigits_openTheSectionsInOrder_namedInEachTooltip()
    {
        registerSections({ 0, 1, 2, 3, 4, 5, 6, 7 });
        DashboardScreen screen(*context);
        screen.resize(1200, 800);
        screen.show();
        // Waits for an active window, not just an exposed one, because keyboard focus and
        // shortcuts depend on activation.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const QStringList labels = { "Dashboard", "Bookings", "Doctors", "Patients", "Inventory", "Sales", "Reports",
            "Settings" };
        // Counts down because the screen starts on section 0: Ctrl+8 is pressed first and Ctrl+1
        // last, so each press has to change the section.
        for (int i = 7; i >= 0; --i) {
            QCOMPARE(screen.sidebar()->row(i)->toolTip(), QStringLiteral("%1 (Ctrl+%2)").arg(labels[i]).arg(i + 1));
            // From inside the section shown, as a clerk typing there would.
            QWidget *inside = screen.currentSection();
            // A QLabel takes no focus by default. The view is fetched and prepared anew on each
            // round, since the switch before replaced it.
            inside->setFocusPolicy(Qt::StrongFocus);
            inside->setFocus();
            // The digit key codes are consecutive, so i = 7 gives Key_8, matching the i + 1 in the
            // tooltip.
            QTest::keyClick(inside, Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
            QCOMPARE(screen.selectedIndex(), i);
            QCOMPARE(screen.currentSection()->objectName(), QStringLiteral("fakeSection%1").arg(i));
            QVERIFY(screen.sidebar()->row(i)->isSelected());
        }
    }

    // An index with no factory can still be selected; the screen puts a placeholder page there and
    // can leave it again.
    void unregisteredSection_showsEmptyPage()
    {
        registerSections({0});
        DashboardScreen screen(*context);
        screen.show();
        tap(screen, 4);
        QCOMPARE(screen.selectedIndex(), 4);
        QCOMPARE(screen.currentSection()->objectName(), QStringLiteral("emptySection"));
        tap(screen, 0);
        QCOMPARE(screen.currentSection()->objectName(), QStringLiteral("fakeSection0"));
    }

    void goToWithMap_reachesSectionOnceAndSidebarTapDropsIt()
    {
        registerSections({0, 1});
        DashboardScreen screen(*context);
        screen.show();
        const QVariantMap pending{{QStringLiteral("status"), QStringLiteral("pending")}};
        screen.goTo(1, pending);
        // Two builds: section 0 at the start, then section 1 through goTo.
        QCOMPARE(log.built.size(), 2);
        QCOMPARE(log.built.last().args.value_or(QVariantMap()), pending);
        QCOMPARE(screen.storedArgs(1).value_or(QVariantMap()), pending);
        QWidget *view = screen.currentSection();

        // Tapping the selected item keeps its view and only drops the stored map.
        tap(screen, 1);
        QCOMPARE(screen.currentSection(), view);
        QCOMPARE(log.built.size(), 2);
        QVERIFY(!screen.storedArgs(1).has_value());

        tap(screen, 0);
        tap(screen, 1);
        // Leaving and coming back builds both sections afresh, 2 + 2 = 4, and the map dropped by
        // the earlier tap does not return.
        QCOMPARE(log.built.size(), 4);
        QVERIFY(!log.built.last().args.has_value());
        QVERIFY(screen.currentSection() != view);
    }

    void goTo_newMapReplacesEarlierOne()
    {
        registerSections({0, 1, 6});
        DashboardScreen screen(*context);
        screen.goTo(6, QVariantMap{{QStringLiteral("report"), 3}});
        screen.goTo(1, QVariantMap{{QStringLiteral("status"), QStringLiteral("pending")}});
        screen.goTo(0);
        screen.goTo(1, QVariantMap{{QStringLiteral("status"), QStringLiteral("confirmed")}});
        QCOMPARE(log.built.last().args->value(QStringLiteral("status")).toString(), QStringLiteral("confirmed"));
        QCOMPARE(screen.storedArgs(6)->value(QStringLiteral("report")).toInt(), 3); // other sections keep theirs
        screen.goTo(6);
        // Going to section 6 without a map builds it without arguments, even though the map with
        // report 3 was still stored just before.
        QVERIFY(!log.built.last().args.has_value());
    }

    // A view may ask for its own replacement while its code is still on the call stack, so it must
    // outlive the goTo call and be destroyed later from the event loop.
    void sectionCallingGoTo_survivesItsOwnReplacement()
    {
        // The home view navigates from inside its own click handler.
        context->registerSection(0, [](const QVariantMap *, QWidget *parent) {
            auto *home = new QWidget(parent);
            home->setObjectName(QStringLiteral("home"));
            return home;
        });
        registerSections({1});
        DashboardScreen screen(*context);
        screen.show();
        QWidget *home = screen.currentSection();
        QPointer<QWidget> guard(home);
        // The screen is looked up from the view itself, so a section needs no pointer to it.
        DashboardScreen::of(home)->goTo(1, QVariantMap{{QStringLiteral("status"), QStringLiteral("pending")}});
        QVERIFY(guard); // still alive until the event loop runs
        QCOMPARE(screen.currentSection()->objectName(), QStringLiteral("fakeSection1"));
        QTRY_VERIFY(!guard);
        QCOMPARE(DashboardScreen::of(screen.currentSection()), &screen);
    }

    void titleBar_withoutSessionReadsAppName()
    {
        DashboardScreen screen(*context);
        QCOMPARE(screen.titleBar()->title(), QStringLiteral("Velora PC"));
        auto *logo = screen.titleBar()->findChild<QLabel *>(QStringLiteral("titleBarLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->size(), QSize(28, 28));
        // The logo comes from the compiled-in assets: its centre is drawn, its cut corner is not.
        const QImage image = logo->pixmap().toImage();
        // Alpha runs from 0 to 255: above 200 is close to opaque, while the corner has to be fully
        // transparent. A missing image would fail the first check.
        QVERIFY(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 200);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    // Samples the fade at three moments: just after the click it is below 0.10, after about 60 ms
    // strictly between 0 and 0.10, and at the end exactly 0.10.
    void selection_tintChangesOverTwoHundredMs()
    {
        DashboardScreen screen(*context);
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        SidebarRow *row = screen.sidebar()->row(2);
        QElapsedTimer clock;
        clock.start();
        tap(screen, 2);
        QVERIFY(row->tint() < 0.10);
        QTest::qWait(60);
        QVERIFY(row->tint() > 0.0);
        QVERIFY(row->tint() < 0.10);
        QTRY_COMPARE(row->tint(), 0.10);
        // The clock started before the click, so a fade of 200 ms cannot finish much earlier; 20
        // ms are allowed for timer inaccuracy. A tint that jumped to its end value would fail
        // here.
        QVERIFY(clock.elapsed() >= 180);
        QTRY_COMPARE(screen.sidebar()->row(0)->tint(), 0.0);
    }

    void hover_tintsUnselectedRow()
    {
        DashboardScreen screen(*context);
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        SidebarRow *row = screen.sidebar()->row(3);
        // The enter and leave events are sent straight to the row, so the result does not depend
        // on where the real pointer is. The target tint is compared because it is set at once,
        // while the painted tint takes time to reach it.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(row, &enter);
        QCOMPARE(row->targetTint(), 0.06);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        QCOMPARE(row->targetTint(), 0.0);
    }
};

// Supplies a main function with a QApplication, which the widgets need. The test class is declared
// in a .cpp file, so its moc output is included right after.
QTEST_MAIN(TestDashboardScreen)
#include "test_dashboard_screen.moc"
