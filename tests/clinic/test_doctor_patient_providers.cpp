/*
 * Checks how the doctor and patient providers keep their lists, errors and loading flags while
 * requests succeed, fail, overtake one another or outlive a session. Replies are queued in the
 * order the requests will arrive, so a test that has several requests in flight waits for the
 * backend to receive one before it starts the next where their order matters. A provider's load
 * reports failure through error(), while its changes report it through the returned future. The
 * last test registers the whole clinic in an AppContext and ends the session by signal.
 */
#include "api_service.h"
#include "app_context.h"
#include "backend_test_support.h"
#include "booking_provider.h"
#include "clinic_registration.h"
#include "clinic_test_support.h"
#include "doctor_provider.h"
#include "fake_backend.h"
#include "patient_filters.h"
#include "patient_provider.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QTest>

using Reply = FakeBackend::Reply;

// The data tables below have columns of these optional types, where an empty value means "not
// sent" or "no filter".
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace
{

// Names follow from the ids, so 2 gives "Dr. 2". A delay holds the answer back, which keeps a
// request in flight while the test does something else.
Reply doctorsReply(std::initializer_list<int> ids, int delayMs = 0)
{
    QJsonArray list;
    for (int id : ids)
        list.append(QJsonObject {
            { QStringLiteral("doctor_id"), id }, { QStringLiteral("doctor_name"), QStringLiteral("Dr. %1").arg(id) } });
    return delayed(
        Reply::json(QJsonObject { { QStringLiteral("success"), true }, { QStringLiteral("doctors"), list } }), delayMs);
}

// Keeps the list's order, so comparing ids also checks the order of the rows.
QList<int> doctorIds(const QList<DoctorModel> &doctors)
{
    QList<int> ids;
    for (const DoctorModel &d : doctors)
        ids.append(d.doctorId);
    return ids;
}

// An empty name or mobile is filled in from the id, padded to five digits: id 3 gives "Patient 3"
// and "9000000003". Gender and code default to JSON null, not to an empty text.
QJsonObject patientJson(int id, const QString &name = QString(), const QString &mobile = QString(),
    const QJsonValue &gender = QJsonValue(), int bookings = 0, const QJsonValue &code = QJsonValue())
{
    return QJsonObject { { QStringLiteral("patient_id"), id },
        { QStringLiteral("patient_name"), name.isEmpty() ? QStringLiteral("Patient %1").arg(id) : name },
        { QStringLiteral("mobile_number"),
            mobile.isEmpty() ? QStringLiteral("90000%1").arg(id, 5, 10, QLatin1Char('0')) : mobile },
        { QStringLiteral("gender"), gender }, { QStringLiteral("total_bookings"), bookings },
        { QStringLiteral("patient_code"), code } };
}

// Carries the ids from `from` to from + count - 1, so (101, 100, 300) gives patients 101 to 200 of
// 300. A count of 0 gives an empty list. An empty total leaves total_count out, which is different
// from sending 0.
Reply patientsReply(int from, int count, std::optional<int> total, int delayMs = 0)
{
    QJsonArray list;
    for (int id = from; id < from + count; ++id)
        list.append(patientJson(id));
    QJsonObject answer { { QStringLiteral("success"), true }, { QStringLiteral("patients"), list } };
    if (total)
        answer.insert(QStringLiteral("total_count"), *total);
    return delayed(Reply::json(answer), delayMs);
}

QList<int> patientIds(const QList<PatientModel> &patients)
{
    QList<int> ids;
    for (const PatientModel &p : patients)
        ids.append(p.patientId());
    return ids;
}

} // namespace

