/*
 * Checks how the booking, slot and doctor services turn calls into HTTP requests and JSON answers
 * into values or failures, against a fake backend. A test scripts a reply with on() or queue(),
 * calls a service, waits for its Future with settle(), then compares the recorded request and the
 * outcome. In the answer tests an empty expected error stands for success, so one column decides
 * whether the message or the value is compared. Bodies and queries are compared byte for byte, so
 * key order and number format count. init() must point the shared ApiService at the new backend
 * before a service is called.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "booking_service.h"
#include "doctor_service.h"
#include "fake_backend.h"
#include "slot_service.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using Reply = FakeBackend::Reply;

// QTest stores the cells of a data table by meta type, so a type of our own must be declared
// before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(BookingQuery)
Q_DECLARE_METATYPE(SlotQuery)
using BookingCall = std::function<Future<QJsonObject>(const BookingService &)>;
// Lets a data row carry the service call itself, so one test body can run several operations that
// take different arguments.
Q_DECLARE_METATYPE(BookingCall)

class TestClinicServices : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so it is also destroyed before env if cleanup() did not run.
    std::unique_ptr<FakeBackend> backend;

    // A template because the doctor changes return futures of different value types. The QTest
    // macros return from this helper only, so the calling test goes on after a mismatch here,
    // though it is still marked as failed.
    template <typename T> void expectFailure(const Future<T> &f, const QString &message)
    {
        // The future has to be finished before its state and error mean anything. settle() reports
        // that it finished, not that it succeeded.
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, message);
    }

private slots:
    // QTest runs this before every test function and again for every data row, so no scripted
    // reply or recorded request leaks from one row into the next.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // ApiService is one shared instance that outlives the backend of a row, so the address has
        // to be set again for every new backend.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the environment is still there while the
        // backend goes away.
        backend.reset();
        env.reset();
    }

    void getBookings_query_data()
    {
        QTest::addColumn<BookingQuery>("query");
        QTest::addColumn<QByteArray>("expected");
        // Each criterion is set to its "no filter" value: "all", an empty text or 0. None may
        // appear in the query; only pharmacy_id and the paging pair remain, with limit 200 and
        // offset 0 coming from the defaults of BookingQuery.
        BookingQuery unset;
        unset.status = QStringLiteral("all");
        unset.search = QString();
        unset.date = QString();
        unset.doctorId = 0;
        QTest::newRow("all, empty search and date, doctor 0")
            << unset << QByteArray("pharmacy_id=7&limit=200&offset=0");
        // Only status and limit differ from the defaults. The limit takes its fixed place before
        // the status although it is assigned after it.
        BookingQuery poll;
        poll.status = QStringLiteral("pending");
        poll.limit = 20;
        QTest::newRow("poll") << poll << QByteArray("pharmacy_id=7&limit=20&offset=0&status=pending");
        // Holds characters that would break a query if sent raw: the comma becomes %2C, & becomes
        // %26, the space %20 and + becomes %2B. An unescaped & would end the search value after
        // "A", and a bare + is often read as a space.
        BookingQuery every;
        every.status = QStringLiteral("pending,confirmed");
        every.search = QStringLiteral("A&B +91");
        every.date = QStringLiteral("2025-03-05");
        every.doctorId = 4;
        every.patientId = 11;
        every.limit = 50;
        every.offset = 100;
        QTest::newRow("every criterion, in order")
            << every
            << QByteArray("pharmacy_id=7&limit=50&offset=100&status=pending%2Cconfirmed&search=A%26B%20%2B91"
                          "&date=2025-03-05&doctor_id=4&patient_id=11");
        // The status is left at its default here, which must add no parameter, just as the
        // explicit "all" adds none.
        BookingQuery patientOnly;
        patientOnly.patientId = 11;
        QTest::newRow("patient history") << patientOnly << QByteArray("pharmacy_id=7&limit=200&offset=0&patient_id=11");
    }
    void getBookings_query()
    {
        QFETCH(BookingQuery, query);
        QFETCH(QByteArray, expected);
        // The answer has neither "success" nor "total_count". A list alone is enough for a good
        // answer.
        backend->on("GET", "/bookings.php", Reply::json(QByteArray(R"({"bookings":[{"booking_id":1}]})")));
        auto f = BookingService().getBookings(7, query);
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        // The raw query is compared, not a decoded one, so both the escaping and the order of the
        // parameters are checked.
        QCOMPARE(backend->lastRequest().rawQuery, expected);
        QCOMPARE(f.value().bookings.size(), 1);
        // A missing total reads as 0 and is not replaced by the number of rows, which is 1 here.
        QCOMPARE(f.value().totalCount, 0);
    }

    // The total column counts only for rows with an empty error; the failing rows carry 0 as a
    // filler.
    void getBookings_answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("total");
        const QString unreadable = BookingService::unreadableAnswer();
        QTest::newRow("refusal with status 200 fails with its message")
            << 200 << QByteArray(R"({"success":false,"message":"Nope"})") << "Nope" << 0;
        QTest::newRow("refusal without a message")
            << 200 << QByteArray(R"({"success":false,"bookings":[]})") << unreadable << 0;
        // An ordinary literal is used because a raw one would not turn the escapes into
        // characters. The message is a right-to-left override, a bell and a space: not empty, yet
        // nothing a user could read, so the general text must replace it.
        QTest::newRow("refusal whose message shows nothing")
            << 200 << QByteArray("{\"success\":false,\"message\":\"\u202E\007 \"}") << unreadable << 0;
        // Only the JSON value true counts as success. The text "true" spoils the answer even
        // though a valid list comes with it.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","bookings":[]})") << unreadable << 0;
        // Without a list, "success":true has to vouch for the answer. A total of 0 does not do so,
        // while the next row, with success and no list, passes as an empty page.
        QTest::newRow("no list") << 200 << QByteArray(R"({"total_count":0})") << unreadable << 0;
        QTest::newRow("success without a list is an empty page")
            << 200 << QByteArray(R"({"success":true})") << QString() << 0;
        // A total sent as text is still read as a number: "12" gives 12. It may exceed the one row
        // carried, since a page can be part of a longer list.
        QTest::newRow("text total") << 200 << QByteArray(R"({"bookings":[{"booking_id":1}],"total_count":"12"})")
                                    << QString() << 12;
        // Id 1 comes first and third, so the check for repeats must look beyond neighbouring rows.
        // The whole page is refused, not just the second copy.
        QTest::newRow("a booking twice") << 200
                                         << QByteArray(
                                                R"({"bookings":[{"booking_id":1},{"booking_id":2},{"booking_id":1}]})")
                                         << unreadable << 0;
        // Two rows against a total of 1 contradict each other, so neither figure is used.
        QTest::newRow("more rows than the total")
            << 200 << QByteArray(R"({"bookings":[{"booking_id":1},{"booking_id":2}],"total_count":1})") << unreadable
            << 0;
        // The query starts at offset 0, where a total of 30 must bring some rows. Taking this as
        // an empty page would show "no bookings" to a pharmacy that has 30.
        QTest::newRow("a total of rows, none carried")
            << 200 << QByteArray(R"({"bookings":[],"total_count":30})") << unreadable << 0;
        QTest::newRow("no rows, no total") << 200 << QByteArray(R"({"bookings":[],"total_count":0})") << QString() << 0;
        QTest::newRow("status 400 carries the message")
            << 400 << QByteArray(R"({"success":false,"message":"Bad pharmacy"})") << "Bad pharmacy" << 0;
        // The mobile is a number where a text is expected. One such entry fails the whole answer
        // instead of being skipped without notice.
        QTest::newRow("entry of the wrong kind")
            << 200 << QByteArray(R"({"bookings":[{"patient_mobile":98}]})") << BookingService::unreadableAnswer() << 0;
    }
    void getBookings_answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(int, total);
        backend->on("GET", "/bookings.php", Reply::json(answer, status));
        auto f = BookingService().getBookings(7);
        QVERIFY(settle(f));
        // The outcome is compared before f.value() or f.error() is read, so the branch below reads
        // the side that exists.
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
        else
            QCOMPARE(f.value().totalCount, total);
    }

    // Each row pairs a path and an exact body with the call that must produce them. The ids differ
    // (booking 31, pharmacy 7), so two swapped arguments show up in the body.
    void bookingChanges_bodies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<BookingCall>("call");
        using Call = BookingCall;
        // The booking id comes first and the pharmacy id second, the opposite of their order in
        // the body. Both are plain numbers, so the compiler would not notice a swap.
        QTest::newRow("delete") << "/delete_booking.php" << QByteArray(R"({"pharmacy_id":7,"booking_id":31})")
                                << Call([](const BookingService &s) { return s.deleteBooking(31, 7); });
        QTest::newRow("status") << "/update_booking_status.php"
                                << QByteArray(R"({"pharmacy_id":7,"booking_id":31,"status":"confirmed"})")
                                << Call([](const BookingService &s) {
                                       return s.updateStatus(31, 7, QStringLiteral("confirmed"));
                                   });
        // The amount is passed as the integer 300 but must go out as 300.0. A JSON writer that
        // shortens whole numbers to 300 would fail this row.
        QTest::newRow("payment, whole amount as a real")
            << "/update_booking.php"
            << QByteArray(
                   R"({"action":"payment","pharmacy_id":7,"booking_id":31,"paid_amount":300.0,"payment_status":"paid"})")
            << Call([](const BookingService &s) { return s.updatePayment(31, QStringLiteral("paid"), 7, 300); });
        // With no slot given, slot_id is left out altogether; it is not sent as 0 or null.
        QTest::newRow("reschedule without slot")
            << "/update_booking.php"
            << QByteArray(R"({"action":"reschedule","pharmacy_id":7,"booking_id":31,"booking_date":"2025-03-06",)"
                          R"("booking_time":"10:30:00"})")
            << Call([](const BookingService &s) {
                   return s.rescheduleBooking(QStringLiteral("2025-03-06"), 31, QStringLiteral("10:30:00"), 7);
               });
        // The extra last argument, 12, is the only difference from the row above and adds slot_id
        // at the end of the body.
        QTest::newRow("reschedule with slot")
            << "/update_booking.php"
            << QByteArray(R"({"action":"reschedule","pharmacy_id":7,"booking_id":31,"booking_date":"2025-03-06",)"
                          R"("booking_time":"10:30:00","slot_id":12})")
            << Call([](const BookingService &s) {
                   return s.rescheduleBooking(QStringLiteral("2025-03-06"), 31, QStringLiteral("10:30:00"), 7, 12);
               });
    }
    void bookingChanges_bodies()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(BookingCall, call);
        // The change operations hand back a refusal unchanged: the holder judges it.
        backend->on("POST", path, Reply::json(QByteArray(R"({"success":false,"message":"Locked"})")));
        // The temporary service is gone at the end of this statement, before the answer is
        // awaited, so the returned future has to complete without it.
        auto f = call(BookingService());
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(backend->lastRequest().path, path);
        QCOMPARE(backend->lastRequest().body, body);
        QCOMPARE(f.value().value(QStringLiteral("message")).toString(), QStringLiteral("Locked"));
    }

    // Pharmacy, doctor, limit and offset lead every body. What follows depends on the query:
    // expired, the date with an optional end, or a null date.
    void getSlots_body_data()
    {
        QTest::addColumn<SlotQuery>("query");
        QTest::addColumn<QByteArray>("expected");
        SlotQuery oneDay;
        oneDay.date = QStringLiteral("2025-03-05");
        QTest::newRow("one date") << oneDay
                                  << QByteArray(R"({"pharmacy_id":7,"doctor_id":4,"limit":200,"offset":0,)"
                                                R"("date":"2025-03-05"})");
        // Starts as a copy of oneDay, so date_to is the only thing that changes.
        SlotQuery range = oneDay;
        range.dateTo = QStringLiteral("2025-05-04");
        QTest::newRow("range") << range
                               << QByteArray(R"({"pharmacy_id":7,"doctor_id":4,"limit":200,"offset":0,)"
                                             R"("date":"2025-03-05","date_to":"2025-05-04"})");
        // Still carries both dates from range, and neither may be sent: the body ends in
        // "expired":1, a number and not true. Offset 200 with limit 200 asks for the second page.
        SlotQuery expired = range;
        expired.expired = true;
        expired.offset = 200;
        QTest::newRow("expired wins over dates")
            << expired << QByteArray(R"({"pharmacy_id":7,"doctor_id":4,"limit":200,"offset":200,"expired":1})");
        // The date key stays in the body with the value null, unlike date_to, which is left out
        // when unset.
        QTest::newRow("no date sends null")
            << SlotQuery() << QByteArray(R"({"pharmacy_id":7,"doctor_id":4,"limit":200,"offset":0,"date":null})");
    }
    void getSlots_body()
    {
        QFETCH(SlotQuery, query);
        QFETCH(QByteArray, expected);
        // "is_booked" comes as the text "1" and must read as true. One row with a total of 9 is a
        // normal partial page.
        backend->on("POST", "/slots.php",
            Reply::json(QByteArray(R"({"slots":[{"slot_id":3,"start_time":"09:00:00","end_time":"09:15:00",)"
                                   R"("slot_date":"2025-03-05","is_booked":"1","slot_number":1}],"total_count":9})")));
        // The doctor (4) comes before the pharmacy (7) in the call, while the body has them the
        // other way round.
        auto f = SlotService().getSlots(4, 7, query);
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(backend->lastRequest().body, expected);
        QCOMPARE(f.value().slotList.size(), 1);
        // The seconds are dropped for display: 09:00:00 and 09:15:00 become "09:00 - 09:15".
        QCOMPARE(f.value().slotList[0].displayTime(), QStringLiteral("09:00 - 09:15"));
        QVERIFY(f.value().slotList[0].isBooked);
        QCOMPARE(f.value().totalCount, 9);
    }

    // There is no column for the total, because every row that succeeds expects an empty list and
    // a total of 0.
    void getSlots_answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        const QString unreadable = SlotService::unreadableAnswer();
        QTest::newRow("refusal with 200 fails with its message")
            << 200 << QByteArray(R"({"success":false,"message":"No slots"})") << "No slots";
        QTest::newRow("refusal without a message") << 200 << QByteArray(R"({"success":false})") << unreadable;
        QTest::newRow("no list") << 200 << QByteArray(R"({"total_count":0})") << unreadable;
        QTest::newRow("success without a list") << 200 << QByteArray(R"({"success":true})") << QString();
        // Both rows have id 5, and the page is refused as a whole.
        QTest::newRow("a slot twice") << 200 << QByteArray(R"({"slots":[{"slot_id":5},{"slot_id":5}]})") << unreadable;
        QTest::newRow("more rows than the total")
            << 200 << QByteArray(R"({"slots":[{"slot_id":5},{"slot_id":6}],"total_count":1})") << unreadable;
        QTest::newRow("a total of rows, none carried")
            << 200 << QByteArray(R"({"slots":[],"total_count":30})") << unreadable;
        QTest::newRow("refusal with 400 fails with its message")
            << 400 << QByteArray(R"({"success":false,"message":"No slots"})") << "No slots";
        QTest::newRow("total as text") << 200 << QByteArray(R"({"slots":[],"total_count":"12"})")
                                       << SlotService::unreadableAnswer();
    }
    void getSlots_answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        backend->on("POST", "/slots.php", Reply::json(answer, status));
        SlotQuery oneDay;
        oneDay.date = QStringLiteral("2025-03-05");
        auto f = SlotService().getSlots(4, 7, oneDay);
        QVERIFY(settle(f));
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
        else
            QVERIFY(f.value().slotList.isEmpty() && f.value().totalCount == 0);
        // One call makes one request in every row, so a refusal or an unreadable answer is not
        // retried behind the caller's back.
        QCOMPARE(backend->requests().size(), 1);
    }

    // The add column picks the operation, so both share one test body. An empty error again means
    // success.
    void slotChanges_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("add done") << true << QByteArray(R"({"success":true,"created":8})") << QString();
        QTest::newRow("add refused with message")
            << true << QByteArray(R"({"success":false,"message":"Slots overlap"})") << "Slots overlap";
        // Without a message from the server, each operation has its own fallback text; compare the
        // delete rows below.
        QTest::newRow("add refused without message")
            << true << QByteArray(R"({"success":false})") << "Failed to add slots";
        QTest::newRow("delete done") << false << QByteArray(R"({"success":true})") << QString();
        QTest::newRow("delete refused with message")
            << false << QByteArray(R"({"success":false,"message":"Slot 5 is booked"})") << "Slot 5 is booked";
        // The number 5 is not turned into the text "5"; a message that is not a text counts as
        // missing.
        QTest::newRow("delete refused, message not a text")
            << false << QByteArray(R"({"success":false,"message":5})") << "Failed to delete slots";
    }
    void slotChanges()
    {
        QFETCH(bool, add);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        backend->on("POST", add ? "/add_slots.php" : "/delete_slots.php", Reply::json(answer));
        const SlotService service;
        // The duration is 15 and the times go out as given, "09:00" without seconds. Slot ids 5
        // and 6 must arrive as a JSON list of numbers.
        auto f = add
            ? service.addSlots(4, 7, QStringLiteral("2025-03-05"), 15, QStringLiteral("09:00"), QStringLiteral("12:30"))
            : service.deleteSlots(4, 7, { 5, 6 });
        QVERIFY(settle(f));
        // Checked before the outcome, so the refused rows prove the request body as well.
        QCOMPARE(backend->lastRequest().body,
            add ? QByteArray(R"({"pharmacy_id":7,"doctor_id":4,"slot_date":"2025-03-05","slot_duration":15,)"
                             R"("start_time":"09:00","end_time":"12:30"})")
                : QByteArray(R"({"pharmacy_id":7,"doctor_id":4,"slot_ids":[5,6]})"));
        QCOMPARE(f.isFailed(), !error.isEmpty());
        // On success the value is the complete answer object, so extra fields such as "created":8
        // reach the caller.
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
        else
            QCOMPARE(f.value(), QJsonDocument::fromJson(answer).object());
    }

    // The count column is compared only when the error is empty.
    void getDoctors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("count");
        QTest::newRow("list") << 200 << QByteArray(R"({"success":true,"doctors":[{"doctor_id":1},{"doctor_id":2}]})")
                              << QString() << 2;
        const QString unreadable = DoctorService::unreadableAnswer();
        QTest::newRow("refusal fails with its message")
            << 200 << QByteArray(R"({"success":false,"message":"Session expired"})") << "Session expired" << 0;
        // A line break and a left-to-right isolate print nothing, so this message is replaced by
        // the general text too.
        QTest::newRow("refusal whose message shows nothing")
            << 200 << QByteArray("{\"success\":false,\"message\":\"\n\u2066\"}") << unreadable << 0;
        QTest::newRow("no list") << 200 << QByteArray(R"({"count":4})") << unreadable << 0;
        // The same null list gives two outcomes: alone it is unreadable, but with "success":true
        // in the next row it means there are no doctors.
        QTest::newRow("null list") << 200 << QByteArray(R"({"doctors":null})") << unreadable << 0;
        QTest::newRow("success with a null list is no doctors")
            << 200 << QByteArray(R"({"success":true,"doctors":null})") << QString() << 0;
        QTest::newRow("a doctor twice") << 200
                                        << QByteArray(
                                               R"({"doctors":[{"doctor_id":1},{"doctor_id":2},{"doctor_id":1}]})")
                                        << unreadable << 0;
        // Neither entry has an id. If two missing ids counted as equal, the second doctor would be
        // taken for a repeat and the answer refused; both must be kept, hence 2.
        QTest::newRow("doctors without ids repeat nothing")
            << 200 << QByteArray(R"({"doctors":[{"doctor_name":"A"},{"doctor_name":"B"}]})") << QString() << 2;
        QTest::newRow("doctors not a list")
            << 200 << QByteArray(R"({"doctors":"x"})") << DoctorService::unreadableAnswer() << 0;
        QTest::newRow("entry not an object")
            << 200 << QByteArray(R"({"doctors":[3]})") << DoctorService::unreadableAnswer() << 0;
        // The answer has no "success" field. The status 500 alone makes it a failure, and its
        // message is still used.
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"Down"})") << "Down" << 0;
    }
    void getDoctors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(int, count);
        backend->on("GET", "/doctors.php", Reply::json(answer, status));
        auto f = DoctorService().getDoctors(7);
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("pharmacy_id=7"));
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, error);
        else
            QCOMPARE(f.value().size(), count);
    }

    // The fee is sent as text and keeps at least one decimal, so 500 gives "500.0" and not "500".
    void feeText_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 500.0 << "500.0";
        QTest::newRow("fraction") << 250.5 << "250.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        // A value that is not a number falls back to "0.0", so "nan" cannot end up in a request.
        QTest::newRow("nan") << std::nan("") << "0.0";
    }
    void feeText()
    {
        QFETCH(double, fee);
        QFETCH(QString, expected);
        QCOMPARE(DoctorService::feeText(fee), expected);
    }

    void addDoctor_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("id");
        QTest::newRow("integer id") << QByteArray(R"({"success":true,"doctor_id":12})") << QString() << 12;
        QTest::newRow("id as text") << QByteArray(R"({"success":true,"doctor_id":"12"})") << QString() << 12;
        // The server said the doctor was added, so the missing id does not turn it into a failure;
        // the id is simply 0.
        QTest::newRow("no id") << QByteArray(R"({"success":true})") << QString() << 0;
        // Neither done nor refused: the doctor may exist, so the failure says nothing of the server's.
        QTest::newRow("success as text is of unknown outcome")
            << QByteArray(R"({"success":"true","message":"Check the name"})") << "Invalid response from server" << 0;
        QTest::newRow("refused without message") << QByteArray(R"({"success":false})") << "Failed to add doctor" << 0;
        // Bodies the client fills in itself: no doctor id 0 of a doctor that may exist.
        QTest::newRow("empty 200 is of unknown outcome") << QByteArray() << "Invalid response from server" << 0;
        QTest::newRow("bare array is of unknown outcome") << QByteArray("[]") << "Invalid response from server" << 0;
    }
    void addDoctor()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(int, id);
        backend->on("POST", "/doctors.php", Reply::json(answer));
        // The draft is filled by position: name, specialization, qualification, mobile number,
        // fee. The two empty texts are still sent, as "".
        auto f = DoctorService().addDoctor(
            { QStringLiteral("Dr. Mehta"), QStringLiteral("ENT"), QString(), QString(), 300 });
        QVERIFY(settle(f));
        QCOMPARE(backend->lastRequest().body,
            QByteArray(R"({"action":"add","doctor_name":"Dr. Mehta","specialization":"ENT","qualification":"",)"
                       R"("mobile_number":"","consultation_fee":"300.0"})"));
        QCOMPARE(f.isFailed(), !error.isEmpty());
        if (f.isFailed()) {
            QCOMPARE(f.error().message, error);
            // Only the invalid-answer failure may carry the unknown-outcome mark. A plain refusal
            // must not, since there the server did say that nothing was added.
            QCOMPARE(f.error().isUnknownOutcome(), error == QLatin1String("Invalid response from server"));
        } else {
            QCOMPARE(f.value(), id);
        }
    }

    // The three queued replies are used in order, one for each of the next three requests, so the
    // calls below must keep this sequence.
    void editAndDeleteDoctor()
    {
        backend->queue("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":true})")));
        backend->queue("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":false})")));
        backend->queue(
            "POST", "/doctors.php", Reply::json(QByteArray(R"({"success":false,"message":"Has bookings"})")));
        const DoctorService service;
        // The doctor id goes out as the text "7", while the bookings and slots send their ids as
        // numbers.
        auto edit = service.updateDoctor(7,
            { QStringLiteral("Dr. Rao"), QStringLiteral("Skin"), QStringLiteral("MD"), QStringLiteral("98"), 250.5 });
        QVERIFY(settle(edit));
        QVERIFY(!edit.isFailed());
        QCOMPARE(backend->lastRequest().body,
            QByteArray(R"({"action":"edit","doctor_id":"7","doctor_name":"Dr. Rao","specialization":"Skin",)"
                       R"("qualification":"MD","mobile_number":"98","consultation_fee":"250.5"})"));
        // An empty draft is still sent. It takes the second reply, which leaves "Has bookings" for
        // the delete that follows.
        expectFailure(service.updateDoctor(7, {}), QStringLiteral("Failed to update doctor"));
        auto remove = service.deleteDoctor(7);
        expectFailure(remove, QStringLiteral("Has bookings"));
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"action":"delete","doctor_id":"7"})"));
        // The queue is used up by now, so this standing reply answers the last delete, whose
        // refusal has no message.
        backend->on("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":false})")));
        expectFailure(service.deleteDoctor(7), QStringLiteral("Failed to delete doctor"));
    }
};

// No widgets are used, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestClinicServices)
#include "test_clinic_services.moc"
