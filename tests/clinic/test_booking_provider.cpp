/*
 * Runs the booking list, its filters, the merging of poll answers and the alert sound against a
 * fake HTTP backend and a hand-moved clock. A typical test queues the backend's replies, starts a
 * provider call, waits for its future with settle() and then compares the list, the counters, the
 * requests sent and the number of sounds played. Replies have to be queued in the order the
 * requests will use them, and a delay on a reply decides which answer arrives last. The provider
 * remembers the highest booking id seen, and much of what is checked here rests on that mark: ids
 * above it are news, the rest stay quiet. The environment, the backend and the provider are built
 * anew for every test, while the two singleton services are set up again in init().
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "booking_filters.h"
#include "booking_poll_merge.h"
#include "booking_provider.h"
#include "clinic_test_support.h"
#include "fake_backend.h"
#include "notification_sound_service.h"
#include "test_platform.h"

#include <QMap>
#include <QTest>

using Reply = FakeBackend::Reply;

// QTest's data tables carry values as QVariant, so the custom types used as columns, alone or
// inside a QList, have to be known to the meta-type system.
Q_DECLARE_METATYPE(BookingFilters)
Q_DECLARE_METATYPE(BookingModel)
Q_DECLARE_METATYPE(FakeBackend::Reply)

namespace
{

// Goes through the same JSON parsing as a server answer, so a test model has the fields a loaded
// one would have. The parse result is dereferenced unchecked, so the arguments must make readable
// JSON. The defaults, doctor 4 and no slot, are what the expected lists below count on.
BookingModel booking(int id, const QString &status = QStringLiteral("pending"), int doctorId = 4,
    std::optional<int> slotNumber = std::nullopt, const QString &date = QStringLiteral("2025-03-05"))
{
    return *BookingModel::fromJson(bookingJson(id, status, doctorId, slotNumber, date));
}

// Keeps the ids in the order given, which matters because the merge rows depend on the order of
// both the list and the poll answer.
QList<BookingModel> bookings(std::initializer_list<int> ids, const QString &status = QStringLiteral("pending"))
{
    QList<BookingModel> out;
    for (int id : ids)
        out.append(booking(id, status));
    return out;
}

} // namespace

/// How a booking change ended, for the table of changes.
enum Outcome { done, refused, unknown };

// QTest runs the private slots as tests, pairs each x_data() table with x(), and calls init() and
// cleanup() around every row. The helpers above the slots are therefore not run as tests
// themselves.
class TestBookingProvider : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared between env and provider, so that even without cleanup() the members would go in
    // the order provider, backend, environment.
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<BookingProvider> provider;

    // A running total since init(), so the expected numbers within a test add up: 1 after the
    // first alert, 2 after the second.
    int played() const { return env->sound.played; }

    // Loads the first page for pharmacy 7 and waits until it has been applied. Without a total the
    // provider's count stays 0, which the poll tests use as their starting point. QVERIFY leaves
    // just this helper when it fails; the calling test goes on to its own checks.
    void loadPage(const QList<QJsonObject> &page, std::optional<int> total = std::nullopt)
    {
        backend->queue("GET", "/bookings.php", bookingsReply(page, total));
        QVERIFY(settle(provider->load(7)));
    }

    /// Starts polling and answers its first request, which learns the known ids.
    void startPollingKnowing(const QList<QJsonObject> &known)
    {
        backend->queue("GET", "/bookings.php", bookingsReply(known));
        QVERIFY(settle(provider->startPolling(7)));
    }

    // Runs one poll by hand instead of waiting for the timer, which keeps the number and the
    // moment of polls fixed.
    void tick(const Reply &reply)
    {
        backend->queue("GET", "/bookings.php", reply);
        QVERIFY(settle(provider->pollNow()));
    }

private slots:
    // The services are singletons and outlive a test, so the base URL must point at the new
    // backend and the sound service must forget the last play. Both are done before the provider
    // exists and can send or ring.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
        NotificationSoundService::instance().resetForTesting();
        provider = std::make_unique<BookingProvider>();
    }
    // The reverse of init(): the provider goes first, while the backend its requests talk to and
    // the environment are still there.
    void cleanup()
    {
        provider.reset();
        backend.reset();
        env.reset();
    }

    void filters_data()
    {
        QTest::addColumn<BookingFilters>("filters");
        QTest::addColumn<QList<int>>("expected");
        // An empty text in this column stands for no status being sent; filters() maps a missing
        // value to it.
        QTest::addColumn<QString>("serverStatus");
        // 1 pending slot 3, 2 confirmed slot 1, 3 completed no slot, 4 cancelled slot 2 of doctor 9 on the 6th,
        // 5 pending no slot, 6 no_show slot 5.
        BookingFilters pc;
        // Default filters keep pending and confirmed. Of the six, 1, 2 and 5 remain; slot 1 puts
        // booking 2 before booking 1 with slot 3, and 5 without a slot comes last.
        QTest::newRow("pending_confirmed by slot, no slot last") << pc << QList<int> { 2, 1, 5 } << "pending,confirmed";
        BookingFilters all;
        all.status = QStringLiteral("all");
        // The slots 1, 2, 3 and 5 give 2, 4, 1, 6, then 3 and 5 without a slot in the order they
        // had. The later date of booking 4 does not move it: the slot alone decides.
        QTest::newRow("all") << all << QList<int> { 2, 4, 1, 6, 3, 5 } << QString();
        BookingFilters other;
        other.status = QStringLiteral("no_show");
        // A status other than the two special values is used unchanged, both for the local
        // comparison and for the server.
        QTest::newRow("another value as it stands") << other << QList<int> { 6 } << "no_show";
        BookingFilters doctor = all;
        doctor.doctorId = 9;
        QTest::newRow("doctor") << doctor << QList<int> { 4 } << QString();
        BookingFilters doctorZero = all;
        doctorZero.doctorId = 0;
        // Zero must behave like no doctor chosen; taken literally it would match none of the six
        // and give an empty list.
        QTest::newRow("doctor 0 is every doctor") << doctorZero << QList<int> { 2, 4, 1, 6, 3, 5 } << QString();
        BookingFilters date = all;
        date.date = QStringLiteral("2025-03-06");
        QTest::newRow("date") << date << QList<int> { 4 } << QString();
        BookingFilters byName = all;
        byName.search = QStringLiteral("PATIENT 5");
        QTest::newRow("search name any case") << byName << QList<int> { 5 } << QString();
        BookingFilters byMobile = all;
        byMobile.search = QStringLiteral("9876500003");
        QTest::newRow("search mobile") << byMobile << QList<int> { 3 } << QString();
        BookingFilters byCode = all;
        byCode.search = QStringLiteral("bk-6");
        QTest::newRow("search code") << byCode << QList<int> { 6 } << QString();
        // Search and status apply together: completed booking 3 is with doctor 4 as well, yet the
        // status filter keeps it out.
        BookingFilters byDoctor = pc;
        byDoctor.search = QStringLiteral("mehta");
        QTest::newRow("search doctor name") << byDoctor << QList<int> { 2, 1, 5 } << "pending,confirmed";
    }
    void filters()
    {
        QFETCH(BookingFilters, filters);
        QFETCH(QList<int>, expected);
        QFETCH(QString, serverStatus);
        // Listed by id, not by slot, so a filter that forgot to sort would fail the rows above.
        QList<BookingModel> list { booking(1, "pending", 4, 3), booking(2, "confirmed", 4, 1), booking(3, "completed"),
            booking(4, "cancelled", 9, 2, "2025-03-06"), booking(5), booking(6, "no_show", 4, 5) };
        // Index 5 is booking 6. The booking() helper takes no code, so the one the "bk-6" row
        // looks for is set here, in the other letter case.
        list[5].bookingCode = QStringLiteral("BK-6");
        // Comparing id lists checks the selection and the order in one go.
        QCOMPARE(idsOf(filters.apply(list)), expected);
        QCOMPARE(filters.serverStatus().value_or(QString()), serverStatus);
    }

    void pollMerge_data()
    {
        QTest::addColumn<QList<BookingModel>>("current");
        QTest::addColumn<QList<BookingModel>>("polled");
        QTest::addColumn<int>("highestSeen"); // 0: nothing seen yet
        QTest::addColumn<QList<int>>("changedLocally");
        QTest::addColumn<QList<int>>("expectedIds");
        QTest::addColumn<QStringList>("expectedStatuses");
        // Counts the inserted bookings that also pass the filter, which here means doctor 4. It is
        // separate from the alert: a booking can be news without counting, as the last row shows.
        QTest::addColumn<int>("insertedMatching");
        QTest::addColumn<bool>("alert");

        // No polled id is above the mark 2, so the merge leaves the list untouched, although the
        // answer calls both bookings pending.
        QTest::newRow("only seen ids: nothing, even a differing status")
            << bookings({ 1, 2 }, "confirmed") << bookings({ 1, 2 }) << 2 << QList<int>() << QList<int> { 1, 2 }
            << QStringList { "confirmed", "confirmed" } << 0 << false;
        // Id 3 is above the mark 2, so this answer is applied: 3 goes on top and 1 takes the
        // polled status. Booking 2 is not in the answer and keeps its own.
        QTest::newRow("a new id inserts on top and refreshes statuses")
            << bookings({ 1, 2 }, "confirmed") << bookings({ 3, 1 }) << 2 << QList<int>() << QList<int> { 3, 1, 2 }
            << QStringList { "pending", "pending", "confirmed" } << 1 << true;
        // Id 5 equals the mark and is not new; only higher ids are. Then 6 is put on top and 7 on
        // top of it, giving 7, 6.
        QTest::newRow("the last new booking ends first")
            << QList<BookingModel>() << bookings({ 5, 6, 7 }) << 5 << QList<int>() << QList<int> { 7, 6 }
            << QStringList { "pending", "pending" } << 2 << true;
        // Id 4 is not in the list, but it is below the mark 10. Being absent from the list is not
        // enough to count as news.
        QTest::newRow("an older booking sliding into the window: left out, quietly")
            << bookings({ 10, 9 }) << bookings({ 9, 4 }) << 10 << QList<int>() << QList<int> { 10, 9 }
            << QStringList { "pending", "pending" } << 0 << false;
        QTest::newRow("news and an older booking together: the news alone goes on top")
            << bookings({ 10 }) << bookings({ 11, 4 }) << 10 << QList<int>() << QList<int> { 11, 10 }
            << QStringList { "pending", "pending" } << 1 << true;
        // Without a mark there is nothing to compare with, so booking 3 is neither inserted nor
        // announced; it just sets the mark to 3 for the next poll.
        QTest::newRow("nothing seen yet: the first read is the list as it stands")
            << QList<BookingModel>() << bookings({ 3 }) << 0 << QList<int>() << QList<int>() << QStringList() << 0
            << false;
        // Id 8 is above the mark 7, so it rings, but the list already holds it. Inserting or
        // counting it again would show it twice and inflate the total.
        QTest::newRow("a new id already listed is not inserted again")
            << bookings({ 8 }) << bookings({ 8 }) << 7 << QList<int>() << QList<int> { 8 } << QStringList { "pending" }
            << 0 << true;
        // The answer was made before the local change to booking 1, so its "pending" is stale. The
        // new booking 2 is still taken from the same answer.
        QTest::newRow("a local change after the tick was sent stays")
            << bookings({ 1 }, "confirmed") << bookings({ 2, 1 }) << 1 << QList<int> { 1 } << QList<int> { 2, 1 }
            << QStringList { "pending", "confirmed" } << 1 << true;
        QList<BookingModel> otherDoctor { booking(9, "pending", 5) };
        QTest::newRow("another doctor's booking: listed, but no total")
            << QList<BookingModel>() << otherDoctor << 8 << QList<int>() << QList<int> { 9 } << QStringList { "pending" }
            << 0 << true;
    }
    // Calls the merge directly, with no provider or backend, so the rules can be checked on plain
    // lists.
    void pollMerge()
    {
        QFETCH(QList<BookingModel>, current);
        QFETCH(QList<BookingModel>, polled);
        QFETCH(int, highestSeen);
        QFETCH(QList<int>, changedLocally);
        QFETCH(QList<int>, expectedIds);
        QFETCH(QStringList, expectedStatuses);
        QFETCH(int, insertedMatching);
        QFETCH(bool, alert);
        BookingFilters doctorFour;
        doctorFour.doctorId = 4;
        // Zero is the table's way to write "no mark"; the merge itself is given an empty optional.
        const std::optional<int> seen = highestSeen > 0 ? std::optional<int>(highestSeen) : std::nullopt;
        const BookingPollMerge m = BookingPollMerge::merge(
            current, polled, seen, doctorFour, QSet<int>(changedLocally.begin(), changedLocally.end()));
        QCOMPARE(idsOf(m.bookings), expectedIds);
        QStringList statuses;
        for (const BookingModel &b : m.bookings)
            statuses.append(b.status);
        QCOMPARE(statuses, expectedStatuses);
        QCOMPARE(m.insertedMatching, insertedMatching);
        QCOMPARE(!m.newIds.isEmpty(), alert);
        // The mark only rises: the one before, or the answer's highest id.
        const QList<int> polledIds = idsOf(polled);
        // The rule is worked out again from the inputs: a mark of 10 with an answer of 9 and 4
        // gives 10, a mark of 5 with 5, 6, 7 gives 7. It dereferences the maximum, so every row
        // needs at least one polled booking.
        QCOMPARE(m.highestSeen.value_or(0), std::max(highestSeen, *std::max_element(polledIds.begin(), polledIds.end())));
    }

    void load_appliesPageAndSendsFilters()
    {
        provider->setDoctorFilter(4); // no pharmacy stored yet: no reload
        QVERIFY(backend->requests().isEmpty());
        loadPage(
            { bookingJson(1, "pending", 4, 2), bookingJson(2, "confirmed", 4, 1), bookingJson(3, "completed") }, 12);
        // The whole query is compared, so the order of the parameters counts. The default filter
        // goes out as two statuses joined by an encoded comma.
        QCOMPARE(backend->lastRequest().rawQuery,
            QByteArray("pharmacy_id=7&limit=50&offset=0&status=pending%2Cconfirmed&doctor_id=4"));
        // The provider keeps the page as the server sent it, completed booking 3 included. The
        // filters work on a view of it, which drops 3 and puts slot 1 before slot 2.
        QCOMPARE(idsOf(provider->bookings()), (QList<int> { 1, 2, 3 }));
        QCOMPARE(idsOf(provider->filteredBookings()), (QList<int> { 2, 1 }));
        // The total is the server's number, while the next offset is the number of rows received,
        // here 3.
        QCOMPARE(provider->totalCount(), 12);
        QCOMPARE(provider->nextOffset(), 3);
        QVERIFY(!provider->isLoading());

        // "all" leaves the status parameter out altogether, while the doctor chosen earlier is
        // still sent. Just the request is checked here, so no reply was queued for it.
        provider->setStatus(QStringLiteral("all"));
        QVERIFY(settle(provider->load(7)));
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("pharmacy_id=7&limit=50&offset=0&doctor_id=4"));
    }

    void loadMore_skipsDuplicatesAndAdvancesByFullPage()
    {
        QList<QJsonObject> first;
        // A full page of 50 with a total of 120 leaves something to fetch, without which
        // loadMore() would send nothing.
        for (int id = 1; id <= 50; ++id)
            first.append(bookingJson(id));
        loadPage(first, 120);
        backend->queue(
            "GET", "/bookings.php", bookingsReply({ bookingJson(50), bookingJson(51), bookingJson(1) }, 121));
        QVERIFY(settle(provider->loadMore(7)));
        QCOMPARE(backend->lastRequest().query(QStringLiteral("offset")), QStringLiteral("50"));
        // Bookings 50 and 1 are already listed, so the list grows by 51 alone.
        QCOMPARE(provider->bookings().size(), 51);
        QCOMPARE(provider->bookings().last().bookingId, 51);
        // The offset moves by all three rows of the answer, 50 + 3, not by the one that was
        // appended. It is a position in the server's list, and counting just the appended rows
        // would ask for some of them again.
        QCOMPARE(provider->nextOffset(), 53);
        QCOMPARE(provider->totalCount(), 121);

        // Everything loaded: no request.
        loadPage({ bookingJson(1) }, 1);
        const int before = int(backend->requests().size());
        QVERIFY(settle(provider->loadMore(7)));
        QCOMPARE(backend->requests().size(), before);
    }

    void loadAlert_onlyForBookingsNewerThanAnySeen()
    {
        // Sets the mark to 6 without a sound: everything on the first load would otherwise count
        // as new.
        loadPage({ bookingJson(5), bookingJson(6, "confirmed") });
        QCOMPARE(played(), 0); // the first load of the window
        // Booking 7 is pending and above the mark 6, so it rings once.
        loadPage({ bookingJson(5), bookingJson(7) });
        QCOMPARE(played(), 1);
        // Moves past the sound's two-second limit, so the silence below proves that nothing was
        // news and not merely that a second sound was held back.
        env->clock.advanceSecs(3);
        loadPage({ bookingJson(5), bookingJson(7) });
        QCOMPARE(played(), 1);

        // Another filter's page of older pending bookings is no news; a booking made since is.
        provider->setDoctorFilter(9);
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(4, "pending", 9) }));
        // With a pharmacy known, the filter change starts a reload by itself and hands back no
        // future. The test therefore waits for one request more than before and then for the
        // loading flag to drop.
        QVERIFY(backend->waitForRequestsTo("/bookings.php", int(backend->requestsTo("/bookings.php").size()) + 1));
        QTRY_VERIFY(!provider->isLoading());
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 4 });
        QCOMPARE(played(), 1);
        env->clock.advanceSecs(3);
        // Booking 8 is above the mark 7, which the change of filter did not reset.
        loadPage({ bookingJson(8, "pending", 9), bookingJson(4, "pending", 9) });
        QCOMPARE(played(), 2);
        // A further page that shows nothing newer stays quiet too.
        env->clock.advanceSecs(3);
        // A total of 3 with two rows loaded keeps loadMore() from stopping early; the booking 3 it
        // brings is below the mark 8.
        loadPage({ bookingJson(8, "pending", 9), bookingJson(4, "pending", 9) }, 3);
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(3, "pending", 9) }, 3));
        QVERIFY(settle(provider->loadMore(7)));
        QCOMPARE(played(), 2);
    }

    // Tests the limit at its edge: 1999 ms after the first sound a play is swallowed, at 2000 ms
    // it is heard. The swallowed one must not restart the wait, or the last play would come just 1
    // ms into a new one.
    void sound_atMostOncePerTwoSeconds()
    {
        NotificationSoundService &sound = NotificationSoundService::instance();
        sound.play();
        sound.play();
        QCOMPARE(played(), 1);
        env->clock.current = env->clock.current.addMSecs(1999);
        sound.play();
        QCOMPARE(played(), 1);
        env->clock.current = env->clock.current.addMSecs(1);
        sound.play();
        QCOMPARE(played(), 2);
    }

    void overtakenLoads_latestAppliesAlone()
    {
        // The first answer comes last and fails: it must neither set an error
        // nor end the loading of the newer load.
        backend->queue("GET", "/bookings.php", delayed(Reply::json(QByteArray(R"({"message":"Old"})"), 500), 400));
        // The answers take 400, 200 and 0 ms, so they arrive in the reverse order of the calls.
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(2) }, 1, 200));
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(3) }, 1));
        auto first = provider->load(7);
        // Waiting for the request to arrive before the next load ties each queued reply to the
        // call it is meant for.
        QVERIFY(backend->waitForRequests(1));
        auto second = provider->load(7);
        QVERIFY(backend->waitForRequests(2));
        auto third = provider->load(7);
        QVERIFY(settle(third));
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 3 });
        QVERIFY(!provider->isLoading());
        // The two older answers are let in after the newest was applied; list and error are then
        // checked once more, because a late answer could still overwrite them.
        QVERIFY(settle(second) && settle(first));
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 3 });
        QCOMPARE(provider->error(), std::optional<QString>());
    }

    void loadMore_droppedByALaterLoad()
    {
        QList<QJsonObject> first;
        for (int id = 1; id <= 50; ++id)
            first.append(bookingJson(id));
        loadPage(first, 80);
        // The page with booking 99 takes 300 ms, long enough for a full load to start and finish
        // before it.
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(99) }, 80, 300));
        auto more = provider->loadMore(7);
        // The flag is up as soon as loadMore() returns, before any answer.
        QVERIFY(provider->isLoadingMore());
        QVERIFY(backend->waitForRequests(2));
        loadPage({ bookingJson(7) }, 1);
        QVERIFY(settle(more));
        // Booking 99 belonged to the list that was replaced; appending it would mix two lists. The
        // flag must drop all the same, or further pages would look as if they were still loading.
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 7 });
        QVERIFY(!provider->isLoadingMore());
    }

    void loadFailures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("server message") << Reply::json(QByteArray(R"({"message":"Pharmacy blocked"})"), 403)
                                        << "Pharmacy blocked";
        // The reply is a 200 with a booking that cannot be parsed. There is no server message to
        // show, so the fixed text is used.
        QTest::newRow("unreadable page") << Reply::json(QByteArray(R"({"bookings":[{"status":1}]})"))
                                         << "Failed to load bookings";
    }
    void loadFailures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, error);
        // A good page comes first, so the test can show that a failed load sets the error and
        // leaves the earlier list in place.
        loadPage({ bookingJson(1) });
        backend->queue("GET", "/bookings.php", reply);
        QVERIFY(settle(provider->load(7)));
        QCOMPARE(provider->error(), std::optional<QString>(error));
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 1 });
        QVERIFY(!provider->isLoading());
    }

    void search_narrowsAtOnceAndReloadsAfterDebounce()
    {
        provider->setStatus(QStringLiteral("all"));
        loadPage({ bookingJson(1), bookingJson(2) });
        const int before = int(backend->requests().size());
        // The filter narrows the loaded list at once, and no request goes out yet; the reload
        // waits so that typing does not send one for each key.
        provider->setSearchQuery(QStringLiteral("patient 2"));
        QCOMPARE(idsOf(provider->filteredBookings()), QList<int> { 2 });
        QVERIFY(provider->isSearchReloadPending());
        QCOMPARE(backend->requests().size(), before);
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(2) }));
        // Fires the waiting reload now, which saves the test from sitting out the delay.
        provider->runPendingSearchReload();
        QVERIFY(backend->waitForRequests(before + 1));
        QCOMPARE(backend->lastRequest().query(QStringLiteral("search")), QStringLiteral("patient 2"));
        QVERIFY(!provider->isSearchReloadPending());
    }

    void updateStatus_replacesEntryLocally()
    {
        // The source "qr" is a field the status change does not mention; it shows later that the
        // entry was edited and not built from the request.
        QJsonObject qr = bookingJson(1, "pending", 4, 3);
        qr.insert(QStringLiteral("booking_source"), QStringLiteral("qr"));
        loadPage({ qr, bookingJson(2) });
        const BookingModel before = provider->bookings().first();
        const int requests = int(backend->requests().size());
        backend->on("POST", "/update_booking_status.php", Reply::json(QByteArray(R"({"success":true})")));
        auto f = provider->updateStatus(1, 7, QStringLiteral("confirmed"));
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        // One request means the list was changed in place after the server agreed, without
        // fetching it again.
        QCOMPARE(backend->requests().size(), requests + 1); // no reload
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"pharmacy_id":7,"booking_id":1,"status":"confirmed"})"));
        const BookingModel after = provider->bookings().first();
        QCOMPARE(after.status, QStringLiteral("confirmed"));
        QVERIFY(after.isQrBooking());
        // Putting the old status back must give the old model exactly, so no other field may have
        // changed.
        QCOMPARE(after.withStatus(before.status), before);
    }

    void changes_refusalsAndFailures_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("outcome");
        // "error" is what the provider shows in the list, "message" is what the failed future
        // carries. They differ when the server answers 500: the list shows a fixed text and the
        // future keeps "Down".
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        const Reply ok = Reply::json(QByteArray(R"({"success":true})"));
        const Reply refusedWithMessage = Reply::json(QByteArray(R"({"success":false,"message":"Slot taken"})"));
        const Reply refusedSilently = Reply::json(QByteArray(R"({"success":false})"));
        // The text "true" is neither a clear yes nor a clear no, so the change is treated as
        // perhaps made.
        const Reply successAsText = Reply::json(QByteArray(R"({"success":"true"})"));
        const Reply down = Reply::json(QByteArray(R"({"success":false,"message":"Down"})"), 500);
        // The connection closes without an answer, so the client cannot know whether the server
        // acted on the request.
        Reply dropped;
        dropped.drop = true;
        QTest::newRow("status refused") << "status" << refusedWithMessage << int(refused) << "Slot taken"
                                        << "Slot taken";
        QTest::newRow("status refused, no message")
            << "status" << refusedSilently << int(refused) << "Status change rejected" << QString();
        QTest::newRow("status failed") << "status" << down << int(refused) << "Failed to update status"
                                       << "Down";
        QTest::newRow("status success as text") << "status" << successAsText << int(unknown) << QString() << QString();
        QTest::newRow("status dropped") << "status" << dropped << int(unknown) << QString() << QString();
        // These three share their rows because they reload after success. A status change does
        // not, and its success has a test of its own above.
        for (const char *change : { "payment", "reschedule", "delete" }) {
            // For these changes one text serves both a refusal without a message and a server
            // failure; a status change has a different text for each.
            const QString fixed = QString::fromLatin1(change) == QLatin1String("payment") ? "Failed to update payment"
                : QString::fromLatin1(change) == QLatin1String("reschedule") ? "Failed to reschedule booking"
                                                                             : "Failed to delete booking";
            QTest::addRow("%s done reloads", change) << change << ok << int(done) << QString() << QString();
            QTest::addRow("%s refused", change) << change << refusedWithMessage << int(refused) << "Slot taken"
                                                << "Slot taken";
            QTest::addRow("%s refused, no message", change)
                << change << refusedSilently << int(refused) << fixed << QString();
            QTest::addRow("%s failed", change) << change << down << int(refused) << fixed << "Down";
            QTest::addRow("%s success as text reloads", change)
                << change << successAsText << int(unknown) << QString() << QString();
            QTest::addRow("%s dropped reloads", change) << change << dropped << int(unknown) << QString() << QString();
        }
    }
    void changes_refusalsAndFailures()
    {
        QFETCH(QString, change);
        QFETCH(Reply, reply);
        QFETCH(int, outcome);
        QFETCH(QString, error);
        QFETCH(QString, message);
        loadPage({ bookingJson(1) });
        backend->on("POST", "/update_booking_status.php", reply);
        backend->on("POST", "/update_booking.php", reply);
        backend->on("POST", "/delete_booking.php", reply);
        // Booking 2 is missing from the list loaded before, so its presence afterwards proves that
        // a reload took place and was applied.
        backend->on("GET", "/bookings.php", bookingsReply({ bookingJson(1), bookingJson(2) }));
        const int before = int(backend->requests().size());
        Future<QJsonObject> f = change == QLatin1String("status")
            ? provider->updateStatus(1, 7, QStringLiteral("confirmed"))
            : change == QLatin1String("payment") ? provider->updatePayment(1, QStringLiteral("paid"), 7, 300)
            : change == QLatin1String("reschedule")
            ? provider->rescheduleBooking(QStringLiteral("2025-03-06"), 1, QStringLiteral("10:00:00"), 7)
            : provider->deleteBooking(1, 7);
        QVERIFY(settle(f));
        // settle() just tells that the future finished. An unknown outcome is reported as a
        // failure too, and isUnknownOutcome() tells it from a refusal.
        QCOMPARE(f.isFailed(), outcome != done);
        switch (Outcome(outcome)) {
        case done:
            // Reloaded before the change completed.
            QCOMPARE(backend->requests().size(), before + 2);
            QCOMPARE(idsOf(provider->bookings()), (QList<int> { 1, 2 }));
            QCOMPARE(provider->error(), std::optional<QString>());
            break;
        case refused:
            QVERIFY(!f.error().isUnknownOutcome());
            QCOMPARE(f.error().message, message);
            // One request: after a clear refusal nothing changed on the server, so there is no
            // reload and the old entry stays pending.
            QCOMPARE(backend->requests().size(), before + 1);
            QCOMPARE(provider->error(), std::optional<QString>(error));
            QCOMPARE(provider->bookings().first().status, QStringLiteral("pending"));
            break;
        case unknown:
            // It may have been made: the reloaded list shows whether, before the change completes.
            QVERIFY(f.error().isUnknownOutcome());
            QCOMPARE(backend->requests().size(), before + 2);
            QCOMPARE(idsOf(provider->bookings()), (QList<int> { 1, 2 }));
            QCOMPARE(provider->error(), std::optional<QString>());
            break;
        }
    }

    void poll_knownIdsComeFromThePollsOwnQuery()
    {
        provider->setDoctorFilter(4);
        loadPage({ bookingJson(1) });
        // Booking 2 (another doctor) exists before the section opened: the poll learns it silently.
        startPollingKnowing({ bookingJson(2, "pending", 9), bookingJson(1) });
        // The poll asks for the newest 20 pending bookings and leaves out the doctor filter, so
        // news of other doctors is noticed as well.
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("pharmacy_id=7&limit=20&offset=0&status=pending"));
        QVERIFY(provider->isPollTimerActive());
        // The first poll answer just sets the known ids; booking 2 is not added to the list.
        QCOMPARE(provider->bookings().size(), 1);

        tick(bookingsReply({ bookingJson(2, "pending", 9), bookingJson(1) }));
        QCOMPARE(played(), 0);
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 1 });

        // A new booking of another doctor: one alert, listed but hidden, and the total stays.
        tick(bookingsReply({ bookingJson(3, "pending", 9), bookingJson(2, "pending", 9), bookingJson(1) }));
        QCOMPARE(played(), 1);
        QCOMPARE(idsOf(provider->bookings()), (QList<int> { 3, 1 }));
        QCOMPARE(idsOf(provider->filteredBookings()), QList<int> { 1 });
        // The list was loaded without a total, so it starts at 0, and a booking hidden by the
        // doctor filter does not raise it.
        QCOMPARE(provider->totalCount(), 0);
        QCOMPARE(provider->nextOffset(), 1);

        // One of the filtered doctor raises the total; the offset stays.
        env->clock.advanceSecs(5);
        tick(bookingsReply(
            { bookingJson(4), bookingJson(3, "pending", 9), bookingJson(2, "pending", 9), bookingJson(1) }));
        QCOMPARE(played(), 2);
        // Neither 4 nor 1 has a slot, so they keep the order of the list, newest first.
        QCOMPARE(idsOf(provider->filteredBookings()), (QList<int> { 4, 1 }));
        QCOMPARE(provider->totalCount(), 1);
        QCOMPARE(provider->nextOffset(), 1);
    }

    void poll_ringsOnlyForBookingsMadeAfterTheFirstRead_onAListBeyondOnePage()
    {
        // 60 bookings, newest first: 60..45 pending, 44..11 confirmed, 10..1
        // pending again, so the poll's newest 20 pending reach past the first
        // page of 50 (60..11) into bookings the list has not loaded.
        QMap<int, QString> status;
        for (int id = 1; id <= 60; ++id)
            status[id] = id >= 45 || id <= 10 ? QStringLiteral("pending") : QStringLiteral("confirmed");
        // The default filter's list on the backend, newest first: every booking but the cancelled.
        auto listed = [&status] {
            QList<int> out;
            for (auto it = status.constEnd(); it != status.constBegin();) {
                --it;
                if (it.value() != QLatin1String("cancelled"))
                    out.append(it.key());
            }
            return out;
        };
        auto page = [&](int offset) {
            QList<QJsonObject> out;
            for (int id : listed().mid(offset, BookingProvider::kPageSize))
                out.append(bookingJson(id, status[id]));
            return out;
        };
        // Plays the server's side of the poll query. At the start it gives the 16 bookings 60 to
        // 45 and then 10 to 7, which makes 20. When one of the upper ones stops being pending, the
        // next older one moves in, first 6, then 5, then 4.
        auto newestPending = [&status] {
            QList<QJsonObject> out;
            const QList<int> ids = status.keys();
            for (qsizetype i = ids.size() - 1; i >= 0 && out.size() < BookingProvider::kPollSize; --i)
                if (status[ids[i]] == QLatin1String("pending"))
                    out.append(bookingJson(ids[i]));
            return out;
        };
        // Changes the booking through the provider first and then in the map that stands for the
        // server, so that later answers agree with what the provider has done.
        auto change = [&](int id, const QString &to) {
            backend->queue("POST", "/update_booking_status.php", Reply::json(QByteArray(R"({"success":true})")));
            QVERIFY(settle(provider->updateStatus(id, 7, to)));
            status[id] = to;
        };

        loadPage(page(0), 60);
        QCOMPARE(provider->bookings().size(), 50);
        startPollingKnowing(newestPending());
        QCOMPARE(played(), 0);

        // Two confirmations from the row menu: 6 and 5, pending all along, slide into the window.
        change(60, QStringLiteral("confirmed"));
        tick(bookingsReply(newestPending()));
        change(59, QStringLiteral("confirmed"));
        tick(bookingsReply(newestPending()));
        // A cancellation: 4 slides in as well.
        change(58, QStringLiteral("cancelled"));
        tick(bookingsReply(newestPending()));
        QCOMPARE(played(), 0);
        // The status changes did not touch the total, not even the cancellation, and none of the
        // older bookings that moved into the poll was inserted.
        QCOMPARE(provider->totalCount(), 60);
        QCOMPARE(provider->bookings().size(), 50);
        // Booking 60 was confirmed in place and did not lose its position.
        QCOMPARE(provider->bookings().first().bookingId, 60);
        QCOMPARE(provider->nextOffset(), 50);

        // The next page brings the older ones in their place, still quietly.
        backend->queue("GET", "/bookings.php", bookingsReply(page(50), int(listed().size())));
        QVERIFY(settle(provider->loadMore(7)));
        QCOMPARE(provider->bookings().last().bookingId, 1);
        QCOMPARE(played(), 0);

        // An offline spell; two bookings are made meanwhile, and a confirmation
        // lets 3 slide in. Back online: one alert, the two new on top.
        tick(Reply { 502, QByteArray("text/html"), QByteArray("<h1>Bad Gateway</h1>") });
        // A dropped connection follows the 502, so both a bad answer and no answer at all have to
        // leave the mark at 60.
        tick([] {
            Reply r;
            r.drop = true;
            return r;
        }());
        status[61] = status[62] = QStringLiteral("pending");
        status[57] = QStringLiteral("confirmed");
        tick(bookingsReply(newestPending()));
        // Two new bookings in one answer make one sound, not two.
        QCOMPARE(played(), 1);
        // Each insert goes to the top: the answer's last new booking ends up first.
        QCOMPARE(idsOf(provider->bookings()).mid(0, 3), (QList<int> { 61, 62, 60 }));
        // 59 came with the last page, and the two inserted pending bookings pass the default
        // filter.
        QCOMPARE(provider->totalCount(), 59 + 2);
        // Clears the sound's limit again, so the quiet repeat shows that the mark has risen to 62.
        env->clock.advanceSecs(5);
        tick(bookingsReply(newestPending()));
        QCOMPARE(played(), 1);
        // Reopening the first page finds them again: seen, no news.
        loadPage(page(0), int(listed().size()));
        QCOMPARE(played(), 1);
        QCOMPARE(provider->highestSeenId(), std::optional<int>(62));
    }

    void poll_aBookingMadeAtThisDeskIsNoNews()
    {
        loadPage({ bookingJson(1) });
        startPollingKnowing({ bookingJson(1) });
        // Raises the mark to 2 for a booking made here. Without it the mark would stay at 1, and
        // the next poll would announce the desk's own booking.
        provider->noteSeen(2);
        tick(bookingsReply({ bookingJson(2), bookingJson(1) }));
        loadPage({ bookingJson(2), bookingJson(1) });
        QCOMPARE(played(), 0);
    }

    void poll_badTicksKeepTheKnownIds_data()
    {
        QTest::addColumn<Reply>("bad");
        QTest::newRow("server error") << Reply::json(QByteArray(R"({"message":"Down"})"), 500);
        QTest::newRow("success false") << Reply::json(QByteArray(R"({"success":false,"message":"Busy"})"));
        // Success without a list is a bad answer, not an empty list of bookings.
        QTest::newRow("no bookings") << Reply::json(QByteArray(R"({"success":true})"));
        QTest::newRow("unreadable") << Reply::json(QByteArray(R"({"success":true,"bookings":[{"status":2}]})"));
        QTest::newRow("connection dropped") << [] {
            Reply r;
            r.drop = true;
            return r;
        }();
    }
    void poll_badTicksKeepTheKnownIds()
    {
        QFETCH(Reply, bad);
        loadPage({ bookingJson(1) });
        // The poll now knows id 2, which the loaded list does not show. If a bad tick put the mark
        // back to the list's highest id, 1, the next good answer would ring and insert 2.
        startPollingKnowing({ bookingJson(1), bookingJson(2) });
        tick(bad);
        tick(bookingsReply({ bookingJson(1), bookingJson(2) }));
        QCOMPARE(played(), 0);
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 1 });
        // Bad answers do not end the polling, so it picks up again once the server is back.
        QVERIFY(provider->isPolling());
    }

    void poll_neverUndoesALocalChangeMadeAfterItWasSent()
    {
        loadPage({ bookingJson(1) }, 1);
        startPollingKnowing({ bookingJson(1) });
        backend->on("POST", "/update_booking_status.php", Reply::json(QByteArray(R"({"success":true})")));
        // The tick's answer (booking 1 still pending, and a new one) arrives after the confirmation.
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(5), bookingJson(1) }, std::nullopt, 400));
        auto poll = provider->pollNow();
        auto confirm = provider->updateStatus(1, 7, QStringLiteral("confirmed"));
        QVERIFY(settle(confirm));
        // Makes sure of the order under test: the confirmation is complete while the poll's answer
        // is still on its way.
        QVERIFY(!poll.isFinished());
        QVERIFY(settle(poll));
        QCOMPARE(idsOf(provider->bookings()), (QList<int> { 5, 1 }));
        QCOMPARE(provider->bookings().last().status, QStringLiteral("confirmed"));
    }

    void stopPolling_keepsPharmacy()
    {
        // No list was loaded, so the pharmacy id can have come from startPolling() alone, and
        // stopping must not clear it.
        startPollingKnowing({});
        provider->stopPolling();
        QVERIFY(!provider->isPolling());
        QVERIFY(!provider->isPollTimerActive());
        QCOMPARE(provider->pharmacyId(), std::optional<int>(7));
    }

    void sessionEnd_dropsEveryAnswerInFlight()
    {
        QList<QJsonObject> first;
        for (int id = 1; id <= 50; ++id)
            first.append(bookingJson(id));
        loadPage(first, 90);
        startPollingKnowing({ bookingJson(1) });
        // Leaves a search reload waiting, so the test can see that the end of the session cancels
        // it too.
        provider->setSearchQuery(QStringLiteral("x"));
        // Starts the count at zero, so the wait for 4 below means exactly the four calls that
        // follow.
        backend->clearRequests();
        // The three lists are queued in the order of the calls below: further page, poll, load.
        // Delays of 300 ms keep all of them, and the status change, open when the session ends.
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(60) }, 90, 300));
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(61), bookingJson(1) }, 1, 300));
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(62) }, 1, 300));
        backend->on("POST", "/update_booking_status.php", delayed(Reply::json(QByteArray(R"({"success":true})")), 300));
        auto more = provider->loadMore(7);
        auto poll = provider->pollNow();
        auto load = provider->load(7);
        auto change = provider->updateStatus(1, 7, QStringLiteral("cancelled"));
        // All four requests must have reached the backend before the reset; otherwise the test
        // would not cover answers already on their way.
        QVERIFY(backend->waitForRequests(4));

        provider->resetForSessionEnd();
        QVERIFY(!provider->isPolling() && !provider->isPollTimerActive());
        QVERIFY(!provider->isSearchReloadPending());
        // The futures still finish although their answers are dropped, so whoever waits on them is
        // not left hanging.
        QVERIFY(settle(more) && settle(poll) && settle(load) && settle(change));
        QVERIFY(provider->bookings().isEmpty());
        QCOMPARE(provider->totalCount(), 0);
        QCOMPARE(provider->nextOffset(), 0);
        QVERIFY(!provider->isLoading() && !provider->isLoadingMore());
        QCOMPARE(provider->statusFilter(), QStringLiteral("pending_confirmed"));
        QCOMPARE(provider->searchQuery(), QString());
        QCOMPARE(provider->pharmacyId(), std::optional<int>());
        // The backend made the change, yet nothing of it reaches the emptied list.
        QVERIFY(!change.isFailed());
        QCOMPARE(played(), 0);

        // The next pharmacy's first load raises no alert either.
        backend->queue("GET", "/bookings.php", bookingsReply({ bookingJson(70) }));
        QVERIFY(settle(provider->load(8)));
        QCOMPARE(idsOf(provider->bookings()), QList<int> { 70 });
        QCOMPARE(played(), 0);
    }
};

// Network replies and timers need an event loop but no window, so the tests run on a plain core
// application. The class is declared in a source file, which is why its generated moc code is
// included below.
QTEST_GUILESS_MAIN(TestBookingProvider)
#include "test_booking_provider.moc"