// The providers and the context are locals of the test functions, so they are gone before
// cleanup() takes the backend away.
class TestDoctorPatientProviders : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeBackend> backend;

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // Has to come before any provider loads, because the providers reach the backend through
        // this shared instance.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        // The backend goes first, in the reverse order of init().
        backend.reset();
        env.reset();
    }

    void doctorLoad_keepsListOnFailureAndClearsErrorAtNextStart()
    {
        DoctorProvider doctors;
        backend->queue("GET", "/doctors.php", doctorsReply({ 1, 2 }));
        // settle() is also true for a load that failed, so the failing loads below are checked
        // through error() instead.
        QVERIFY(settle(doctors.load(7)));
        QCOMPARE(doctorIds(doctors.doctors()), (QList<int> { 1, 2 }));
        QCOMPARE(doctors.doctor(2)->doctorName, QStringLiteral("Dr. 2"));

        // The failed reload must leave doctors 1 and 2 in place, so a short outage does not empty
        // the screen.
        backend->queue("GET", "/doctors.php", Reply::json(QByteArray(R"({"message":"Down"})"), 500));
        QVERIFY(settle(doctors.load(7)));
        QCOMPARE(doctors.error(), std::optional<QString>(QStringLiteral("Down")));
        QCOMPARE(doctorIds(doctors.doctors()), (QList<int> { 1, 2 }));

        // An object where the list belongs makes the answer unreadable, and the provider reports
        // its own "Failed to load doctors".
        backend->queue("GET", "/doctors.php", Reply::json(QByteArray(R"({"doctors":{}})")));
        auto f = doctors.load(7);
        // Checked before waiting: load() itself sets the flag and clears the old "Down", so a view
        // can show the loading state at once.
        QVERIFY(doctors.isLoading());
        QCOMPARE(doctors.error(), std::optional<QString>());
        QVERIFY(settle(f));
        QCOMPARE(doctors.error(), std::optional<QString>(QStringLiteral("Failed to load doctors")));
        QVERIFY(!doctors.isLoading());

        // A refusal with status 200 is a failure too, never "no doctors".
        backend->queue("GET", "/doctors.php", Reply::json(QByteArray(R"({"success":false,"message":"None"})")));
        QVERIFY(settle(doctors.load(7)));
        QCOMPARE(doctorIds(doctors.doctors()), (QList<int> { 1, 2 }));
        QCOMPARE(doctors.error(), std::optional<QString>(QStringLiteral("None")));
        backend->queue("GET", "/doctors.php", Reply::json(QByteArray(R"({"success":false})")));
        QVERIFY(settle(doctors.load(7)));
        QCOMPARE(doctorIds(doctors.doctors()), (QList<int> { 1, 2 }));
        QCOMPARE(doctors.error(), std::optional<QString>(QStringLiteral("Failed to load doctors")));
    }

    void doctorLoad_overtakenAnswersDropped()
    {
        DoctorProvider doctors;
        // The older load gets the slow answer, a failure that comes 300 ms late. If it were
        // applied, it would put "Old" over the result of the newer load.
        backend->queue("GET", "/doctors.php", delayed(Reply::json(QByteArray(R"({"message":"Old"})"), 500), 300));
        backend->queue("GET", "/doctors.php", doctorsReply({ 3 }));
        auto first = doctors.load(7);
        // Makes sure the first load has taken the first queued reply; otherwise the two loads
        // could swap answers.
        QVERIFY(backend->waitForRequests(1));
        auto second = doctors.load(7);
        QVERIFY(settle(second));
        // The flag follows the newest load, so it is already off even if the older answer is still
        // to come.
        QVERIFY(!doctors.isLoading());
        // An overtaken load still completes its future. Waiting for it here makes the checks below
        // run after the late answer has arrived.
        QVERIFY(settle(first));
        QCOMPARE(doctorIds(doctors.doctors()), QList<int> { 3 });
        QCOMPARE(doctors.error(), std::optional<QString>());
    }

    void doctorChanges_reloadBeforeCompleting()
    {
        DoctorProvider doctors;
        // A change is a POST followed by a GET for the fresh list, so each successful change needs
        // two replies in the queue.
        backend->queue("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":true,"doctor_id":"12"})")));
        backend->queue("GET", "/doctors.php", doctorsReply({ 1, 12 }));
        auto add = doctors.addDoctor({ QStringLiteral("Dr. New"), QStringLiteral("ENT"), {}, {}, 0 }, 7);
        QVERIFY(settle(add));
        // The id arrives as the text "12" and is handed out as a number.
        QCOMPARE(add.value(), 12);
        // The new list is there without another wait, because the change completes only after its
        // reload.
        QCOMPARE(doctorIds(doctors.doctors()), (QList<int> { 1, 12 }));
        // The first request is the POST and the last is the reload, which asks for the same
        // pharmacy, 7.
        QCOMPARE(backend->requests().first().body,
            QByteArray(R"({"action":"add","doctor_name":"Dr. New","specialization":"ENT","qualification":"",)"
                       R"("mobile_number":"","consultation_fee":"0.0"})"));
        QCOMPARE(backend->lastRequest().rawQuery, QByteArray("pharmacy_id=7"));

        // Done on the backend but the reload fails: the change completes, the reload's error stays.
        backend->queue("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":true})")));
        backend->queue("GET", "/doctors.php", Reply::json(QByteArray(R"({"message":"Down"})"), 503));
        auto remove = doctors.deleteDoctor(12, 7);
        QVERIFY(settle(remove));
        // Failing here would tell the user that the doctor was not deleted, although the backend
        // has done it.
        QVERIFY(!remove.isFailed());
        QCOMPARE(doctors.error(), std::optional<QString>(QStringLiteral("Down")));

        // A refusal raises and does not reload.
        backend->clearRequests();
        backend->queue("POST", "/doctors.php", Reply::json(QByteArray(R"({"success":false,"message":"Name taken"})")));
        DoctorDraft draft;
        draft.doctorName = QStringLiteral("Dr. 1");
        auto edit = doctors.updateDoctor(1, draft, 7);
        QVERIFY(settle(edit));
        QVERIFY(edit.isFailed());
        QCOMPARE(edit.error().message, QStringLiteral("Name taken"));
        // Only the POST was sent. The list on screen is still right after a refusal, so there is
        // nothing to reload.
        QCOMPARE(backend->requests().size(), 1);
    }

    void doctorSessionEnd_dropsAnswersInFlight()
    {
        DoctorProvider doctors;
        backend->queue("GET", "/doctors.php", doctorsReply({ 1 }));
        QVERIFY(settle(doctors.load(7)));
        backend->queue("GET", "/doctors.php", doctorsReply({ 5 }, 300));
        // Unless the reset stops it, this successful delete would go on to reload the list.
        backend->queue("POST", "/doctors.php", delayed(Reply::json(QByteArray(R"({"success":true})")), 300));
        auto load = doctors.load(7);
        auto remove = doctors.deleteDoctor(1, 7);
        // The count includes the finished first load, so 3 means that both the second load and the
        // delete have reached the backend.
        QVERIFY(backend->waitForRequests(3));
        doctors.resetForSessionEnd();
        // The reset clears the flag itself and does not wait for the load in flight.
        QVERIFY(!doctors.isLoading());
        // Both futures must still complete, so nobody waiting on them hangs. After that, doctor 5
        // must not have reached the emptied list.
        QVERIFY(settle(load) && settle(remove));
        QVERIFY(doctors.doctors().isEmpty());
        QCOMPARE(backend->requests().size(), 3); // no reload for the gone session
    }

    // Each row plays a series of pages. The provider asks for 100 rows at a time, so a full page
    // may have more behind it when the total is of no help.
    void patientCounts_data()
    {
        QTest::addColumn<QList<int>>("pageSizes");
        QTest::addColumn<std::optional<int>>("total");
        QTest::addColumn<QList<bool>>("hasMoreAfterEach");
        QTest::addColumn<QList<int>>("offsetsAsked");
        QTest::addColumn<int>("totalCount");
        // After 100 rows without a total, more is assumed. The empty page at offset 100 then ends
        // the list and settles the count at 100.
        QTest::newRow("full page without total, then empty")
            << QList<int> { 100, 0 } << std::optional<int>() << QList<bool> { true, false } << QList<int> { 0, 100 }
            << 100;
        // A total of 0 next to 100 rows cannot be right, so it is treated like a missing total.
        QTest::newRow("total 0 and a full page") << QList<int> { 100, 0 } << std::optional<int>(0)
                                                 << QList<bool> { true, false } << QList<int> { 0, 100 } << 100;
        // After 200 rows 200 < 250, so there is more; after the third page 250 rows match the
        // total and loading ends.
        QTest::newRow("250 in three pages") << QList<int> { 100, 100, 50 } << std::optional<int>(250)
                                            << QList<bool> { true, true, false } << QList<int> { 0, 100, 200 } << 250;
        // The total is sent as 0 here. 37 rows are fewer than a page of 100, so this is the last
        // page and the rows themselves give the count.
        QTest::newRow("37 without total")
            << QList<int> { 37 } << std::optional<int>(0) << QList<bool> { false } << QList<int> { 0 } << 37;
    }
    void patientCounts()
    {
        QFETCH(QList<int>, pageSizes);
        QFETCH(std::optional<int>, total);
        QFETCH(QList<bool>, hasMoreAfterEach);
        QFETCH(QList<int>, offsetsAsked);
        QFETCH(int, totalCount);
        PatientProvider patients;
        // First id of the next page. For pages of 100, 100 and 50 it runs 1, 101, 201 and ends at
        // 251, so from - 1 is the number of rows served.
        int from = 1;
        for (int i = 0; i < pageSizes.size(); ++i) {
            backend->queue("POST", "/patients_list.php", patientsReply(from, pageSizes[i], total));
            from += pageSizes[i];
            // The first page comes from load(), which starts the list afresh; later pages come
            // from loadMore(), which appends.
            QVERIFY(settle(i == 0 ? patients.load(7) : patients.loadMore(7)));
            QCOMPARE(patients.hasMore(), hasMoreAfterEach[i]);
        }
        QList<int> asked;
        for (const FakeBackend::Request &r : backend->requests())
            asked.append(r.json().value(QStringLiteral("offset")).toInt());
        QCOMPARE(asked, offsetsAsked);
        QCOMPARE(patients.totalCount(), totalCount);
        QCOMPARE(patients.patients().size(), from - 1);
        // Nothing more to load: no request.
        QVERIFY(settle(patients.loadMore(7)));
        QCOMPARE(backend->requests().size(), pageSizes.size());
    }

    void patientFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<QString>>("gender");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QList<int>>("expected");
        // Patient 1 matches by the name "Abhay", 2 by the code "P-AB2" and 3 by the mobile
        // "ab-903", so the search ignores case in all three fields.
        QTest::newRow("AB in name, code, or lower-cased in the mobile")
            << "AB" << std::optional<QString>() << false << QList<int> { 1, 2, 3 };
        // The digits may stand anywhere in the number: "98700" starts with 987 and "19870" has it
        // inside.
        QTest::newRow("digits in the mobile") << "987" << std::optional<QString>() << false << QList<int> { 4, 5 };
        // Matches "male" and "MALE" but not "Female", so the whole word is compared and not a part
        // of it. Patients without a gender are left out as well.
        QTest::newRow("Male any case, none dropped")
            << "" << std::optional<QString>("Male") << false << QList<int> { 1, 4 };
        // The bookings are 9, 5, 1, 1, 0, 0 in this order. Patients 1 and 4 tie, as do 3 and 6,
        // and each pair keeps its list order, which takes a stable sort.
        QTest::newRow("by bookings, equal totals in list order")
            << "" << std::optional<QString>() << true << QList<int> { 5, 2, 1, 4, 3, 6 };
    }
    void patientFilters()
    {
        QFETCH(QString, search);
        QFETCH(std::optional<QString>, gender);
        QFETCH(bool, sort);
        QFETCH(QList<int>, expected);
        QList<PatientModel> list;
        for (const QJsonObject &o :
            { patientJson(1, "Abhay", "900", "male", 1), patientJson(2, "Ravi", "901", {}, 5, "P-AB2"),
                patientJson(3, "Sita", "ab-903", "Female", 0), patientJson(4, "Om", "98700", "MALE", 1),
                patientJson(5, "Uma", "19870", "Other", 9), patientJson(6, "Zed", "905", {}, 0) })
            list.append(*PatientModel::fromJson(o));
        // The filters are applied directly to a list here, without a provider or a request.
        PatientFilters filters;
        filters.search = search;
        filters.gender = gender;
        filters.sortByBookings = sort;
        QCOMPARE(patientIds(filters.apply(list)), expected);
    }

    void patientProvider_searchAndFilters()
    {
        PatientProvider patients;
        backend->queue("POST", "/patients_list.php", patientsReply(1, 3, 3));
        QVERIFY(settle(patients.load(7)));
        // With no search text set, the body has no "search" key at all.
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"pharmacy_id":7,"limit":100,"offset":0})"));
        // Created after the load, so the signals of the load are not counted.
        QSignalSpy notified(&patients, &PatientProvider::changed);
        patients.setSearch(QStringLiteral("patient 2"));
        QCOMPARE(notified.size(), 1);
        QCOMPARE(patientIds(patients.filteredPatients()), QList<int> { 2 }); // at once, on the old rows
        // The patients from patientsReply() have a null gender, so "Male" leaves none of them.
        patients.setGenderFilter(QStringLiteral("Male"));
        patients.setSortByBookings(true);
        QVERIFY(patients.filteredPatients().isEmpty());
        notified.clear();
        // Resets gender and order with a single signal, so views refresh once. The search text
        // stays, which is why patient 2 is still the only match below.
        patients.clearFilters();
        QCOMPARE(notified.size(), 1);
        QVERIFY(!patients.genderFilter() && !patients.sortByBookings());
        QCOMPARE(patientIds(patients.filteredPatients()), QList<int> { 2 });
        backend->queue("POST", "/patients_list.php", patientsReply(2, 1, 1));
        QVERIFY(settle(patients.load(7)));
        // The text set earlier goes to the server with the next load, so the search is not limited
        // to the rows already held.
        QCOMPARE(backend->lastRequest().json().value(QStringLiteral("search")).toString(), QStringLiteral("patient 2"));
    }

    void patientLoads_overtakenAndFailed()
    {
        PatientProvider patients;
        backend->queue("POST", "/patients_list.php", patientsReply(1, 100, 300));
        QVERIFY(settle(patients.load(7)));

        // A failed page of more keeps the rows; the next load clears the error and starts at 0.
        backend->queue("POST", "/patients_list.php", Reply::json(QByteArray(R"({"message":"Down"})"), 500));
        QVERIFY(settle(patients.loadMore(7)));
        QCOMPARE(patients.error(), std::optional<QString>(QStringLiteral("Down")));
        QCOMPARE(patients.patients().size(), 100);

        // A new load drops the page of more in flight, and a stale failure of an older load.
        backend->queue("POST", "/patients_list.php", patientsReply(101, 100, 300, 300));
        // Third request of this test, after the first load and the failed page. Its answer is held
        // back so that the next load can overtake it.
        auto more = patients.loadMore(7);
        QVERIFY(backend->waitForRequests(3));
        // This late answer cannot be read. If it counted, it would set an error over the result of
        // the newest load.
        backend->queue("POST", "/patients_list.php", delayed(Reply::json(QByteArray(R"({"total_count":"x"})")), 300));
        auto stale = patients.load(7);
        // Starting a load ends the "loading more" state at once, as the page in flight will no
        // longer be used.
        QVERIFY(!patients.isLoadingMore());
        QCOMPARE(patients.error(), std::optional<QString>());
        QVERIFY(backend->waitForRequests(4));
        patients.setSearch(QStringLiteral("7"));
        backend->queue("POST", "/patients_list.php", patientsReply(7, 1, 1));
        QVERIFY(settle(patients.load(7)));
        // Waits for both old answers, so the checks below prove that they were dropped and not
        // merely late.
        QVERIFY(settle(more) && settle(stale));
        QCOMPARE(patientIds(patients.patients()), QList<int> { 7 });
        // Counts only the row of the newest load. Had the overtaken page been added, the next
        // request would skip rows.
        QCOMPARE(patients.nextOffset(), 1);
        QCOMPARE(patients.error(), std::optional<QString>());
        QVERIFY(!patients.isLoading() && !patients.isLoadingMore());

        // The same unreadable answer, this time not overtaken: now the error is shown, and patient
        // 7 stays.
        backend->queue("POST", "/patients_list.php", Reply::json(QByteArray(R"({"total_count":"x"})")));
        QVERIFY(settle(patients.load(7)));
        QCOMPARE(patients.error(), std::optional<QString>(QStringLiteral("Failed to load patients")));
        QCOMPARE(patientIds(patients.patients()), QList<int> { 7 });
    }

    void patientChanges()
    {
        PatientProvider patients;
        // No same patient in the directory: the backend creates one; then the register reloads.
        backend->queue("POST", "/patients_list.php", patientsReply(1, 0, 0));
        backend->queue(
            "POST", "/patients.php", Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":"41"}})")));
        backend->queue("POST", "/patients_list.php", patientsReply(41, 1, 1));
        // Uses the three replies in order: a look through the directory for the same patient, the
        // creation, then the reload.
        auto add = patients.addPatient(QStringLiteral("Asha"), QStringLiteral("98765 43210"), 7);
        QVERIFY(settle(add));
        QVERIFY(!add.isFailed());
        // The server sent "41" as text. toInt() on a JSON text would give 0, so the provider must
        // have stored a number.
        QCOMPARE(add.value().value(QStringLiteral("patient_id")).toInt(), 41);
        QVERIFY(!add.value().contains(QStringLiteral("details_error")));
        QCOMPARE(patientIds(patients.patients()), QList<int> { 41 });

        backend->queue("POST", "/patients_list.php", patientsReply(1, 0, 0));
        backend->queue("POST", "/patients.php", Reply::json(QByteArray(R"({"success":false,"message":"Blocked"})")));
        // Only two replies are queued, for the lookup and the creation, since a refused creation
        // is not followed by a reload.
        auto refused = patients.addPatient(QStringLiteral("Ravi"), QStringLiteral("9876500000"), 7);
        QVERIFY(settle(refused));
        QVERIFY(refused.isFailed());
        QCOMPARE(refused.error().message, QStringLiteral("Blocked"));

        // Forgets the requests so far, so the count below covers the failed delete alone.
        backend->clearRequests();
        backend->queue("POST", "/delete_patient.php", Reply::json(QByteArray(R"({"message":"Has bookings"})"), 409));
        auto failedDelete = patients.deletePatient(41, 7);
        QVERIFY(settle(failedDelete));
        QVERIFY(failedDelete.isFailed());
        QCOMPARE(backend->requests().size(), 1); // no reload
        backend->queue("POST", "/delete_patient.php", Reply::json(QByteArray(R"({"success":true})")));
        backend->queue("POST", "/patients_list.php", patientsReply(1, 0, 0));
        auto done = patients.deletePatient(41, 7);
        QVERIFY(settle(done));
        QVERIFY(!done.isFailed());
        // The last request is the reload, and it was already answered when the delete completed.
        QCOMPARE(backend->lastRequest().path, QStringLiteral("/patients_list.php"));
        QVERIFY(patients.patients().isEmpty());
    }

    void patientSessionEnd_dropsAnswersInFlight()
    {
        PatientProvider patients;
        backend->queue("POST", "/patients_list.php", patientsReply(1, 100, 200));
        QVERIFY(settle(patients.load(7)));
        patients.setSearch(QStringLiteral("x"));
        patients.setGenderFilter(QStringLiteral("Male"));
        backend->queue("POST", "/patients_list.php", patientsReply(101, 100, 200, 300));
        // Asks for the second half of the 200 patients; the reset below comes while this page is
        // still out.
        auto more = patients.loadMore(7);
        QVERIFY(backend->waitForRequests(2));
        patients.resetForSessionEnd();
        // Lets the late page arrive first, so an empty list afterwards shows that it was dropped.
        QVERIFY(settle(more));
        QVERIFY(patients.patients().isEmpty());
        QCOMPARE(patients.serverTotal(), 0);
        QVERIFY(!patients.isLoadingMore() && !patients.hasMore());
        // The filters go as well, so the next user does not start with the search or gender filter
        // of the previous one.
        QCOMPARE(patients.search(), QString());
        QVERIFY(!patients.genderFilter());
    }

    void sessionEnd_resetsTheHoldersOfTheRootContext()
    {
        AppContext context;
        registerClinic(context);
        // Standing replies are used because this test does not depend on the order in which the
        // three loads reach the backend.
        backend->on("GET", "/doctors.php", doctorsReply({ 1 }));
        backend->on("POST", "/patients_list.php", patientsReply(1, 2, 2));
        backend->on("GET", "/bookings.php", bookingsReply({ bookingJson(1) }, 1));
        // These are references to the context's own objects, so the checks see the very providers
        // that the signal must reach.
        DoctorProvider &doctors = context.provider<DoctorProvider>();
        PatientProvider &patients = context.provider<PatientProvider>();
        BookingProvider &bookings = context.provider<BookingProvider>();
        QVERIFY(settle(doctors.load(7)) && settle(patients.load(7)) && settle(bookings.load(7)));
        // Without this check the test would pass even if the lists had been empty from the start.
        QVERIFY(!doctors.doctors().isEmpty() && !patients.patients().isEmpty() && !bookings.bookings().isEmpty());
        // Nothing is awaited after the signal, so the providers have to be reset before emit
        // returns.
        emit context.sessionEnded();
        QVERIFY(doctors.doctors().isEmpty());
        QVERIFY(patients.patients().isEmpty());
        QVERIFY(bookings.bookings().isEmpty());
        // The pharmacy is forgotten too, so the booking holder keeps no tie to the ended session.
        QCOMPARE(bookings.pharmacyId(), std::optional<int>());
    }
};

QTEST_GUILESS_MAIN(TestDoctorPatientProviders)
#include "test_doctor_patient_providers.moc"
