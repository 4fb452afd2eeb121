/*
 * These tests run a clinic's home screen against a fake server and read the result from its
 * labels, cards and recorded requests. Most follow one path: restore a session, register the
 * answers, open the home, wait until it stops loading, then act and check. The order matters,
 * because the home starts loading as soon as it is opened. The fake server, the application
 * context and the booking form are rebuilt for each run, so no answer or request carries over. A
 * few tests check the texts, the grid rules and the answer readers directly, without a window.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "booking_form_opener.h"
#include "dashboard_home.h"
#include "dashboard_service.h"
#include "fake_backend.h"
#include "home_text.h"
#include "session_fixture.h"
#include "tap_card.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Lets a whole reply be a column of test data, as the failure test has it. It has to stand outside
// any namespace and before that use.
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace
{

using Reply = FakeBackend::Reply;

// The overview most tests answer with. The weekly revenue has a fraction so that rounding shows,
// and the monthly one is long enough to show how digits are grouped.
const QByteArray kOverview = R"({"success":true,"pharmacy_name":"Sunrise","bookings":{"today":5,"tomorrow":3,
"pending":2,"confirmed":1,"completed":2,"week_count":14,"revenue_today":1500,"revenue_week":12345.6,
"revenue_month":154321,"patients_count":40,"doctors_count":3}})";
// Two usable doctors with a stray text between them. The first has no bookings tomorrow; the
// second has an empty name and no completed count. Many expected card lists and counts below
// follow from exactly these figures.
const QByteArray kDoctors = R"({"success":true,"doctors":[
{"doctor_id":4,"doctor_name":"asha rao","specialization":"ENT","today":2,"tomorrow":0,"week_total":6,"week_completed":1},
"stray text",
{"doctor_id":9,"doctor_name":"","today":1,"tomorrow":1,"week_total":1}]})";

/// The booking form as the clinic would open it: records what it was asked and answers as told.
struct RecordingBookingForm {
    // One entry for each time the form was opened, in order.
    QList<BookingFormPresets> opened;
    // What the form reports when it closes: true stands for a saved booking.
    bool answer = false;
};

// A label that isn't there gives a text naming it, such as "<missing homeDate>", so the comparison
// fails with a clear message instead of a crash.
QString text(QWidget *root, const QString &objectName)
{
    auto *label = root->findChild<QLabel *>(objectName);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(objectName);
}

// The value labels of all tiles share one object name, so the search starts inside the wanted
// card. A missing tile gives an empty text; a tile without its value label would crash.
QString tileValue(QWidget *home, const QString &tile)
{
    auto *card = home->findChild<TapCard *>(tile);
    return card ? card->findChild<QLabel *>(QStringLiteral("tileValue"))->text() : QString();
}

// Leaves out cards that exist but are hidden, so the result is what the chosen filter shows. The
// order is that of findChildren, and the tests take the first as the first doctor.
QList<TapCard *> doctorCards(QWidget *home)
{
    QList<TapCard *> shown;
    for (TapCard *card : home->findChildren<TapCard *>(QStringLiteral("doctorCard")))
        if (!card->isHidden())
            shown.append(card);
    return shown;
}

} // namespace

class TestHomeDashboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<AppContext> context;
    // Shared so that the opener can hold a weak reference to it; the test sets the answer and
    // reads the calls.
    std::shared_ptr<RecordingBookingForm> form;
    // Each request to change page: the page's index and its optional arguments.
    QList<std::pair<int, std::optional<QVariantMap>>> navigated;

    // Shows the home at once, which starts its loading, so answers and session have to be ready
    // before the call. The caller owns the home, and as a local it is destroyed before cleanup
    // takes the context and the server away.
    std::unique_ptr<DashboardHome> openHome(int width = 1200)
    {
        auto home = std::make_unique<DashboardHome>([this](int index, const std::optional<QVariantMap> &args) {
            navigated.append({ index, args });
        });
        home->resize(width, 900);
        home->show();
        return home;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // Points the service at the fake server before the context is made and anything can be
        // asked.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        context = std::make_unique<AppContext>();
        AppContext::setInstance(context.get());
        navigated.clear();
        form = std::make_shared<RecordingBookingForm>();
        // The opener stays registered outside this class, so it holds the form weakly. If it is
        // called once the form is gone, it records nothing and answers false.
        std::weak_ptr<RecordingBookingForm> weak = form;
        setBookingFormOpener([weak](QWidget *, const BookingFormPresets &presets) {
            auto f = weak.lock();
            if (f)
                f->opened.append(presets);
            // Already resolved, so the home gets its answer without a real dialog.
            return Future<bool>::resolved(f && f->answer);
        });
    }
    // Takes down in the reverse order of init: first the opener, then the context, then the server
    // it talks to and last the environment.
    void cleanup()
    {
        setBookingFormOpener({});
        context.reset();
        backend.reset();
        env.reset();
    }

    // The rows sit on both sides of each change: 11:59 and 12:00, 16:59 and 17:00, and the first
    // and last minute of the day.
    void texts_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("midnight") << QTime(0, 0) << "Good morning";
        QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
        QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
        QTest::newRow("16:59") << QTime(16, 59) << "Good afternoon";
        QTest::newRow("17:00") << QTime(17, 0) << "Good evening";
        QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
    }
    void texts()
    {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);
        QCOMPARE(HomeText::greeting(time), greeting);
    }

    // With Hindi as the default locale, day and month names taken from that default would come out
    // in Hindi.
    void dateLine_isEnglishWhateverTheLocale()
    {
        // A QLocale made without arguments is a copy of the current default, kept here to be put
        // back.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
        const QString line = HomeText::dateLine(QDate(2024, 1, 5));
        const QString december = HomeText::dateLine(QDate(2026, 12, 16));
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would then run in Hindi.
        QLocale::setDefault(saved);
        QCOMPARE(line, QStringLiteral("Fri, 5 Jan 2024"));
        QCOMPARE(december, QStringLiteral("Wed, 16 Dec 2026"));
    }

    // The two grids change at different widths. At 739 the tiles are down to 2 columns while the
    // doctors keep 4, and between 500 and 499 the tiles drop to 1 while the doctors stay at 2.
    void gridRules_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("doctors");
        QTest::newRow("1100") << 1100 << 4 << 6;
        QTest::newRow("800") << 800 << 4 << 4;
        QTest::newRow("799") << 799 << 4 << 4;
        QTest::newRow("768, a 1024 x 768 screen") << 768 << 4 << 4;
        QTest::newRow("739") << 739 << 2 << 4;
        QTest::newRow("500") << 500 << 2 << 2;
        QTest::newRow("499") << 499 << 1 << 2;
        QTest::newRow("300") << 300 << 1 << 2;
        // Nearly double the width of the first row gives no more columns in either grid.
        QTest::newRow("2000 caps at 6") << 2000 << 4 << 6;
    }
    void gridRules()
    {
        QFETCH(int, width);
        QFETCH(int, tiles);
        QFETCH(int, doctors);
        QCOMPARE(HomeText::tileColumns(width), tiles);
        QCOMPARE(HomeText::doctorColumns(width), doctors);
    }

    // Only 1 takes the singular; 0 is worded like the larger numbers.
    void pillAndEmptyTexts()
    {
        QCOMPARE(HomeText::bookingPill(1), QStringLiteral("1 booking"));
        QCOMPARE(HomeText::bookingPill(2), QStringLiteral("2 bookings"));
        QCOMPARE(HomeText::bookingPill(0), QStringLiteral("0 bookings"));
        QCOMPARE(HomeText::noBookings(BookingFilter::today), QStringLiteral("No bookings today"));
        QCOMPARE(HomeText::noBookings(BookingFilter::tomorrow), QStringLiteral("No bookings tomorrow"));
        QCOMPARE(HomeText::noBookings(BookingFilter::thisWeek), QStringLiteral("No bookings this week"));
        // The initial is made upper case, and an empty name falls back to "D" so that the badge
        // isn't blank.
        QCOMPARE(HomeText::initial(QStringLiteral("asha")), QStringLiteral("A"));
        QCOMPARE(HomeText::initial(QString()), QStringLiteral("D"));
    }

    // A counter that is missing or null reads as 0, but one of the wrong kind fails the whole
    // answer: neither the text "3" nor the number 2.5 is turned into a count.
    void overviewReader_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("today");
        QTest::addColumn<double>("revenueWeek");
        QTest::newRow("full") << kOverview << true << 5 << 12345.6;
        QTest::newRow("no bookings reads zeros") << QByteArray(R"({"success":true})") << true << 0 << 0.0;
        QTest::newRow("null counters") << QByteArray(R"({"bookings":{"today":null,"revenue_week":null}})") << true << 0
                                       << 0.0;
        QTest::newRow("today as text") << QByteArray(R"({"bookings":{"today":"3"}})") << false << 0 << 0.0;
        QTest::newRow("today as 2.5") << QByteArray(R"({"bookings":{"today":2.5}})") << false << 0 << 0.0;
        // No figure compared here comes from this counter, yet its wrong kind still fails the
        // answer.
        QTest::newRow("unkept counter of the wrong kind")
            << QByteArray(R"({"bookings":{"doctors_count":"3"}})") << false << 0 << 0.0;
        QTest::newRow("revenue as text") << QByteArray(R"({"bookings":{"revenue_week":"100"}})") << false << 0 << 0.0;
        QTest::newRow("name of the wrong kind") << QByteArray(R"({"pharmacy_name":5})") << false << 0 << 0.0;
        // A missing "bookings" reads as zeros, but a list in its place is an error.
        QTest::newRow("bookings a list") << QByteArray(R"({"bookings":[]})") << false << 0 << 0.0;
    }
    void overviewReader()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        QFETCH(int, today);
        QFETCH(double, revenueWeek);
        backend->on("GET", "/dashboard_overview.php", Reply::json(answer));
        Future<DashboardModel> f = DashboardService().getOverview(7);
        // Waits for the answer; the result may be read only after that.
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("pharmacy_id=7"));
        QCOMPARE(!f.isFailed(), ok);
        if (!ok) {
            // The user sees the same message whichever field was wrong.
            QCOMPARE(f.error().message, QStringLiteral("Failed to load dashboard"));
            // A failed future holds no value, so the checks below have to be left out.
            return;
        }
        QCOMPARE(f.value().bookings.today, today);
        QCOMPARE(f.value().bookings.revenueWeek, revenueWeek);
    }

    // Three entries give two doctors: the stray text is passed over instead of failing the list,
    // and the rest keep the server's order.
    void doctorSummary_skipsNonObjectsAndKeepsOrder()
    {
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        Future<QList<DoctorBookingsSummary>> f = DashboardService().getDoctorSummary(7);
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(f.value().size(), 2);
        QCOMPARE(f.value()[0].doctorId, 4);
        // The weekly figure is week_total, 6, and not the completed count, 1.
        QCOMPARE(f.value()[0].countFor(BookingFilter::thisWeek), 6);
        QCOMPARE(f.value()[1].doctorName, QString());
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("pharmacy_id=7"));
    }

    void home_loadsBothOneAfterTheOtherAndShowsFigures()
    {
        // The last minute that is still afternoon, set before the home opens because the greeting
        // and the date come from this clock.
        env->clock.current = QDateTime(QDate(2026, 12, 16), QTime(16, 59));
        QVERIFY(restoreSession(*env, *context));
        // Drops whatever restoring the session asked for, so the counts below are the home's
        // alone.
        backend->clearRequests();
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        Reply slowDoctors = Reply::json(kDoctors);
        backend->queue("GET", "/doctor_bookings_summary.php", slowDoctors);
        Reply slowOverview = Reply::json(kOverview);
        // A queued answer is used before the standing one. The delay opens a gap in which the
        // overview has been asked for but not answered.
        slowOverview.delayMs = 300;
        backend->queue("GET", "/dashboard_overview.php", slowOverview);
        auto home = openHome();
        QVERIFY(home->isLoading());
        QVERIFY(backend->waitForRequestsTo("/dashboard_overview.php", 1));
        // The doctors are asked only once the overview has answered.
        QTest::qWait(150);
        // About 150 of the 300 milliseconds have passed. If both were asked for at the same time,
        // one request would be here already.
        QCOMPARE(backend->requestsTo("/doctor_bookings_summary.php").size(), 0);
        QVERIFY(backend->waitForRequestsTo("/doctor_bookings_summary.php", 1));
        QTRY_VERIFY(!home->isLoading());
        QCOMPARE(backend->requestsTo("/doctor_bookings_summary.php").first().rawQuery, QByteArray("pharmacy_id=7"));

        // The overview says "Sunrise", but the greeting shows the name from the session, as the
        // counter screen test also relies on.
        QCOMPARE(text(home.get(), "homeGreeting"), QStringLiteral("Good afternoon, Sunrise Pharmacy 👋"));
        QCOMPARE(text(home.get(), "homeDate"), QStringLiteral("Wed, 16 Dec 2026"));
        QCOMPARE(tileValue(home.get(), "tileToday"), QStringLiteral("5"));
        QCOMPARE(tileValue(home.get(), "tilePending"), QStringLiteral("2"));
        QCOMPARE(tileValue(home.get(), "tileCollection"), QStringLiteral("₹1,500"));
        QCOMPARE(tileValue(home.get(), "tileTomorrow"), QStringLiteral("3"));
        QCOMPARE(text(home.get(), "revenueToday"), QStringLiteral("₹1,500"));
        // 12345.6 is rounded to whole rupees, not cut to 12,345.
        QCOMPARE(text(home.get(), "revenueWeek"), QStringLiteral("₹12,346"));
        // Digits are grouped in thousands, so this isn't written as 1,54,321.
        QCOMPARE(text(home.get(), "revenueMonth"), QStringLiteral("₹154,321"));
    }

    void home_aMonthOfRefundsShowsBelowZeroAndKeepsTheRest()
    {
        QVERIFY(restoreSession(*env, *context));
        // The amounts test rounding at its edges: a small negative, a positive half and a negative
        // half.
        backend->on("GET", "/dashboard_overview.php",
            Reply::json(R"({"success":true,"pharmacy_name":"Sunrise","bookings":{"today":5,"revenue_today":-0.4,)"
                        R"("revenue_week":350.5,"revenue_month":-1234.5}})"));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        // -1234.5 rounds away from zero, and the minus goes before the rupee sign.
        QCOMPARE(text(home.get(), "revenueMonth"), QStringLiteral("-₹1,235"));
        QCOMPARE(text(home.get(), "revenueWeek"), QStringLiteral("₹351"));
        // -0.4 rounds to zero and has to lose its sign, or the card would read "-₹0".
        QCOMPARE(text(home.get(), "revenueToday"), QStringLiteral("₹0"));
        // The negative month is no error: the tiles and the doctors load as usual.
        QCOMPARE(tileValue(home.get(), "tileToday"), QStringLiteral("5"));
        QCOMPARE(doctorCards(home.get()).size(), 2);
    }

    // The cards are compared by their accessible names, which join name and count. The name is
    // kept as the server wrote it, so an empty one leaves "Dr. , 1 booking".
    void home_quickBookingByFilter_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("empty");
        QTest::newRow("today") << "chipToday" << QStringList { "Dr. asha rao, 2 bookings", "Dr. , 1 booking" }
                               << QString();
        // Doctor 4 has 0 for tomorrow and gets no card, which leaves only the doctor without a
        // name.
        QTest::newRow("tomorrow hides a doctor with 0")
            << "chipTomorrow" << QStringList { "Dr. , 1 booking" } << QString();
        QTest::newRow("this week") << "chipThisWeek" << QStringList { "Dr. asha rao, 6 bookings", "Dr. , 1 booking" }
                                   << QString();
    }
    void home_quickBookingByFilter()
    {
        QFETCH(QString, chip);
        QFETCH(QStringList, cards);
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        QCOMPARE(home->filter(), BookingFilter::today);
        auto *button = home->findChild<QPushButton *>(chip);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // "Today" is already chosen when the home opens, so for that row this shows that a second
        // click doesn't clear the chip.
        QVERIFY(button->isChecked());
        QStringList shown;
        for (TapCard *card : doctorCards(home.get()))
            shown.append(card->accessibleName());
        QCOMPARE(shown, cards);
        const QList<TapCard *> first = doctorCards(home.get());
        // Tomorrow's first card belongs to the doctor without a name, so its badge shows the
        // fallback "D"; under the other two filters it is "A" for asha.
        QCOMPARE(first.first()->findChild<QLabel *>(QStringLiteral("doctorInitial"))->text(),
            chip == "chipTomorrow" ? QStringLiteral("D") : QStringLiteral("A"));
    }

    // F5 reloads the home, as it does the profile; a reader's default action picks a chip as a click does.
    void home_f5Reloads_andAReaderPicksAChip()
    {
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        home->activateWindow();
        // The key is sent only once the window is active, so that F5 arrives as it would from a
        // user.
        QVERIFY(QTest::qWaitForWindowActive(home.get()));
        QTRY_VERIFY(!home->isLoading());
        // Without this the first load would already satisfy the wait for one request, and F5 could
        // do nothing unnoticed.
        backend->clearRequests();
        QTest::keyClick(home.get(), Qt::Key_F5);
        QVERIFY(backend->waitForRequestsTo("/dashboard_overview.php", 1));
        QTRY_VERIFY(!home->isLoading());

        auto *chip = home->findChild<QPushButton *>(QStringLiteral("chipThisWeek"));
        // The interface belongs to Qt's accessibility cache, so the test must not delete it.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(chip);
        QVERIFY(reader && reader->actionInterface());
        const QStringList actions = reader->actionInterface()->actionNames();
        QVERIFY(!actions.isEmpty());
        // The first name in the list is taken as the default action.
        reader->actionInterface()->doAction(actions.first());
        QCOMPARE(home->filter(), BookingFilter::thisWeek);
        QVERIFY(chip->isChecked());
        // A reader that asks to toggle the chosen chip keeps it chosen, as a click does.
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(home->filter(), BookingFilter::thisWeek);
        QVERIFY(chip->isChecked());
        // The state a screen reader is told has to agree with the chip itself.
        QVERIFY(reader->state().checked);
    }

    // Two different texts: one for having no doctors to show at all, and one for doctors who have
    // no bookings under the chosen filter.
    void home_emptyQuickBookingTexts_data()
    {
        QTest::addColumn<QByteArray>("doctors");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("expected");
        const QByteArray zeroTomorrow = R"({"doctors":[{"doctor_id":4,"doctor_name":"A","today":2,"tomorrow":0}]})";
        QTest::newRow("no doctors") << QByteArray(R"({"doctors":[]})") << "chipToday"
                                    << "No doctors added yet.";
        // A failed summary doesn't turn the home into an error page; it reads as if there were no
        // doctors.
        QTest::newRow("summary fails") << QByteArray("not json") << "chipToday"
                                       << "No doctors added yet.";
        // The count is text instead of a number, so no doctor comes out of this answer.
        QTest::newRow("strict count") << QByteArray(R"({"doctors":[{"today":"2"}]})") << "chipToday"
                                      << "No doctors added yet.";
        QTest::newRow("none tomorrow") << zeroTomorrow << "chipTomorrow"
                                       << "No bookings tomorrow";
    }
    void home_emptyQuickBookingTexts()
    {
        QFETCH(QByteArray, doctors);
        QFETCH(QString, chip);
        QFETCH(QString, expected);
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(doctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        QTest::mouseClick(home->findChild<QPushButton *>(chip), Qt::LeftButton);
        QCOMPARE(text(home.get(), "quickBookingEmpty"), expected);
        QVERIFY(doctorCards(home.get()).isEmpty());
    }

    // The widths are those of the whole window, and the grid inside has less. Both lie well away
    // from a change of columns.
    void home_doctorGridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide window") << 1400 << 6;
        QTest::newRow("narrow window") << 560 << 2;
    }
    void home_doctorGridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(restoreSession(*env, *context));
        QByteArray many = R"({"doctors":[)";
        // Eight doctors are more than the six columns of the widest grid, so the first row is
        // full; with fewer, the number of doctors would limit the count. The comma goes before
        // each entry but the first.
        for (int i = 1; i <= 8; ++i)
            many += QByteArray(i > 1 ? "," : "") + R"({"doctor_id":)" + QByteArray::number(i)
                + R"(,"doctor_name":"Doc","today":1})";
        many += "]}";
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(many));
        auto home = openHome(width);
        QTRY_VERIFY(!home->isLoading());
        QTRY_COMPARE(doctorCards(home.get()).size(), 8);
        // Cards in one column share their left edge, so the number of different x values is the
        // number of columns: eight cards in six columns give six.
        auto columnsShown = [&] {
            QSet<int> lefts;
            for (TapCard *card : doctorCards(home.get()))
                lefts.insert(card->x());
            return static_cast<int>(lefts.size());
        };
        // Polled because the cards may move once more after they first appear.
        QTRY_COMPARE(columnsShown(), columns);
    }

    // Below a width of 500 the tiles stand in one column, and at 700 in two; the window of 1200
    // has room for all four.
    void home_tileColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << 1200 << 4;
        QTest::newRow("medium") << 700 << 2;
        QTest::newRow("narrow") << 480 << 1;
    }
    void home_tileColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome(width);
        QTRY_VERIFY(!home->isLoading());
        auto columnsShown = [&] {
            QSet<int> lefts;
            // Each tile is looked up by name, so a missing one crashes here instead of lowering
            // the count.
            for (const char *name : { "tileToday", "tilePending", "tileCollection", "tileTomorrow" })
                lefts.insert(home->findChild<TapCard *>(QLatin1String(name))->x());
            return static_cast<int>(lefts.size());
        };
        QTRY_COMPARE(columnsShown(), columns);
    }

    /// On a counter screen (the window less the sidebar and the title bar)
    /// the greeting keeps one line, the hand included, whatever the name,
    /// each tile's label reads whole and Quick Booking starts above the fold.
    void home_onACounterScreen_greetingOneLine_quickBookingInView_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        // 1024 - 208 leaves 816 pixels for the home, and 1366 - 208 leaves 1158.
        QTest::newRow("1024, the demo's name") << 1024 - 208 << QStringLiteral("Sanjeevani Medical & Clinic");
        QTest::newRow("1024, a long name") << 1024 - 208 << QStringLiteral("Shree Sanjeevani Medical & General Stores");
        QTest::newRow("1366, a long name") << 1366 - 208 << QStringLiteral("Shree Sanjeevani Medical & General Stores");
    }
    void home_onACounterScreen_greetingOneLine_quickBookingInView()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        // "Good afternoon" is the longest of the three greetings, so this hour is the hardest case
        // for one line.
        env->clock.current = QDateTime(QDate(2026, 12, 16), QTime(15, 0));
        StoredSession session;
        session.name = name;
        // The name goes in with the session, because that is where the greeting takes it from.
        QVERIFY(restoreSession(*env, *context, session));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome(width);
        // openHome makes the window 900 high; a counter screen leaves only 768 - 56 = 712, and the
        // fold is measured against that.
        home->resize(width, 768 - 56);
        QTRY_VERIFY(!home->isLoading());
        QTest::qWait(20);
        auto *greeting = home->findChild<QLabel *>(QStringLiteral("homeGreeting"));
        QCOMPARE(greeting->text(), QStringLiteral("Good afternoon, ") + name + QStringLiteral(" 👋"));
        const QFontMetrics metrics(greeting->font());
        QVERIFY2(metrics.horizontalAdvance(greeting->text()) <= greeting->contentsRect().width(),
            qPrintable(
                QStringLiteral("%1 px of %2").arg(metrics.horizontalAdvance(greeting->text())).arg(greeting->width())));
        // The width check compares the text as one line; this asks the label for the height it
        // would need, so a greeting that wraps fails as well.
        QVERIFY(greeting->heightForWidth(greeting->contentsRect().width()) <= metrics.lineSpacing() + 1);
        // A floor for the size, so that a long name can't be made to fit by shrinking it until it
        // is hard to read.
        QVERIFY(greeting->font().pointSize() >= 16);
        // A label that needs more height for its width than it has would be cut off.
        for (QLabel *label : home->findChildren<QLabel *>(QStringLiteral("tileLabel")))
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
        auto *quick = home->findChild<QLabel *>(QStringLiteral("quickBookingTitle"));
        // Mapped to the home's coordinates because the title lies inside other widgets, where its
        // own y says nothing about the fold.
        const QRect inHome(quick->mapTo(home.get(), QPoint(0, 0)), quick->size());
        QVERIFY2(inHome.bottom() < home->height(), qPrintable(QString::number(inHome.bottom())));
    }

    // The first answer arrives but can't be read, which gives the general message. The second
    // fails with status 500, and the server's own words are shown.
    void home_failureShowsErrorAndRetry_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("today as text") << Reply::json(QByteArray(R"({"bookings":{"today":"3"}})"))
                                       << "Failed to load dashboard";
        QTest::newRow("server message") << Reply::json(QByteArray(R"({"success":false,"message":"Down for upkeep"})"),
            500) << "Down for upkeep";
    }
    void home_failureShowsErrorAndRetry()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        QVERIFY(restoreSession(*env, *context));
        // The queued answer is used once, for the first load; the retry then gets the standing
        // one.
        backend->queue("GET", "/dashboard_overview.php", reply);
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        auto *error = home->findChild<QLabel *>(QStringLiteral("homeError"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), message);
        // The error takes the place of the content, so no greeting or old figure stands beside it.
        QVERIFY(!home->findChild<QLabel *>(QStringLiteral("homeGreeting"))->isVisible());
        QTest::mouseClick(home->findChild<QPushButton *>(QStringLiteral("homeRetry")), Qt::LeftButton);
        // Two in all: the load that failed and the retry.
        QVERIFY(backend->waitForRequestsTo("/dashboard_overview.php", 2));
        QTRY_VERIFY(home->findChild<QLabel *>(QStringLiteral("homeGreeting"))->isVisible());
        QCOMPARE(tileValue(home.get(), "tileToday"), QStringLiteral("5"));
    }

    // No session is restored, so there is no pharmacy to ask about. The wait gives a wrong request
    // time to show up, since its absence can't be waited for.
    void home_withoutPharmacyKeepsSpinnerAndAsksNothing()
    {
        auto home = openHome();
        QTest::qWait(200);
        QVERIFY(home->isLoading());
        QVERIFY(backend->requestsTo("/dashboard_overview.php").isEmpty());
    }

    void home_tilesOpenBookings()
    {
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        QTest::mouseClick(home->findChild<TapCard *>(QStringLiteral("tilePending")), Qt::LeftButton);
        // One tile is opened from the keyboard to show that Space works as a click does.
        home->findChild<TapCard *>(QStringLiteral("tileToday"))->setFocus();
        QTest::keyClick(home->findChild<TapCard *>(QStringLiteral("tileToday")), Qt::Key_Space);
        QTest::mouseClick(home->findChild<TapCard *>(QStringLiteral("tileCollection")), Qt::LeftButton);
        QTest::mouseClick(home->findChild<TapCard *>(QStringLiteral("tileTomorrow")), Qt::LeftButton);
        // Four tiles are used but only three change the page: the collection tile leads nowhere.
        QCOMPARE(navigated.size(), 3);
        QCOMPARE(navigated[0].first, 1);
        // Only the pending tile passes a filter. Today's and tomorrow's open the same page without
        // arguments.
        QCOMPARE(navigated[0].second, std::optional<QVariantMap>(QVariantMap { { "status", "pending" } }));
        QCOMPARE(navigated[1].first, 1);
        QVERIFY(!navigated[1].second);
        QCOMPARE(navigated[2].first, 1);
        QVERIFY(!navigated[2].second);
    }

    // Both rows open the form from a doctor's card; whether the booking was saved decides if the
    // home loads again.
    void home_quickBookingOpensForm_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<bool>("saved");
        QTest::newRow("today, saved reloads") << "chipToday" << 0 << true;
        QTest::newRow("tomorrow's date, closed without saving") << "chipTomorrow" << 1 << false;
    }
    void home_quickBookingOpensForm()
    {
        QFETCH(QString, chip);
        QFETCH(int, daysAhead);
        QFETCH(bool, saved);
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        QTest::mouseClick(home->findChild<QPushButton *>(chip), Qt::LeftButton);
        // Set before the card is used, because the opener reads it at the moment it is called.
        form->answer = saved;
        TapCard *card = doctorCards(home.get()).first();
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        QTRY_COMPARE(form->opened.size(), 1);
        const BookingFormPresets presets = form->opened.first();
        // Under today the first card is doctor 4. Tomorrow that doctor has no bookings, so the
        // first card is doctor 9.
        QCOMPARE(presets.initialDoctorId, std::optional<int>(chip == "chipToday" ? 4 : 9));
        // The date follows the chip, counted from the test's clock with its time of day kept.
        QCOMPARE(presets.initialDate, std::optional<QDateTime>(env->clock.now().addDays(daysAhead)));
        if (saved)
            QVERIFY(backend->waitForRequestsTo("/dashboard_overview.php", 2));
        QTRY_VERIFY(!home->isLoading());
        // Gives a reload that shouldn't happen time to reach the server, so the count below is
        // final.
        QTest::qWait(100);
        QCOMPARE(backend->requestsTo("/dashboard_overview.php").size(), saved ? 2 : 1);
    }

    // The form opens without a doctor or a date. Unlike a doctor's card, this button doesn't
    // reload the home even when the booking is saved, which is why the answer is set to true.
    void home_addBookingOpensEmptyFormAndDoesNotReload()
    {
        QVERIFY(restoreSession(*env, *context));
        backend->on("GET", "/dashboard_overview.php", Reply::json(kOverview));
        backend->on("GET", "/doctor_bookings_summary.php", Reply::json(kDoctors));
        auto home = openHome();
        QTRY_VERIFY(!home->isLoading());
        form->answer = true;
        auto *add = home->findChild<QToolButton *>(QStringLiteral("addBookingButton"));
        QVERIFY(add->isVisible());
        QCOMPARE(add->toolTip(), QStringLiteral("Add Booking"));
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(form->opened.size(), 1);
        QVERIFY(!form->opened.first().initialDoctorId);
        QVERIFY(!form->opened.first().initialDate);
        // Long enough for an unwanted reload to be recorded before the requests are counted.
        QTest::qWait(150);
        QCOMPARE(backend->requestsTo("/dashboard_overview.php").size(), 1);
    }
};

QTEST_MAIN(TestHomeDashboard)
#include "test_home_dashboard.moc"
