/*
 * Runs PatientService against a fake HTTP backend and checks both the bytes it sends and how it
 * reads the answers. A service test registers replies for the paths it needs, calls the service,
 * waits with settle and only then reads the returned future. The data tables pin down request
 * bodies, the answers taken as broken and the error text for a refusal. Adding a patient is the
 * longest path: a list search for duplicates, then a create, then an update if details were given,
 * with the recorded requests showing how far it went.
 */
#include "api_service.h"
#include "backend_test_support.h"
#include "fake_backend.h"
#include "patient_model.h"
#include "patient_service.h"
#include "test_platform.h"

#include <QJsonDocument>
#include <QTest>

using Reply = FakeBackend::Reply;

// Test tables store their columns as meta types, so addColumn and QFETCH need these two types
// declared.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(PatientDetails)

class TestPatientService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    // Declared after env, so destruction takes it first, the same order that cleanup uses.
    std::unique_ptr<FakeBackend> backend;

private slots:
    // Qt Test calls this before each test function and again for each data row, so replies and
    // recorded requests start afresh and requests()[0] is the first request of that row.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        backend = std::make_unique<FakeBackend>();
        // The ApiService instance is shared by the whole process, so it must be pointed at the new
        // backend each time; the previous one was destroyed in cleanup.
        ApiService::instance().setBaseUrlForTesting(backend->baseUrl());
    }
    void cleanup()
    {
        backend.reset();
        env.reset();
    }

    // A country code is judged by its prefix together with the number of digits, so the rows try
    // lengths on both sides of the rule to show where it stops.
    void normalizeMobile_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no digits") << "abc-+"
                                   << "";
        QTest::newRow("ten digits") << "9876543210"
                                    << "9876543210";
        // Twelve digits remain, 919876543210, and the leading 91 is dropped to leave ten.
        QTest::newRow("+91 with blanks") << "+91 98765 43210"
                                         << "9876543210";
        QTest::newRow("91 and ten digits") << "919876543210"
                                           << "9876543210";
        // There are ten digits in all, so 91 belongs to the number itself; cutting it would leave
        // only eight.
        QTest::newRow("ten digits starting 91") << "9198765432"
                                                << "9198765432";
        // Thirteen digits that start with 0, not with 91, so nothing is removed.
        QTest::newRow("0, 91 and ten digits") << "0919876543210"
                                              << "0919876543210";
        // The digits are 8801712345678: ten follow 880, so 880 is replaced by a 0, giving eleven.
        // The next two rows have nine and eleven digits after 880 and stay whole.
        QTest::newRow("880 and ten digits") << "+880 1712-345678"
                                            << "01712345678";
        QTest::newRow("880 and nine digits") << "880171234567"
                                             << "880171234567";
        QTest::newRow("880 and eleven digits") << "88017123456789"
                                               << "88017123456789";
        QTest::newRow("punctuation kept out") << "(987) 654-3210"
                                              << "9876543210";
        // These are Devanagari digits. QChar::isDigit would accept them, so the filter has to be
        // limited to ASCII 0 to 9.
        QTest::newRow("other script digits dropped") << QString::fromUtf8("९८७६५४३२१०") << "";
    }
    void normalizeMobile()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(PatientService::normalizeMobile(input), expected);
    }

    void model_readsLeniently()
    {
        // Numbers may come as text and text as numbers: "17" is read as 17, and the mobile number
        // becomes text although 9876543210 is too large for a 32-bit int. An unreadable count such
        // as "x" falls back to 0, and a null name to an empty string.
        const QJsonObject o
            = QJsonDocument::fromJson(R"({"patient_id":"17","patient_name":null,"mobile_number":9876543210,
            "age":"42","total_bookings":"x","patient_code":"P-3","address":null,"created_at":"2026-01-02 10:00:00"})")
                  .object();
        const auto p = PatientModel::fromJson(o);
        QVERIFY(p.has_value());
        QCOMPARE(p->patientId(), 17);
        QCOMPARE(p->patientName(), QString());
        QCOMPARE(p->mobileNumber(), QStringLiteral("9876543210"));
        QCOMPARE(p->age(), std::optional<int>(42));
        QCOMPARE(p->totalBookings(), 0);
        QCOMPARE(p->patientCode(), std::optional<QString>(QStringLiteral("P-3")));
        // Null and absent are the same for an optional field: address is null here, and gender is
        // not in the object at all.
        QVERIFY(!p->address().has_value());
        QVERIFY(!p->gender().has_value());
        QCOMPARE(p->createdAt(), std::optional<QString>(QStringLiteral("2026-01-02 10:00:00")));

        // The fallback depends on the field: an id of 12.5 is not cut to 12 but becomes 0, while
        // the age "4 2" ends as no value, which keeps it apart from a real age of 0.
        const auto real
            = PatientModel::fromJson(QJsonDocument::fromJson(R"({"patient_id":12.5,"age":"4 2"})").object());
        QVERIFY(real.has_value());
        QCOMPARE(real->patientId(), 0);
        QVERIFY(!real->age().has_value());
    }

    void model_nonTextInTextField_isUnreadable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("code number") << QByteArray(R"({"patient_code":12})");
        QTest::newRow("address object") << QByteArray(R"({"address":{}})");
        QTest::newRow("gender bool") << QByteArray(R"({"gender":true})");
        QTest::newRow("blood group list") << QByteArray(R"({"blood_group":["O+"]})");
        QTest::newRow("created at number") << QByteArray(R"({"created_at":20260102})");
    }
    // These optional text fields are strict where the mobile number is lenient: one value of the
    // wrong type makes the whole patient unreadable, and the reason goes to the error argument.
    void model_nonTextInTextField_isUnreadable()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!PatientModel::fromJson(QJsonDocument::fromJson(json).object(), &error).has_value());
        QVERIFY(!error.isEmpty());
    }

    // The bodies are compared as bytes, so the order of the members counts too.
    void getPatients_sendsBody_data()
    {
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no search") << std::optional<QString>() << 100 << 0
                                   << QByteArray(R"({"pharmacy_id":7,"limit":100,"offset":0})");
        // A search that is set but empty gives the same body as no search at all.
        QTest::newRow("empty search") << std::optional<QString>(QString()) << 100 << 0
                                      << QByteArray(R"({"pharmacy_id":7,"limit":100,"offset":0})");
        QTest::newRow("search kept untrimmed")
            << std::optional<QString>(QStringLiteral(" Ravi ")) << 10 << 200
            << QByteArray(R"({"pharmacy_id":7,"search":" Ravi ","limit":10,"offset":200})");
    }
    void getPatients_sendsBody()
    {
        QFETCH(std::optional<QString>, search);
        QFETCH(int, limit);
        QFETCH(int, offset);
        QFETCH(QByteArray, body);
        // One id is a number and the other is text, and both must come through. The total of 57 is
        // returned as sent although this page holds only two patients.
        backend->on("POST", "/patients_list.php", Reply::json(QByteArray(R"({"success":true,"patients":[
            {"patient_id":3,"patient_name":"Asha","mobile_number":"9000000001"},
            {"patient_id":"4","patient_name":"Bina","mobile_number":"9000000002"}],"total_count":57})")));
        const auto f = PatientService().getPatients(7, search, limit, offset);
        // The future must be finished before isFailed or value is read, so the result of settle is
        // checked first.
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(backend->requests()[0].path, QStringLiteral("/patients_list.php"));
        QCOMPARE(backend->requests()[0].body, body);
        QCOMPARE(f.value().totalCount, 57);
        QCOMPARE(f.value().patients.size(), 2);
        QCOMPARE(f.value().patients[1].patientId(), 4);
        QCOMPARE(f.value().patients[1].patientName(), QStringLiteral("Bina"));
    }

    // A bad entry is not skipped: it fails the whole page, so a caller does not mistake a damaged
    // list for a short one.
    void getPatients_answerShapes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("total");
        QTest::newRow("empty object") << QByteArray("{}") << true << 0 << 0;
        QTest::newRow("null list and total") << QByteArray(R"({"patients":null,"total_count":null})") << true << 0 << 0;
        // An explicit success turns a null list into an empty page with total 0; the same nulls
        // without it fail in the row above.
        QTest::newRow("success, null list and total")
            << QByteArray(R"({"success":true,"patients":null,"total_count":null})") << false << 0 << 0;
        QTest::newRow("refusal without a message") << QByteArray(R"({"success":false})") << true << 0 << 0;
        QTest::newRow("a patient twice") << QByteArray(
            R"({"patients":[{"patient_id":4},{"patient_id":5},{"patient_id":4}]})")
                                         << true << 0 << 0;
        // The list and the total must agree: two patients cannot fit a total of 1. The next row is
        // the opposite case, no patients although 30 are counted.
        QTest::newRow("more patients than the total")
            << QByteArray(R"({"patients":[{"patient_id":4},{"patient_id":5}],"total_count":1})") << true << 0 << 0;
        QTest::newRow("a total of 30 and no patients")
            << QByteArray(R"({"patients":[],"total_count":30})") << true << 0 << 0;
        // The answer has no success member, and the list with its total is enough here.
        QTest::newRow("none of none") << QByteArray(R"({"patients":[],"total_count":0})") << false << 0 << 0;
        QTest::newRow("list is an object") << QByteArray(R"({"patients":{}})") << true << 0 << 0;
        // The total is read strictly: text is refused, though a patient id may be text.
        QTest::newRow("total is text") << QByteArray(R"({"patients":[],"total_count":"5"})") << true << 0 << 0;
        QTest::newRow("total is a fraction") << QByteArray(R"({"patients":[],"total_count":5.5})") << true << 0 << 0;
        QTest::newRow("entry is not an object") << QByteArray(R"({"patients":[1]})") << true << 0 << 0;
        QTest::newRow("entry with numeric gender") << QByteArray(R"({"patients":[{"gender":1}]})") << true << 0 << 0;
        QTest::newRow("negative total") << QByteArray(R"({"patients":[],"total_count":-1})") << true << 0 << 0;
        QTest::newRow("negative patient id") << QByteArray(R"({"patients":[{"patient_id":-3}]})") << true << 0 << 0;
        // 1e300 is a valid JSON number with no int value, so it fails the page instead of being
        // cut down or read as no age.
        QTest::newRow("age past the int range")
            << QByteArray(R"({"patients":[{"patient_id":3,"age":1e300}]})") << true << 0 << 0;
        // 17.0 has no fraction, so it is as good an id as 17.
        QTest::newRow("whole real id") << QByteArray(R"({"patients":[{"patient_id":17.0}],"total_count":1})") << false
                                       << 1 << 1;
    }
    void getPatients_answerShapes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, fails);
        QFETCH(int, count);
        QFETCH(int, total);
        backend->on("POST", "/patients_list.php", Reply::json(answer));
        const auto f = PatientService().getPatients(7);
        QVERIFY(settle(f));
        QCOMPARE(f.isFailed(), fails);
        // The complaint is about the content of a delivered answer, so the error has no status
        // code, and its text is the same for each kind of damage in the table.
        if (fails) {
            QCOMPARE(f.error().message, QStringLiteral("Invalid patient data from server"));
            QVERIFY(!f.error().statusCode.has_value());
        } else {
            QCOMPARE(f.value().patients.size(), count);
            QCOMPARE(f.value().totalCount, total);
        }
    }

    void getPatients_refusal_failsWithItsMessage_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("message") << QByteArray(R"({"success":false,"message":"Session expired"})") << "Session expired";
        // A readable list does not outweigh success false: the call still fails with the backend's
        // message.
        QTest::newRow("message beside a list")
            << QByteArray(R"({"success":false,"message":"No access","patients":[]})") << "No access";
        // U+202E and U+2066 only steer text direction and show nothing, so the message counts as
        // missing and the general text is used.
        QTest::newRow("message of direction marks only")
            << QByteArray("{\"success\":false,\"message\":\"\u202E\u2066\"}") << "Invalid patient data from server";
        // The text "true" is not the JSON value true, so the answer fails even with a valid list
        // beside it.
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","patients":[]})")
                                         << "Invalid patient data from server";
    }
    void getPatients_refusal_failsWithItsMessage()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        backend->on("POST", "/patients_list.php", Reply::json(answer));
        const auto f = PatientService().getPatients(7);
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().message, message);
    }

    void getPatients_laterPage_mayBeEmptyPastItsTotal()
    {
        backend->on("POST", "/patients_list.php", Reply::json(QByteArray(R"({"patients":[],"total_count":100})")));
        // The offset decides if an empty page is believable. With 100 of 100 patients skipped none
        // are left, but at offset 50 there should be 50 more, so the same answer fails.
        const auto past = PatientService().getPatients(7, std::nullopt, 100, 100);
        QVERIFY(settle(past));
        QVERIFY(!past.isFailed());
        const auto inside = PatientService().getPatients(7, std::nullopt, 100, 50);
        QVERIFY(settle(inside));
        QVERIFY(inside.isFailed());
    }

    void getPatients_serverError_passesThrough()
    {
        // An HTTP error keeps its status code, unlike an answer with broken content, so a caller
        // can tell the two apart.
        backend->on("POST", "/patients_list.php", Reply::json(QByteArray(R"({"message":"Pharmacy not found"})"), 404));
        const auto f = PatientService().getPatients(7);
        QVERIFY(settle(f));
        QVERIFY(f.isFailed());
        QCOMPARE(f.error().statusCode, std::optional<int>(404));
    }

    // The mobile is normalised before it is sent, but the name is not touched. Only a name of
    // length 0 is left out, so two blanks still go out.
    void searchOrCreate_sendsBody_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("name given, mobile normalised")
            << "+91 98765 43210"
            << "Ravi"
            << QByteArray(R"({"action":"search_or_create","pharmacy_id":7,"mobile":"9876543210","name":"Ravi"})");
        QTest::newRow("empty name left out")
            << "9876543210"
            << "" << QByteArray(R"({"action":"search_or_create","pharmacy_id":7,"mobile":"9876543210"})");
        QTest::newRow("blank name sent as it is")
            << "9876543210"
            << "  " << QByteArray(R"({"action":"search_or_create","pharmacy_id":7,"mobile":"9876543210","name":"  "})");
    }
    void searchOrCreate_sendsBody()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        // The reply is a refusal on purpose: searchOrCreate hands back the whole object, extra
        // members included, and does not fail on success false.
        backend->on(
            "POST", "/patients.php", Reply::json(QByteArray(R"({"success":false,"message":"nope","extra":1})")));
        const auto f = PatientService().searchOrCreate(mobile, name, 7);
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed()); // the answer is the caller's to judge
        QCOMPARE(f.value().value("extra").toInt(), 1);
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(backend->requests()[0].body, body);
    }

    // Each row follows one call of addPatient. The paths column lists the requests expected before
    // a details update, createAnswer is empty where no create may be sent, and expectedId is 0
    // where an error is expected instead.
    void addPatient_duplicateRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QByteArray>("listAnswer");
        QTest::addColumn<QByteArray>("createAnswer");
        QTest::addColumn<int>("expectedId");
        QTest::addColumn<QString>("expectedError");
        QTest::addColumn<QStringList>("paths");

        // Both patients share one mobile number, written differently, so the number alone cannot
        // pick out the duplicate and the name has to decide.
        const QByteArray list = R"({"patients":[
            {"patient_id":5,"patient_name":"Test Patient","mobile_number":"+91 98765 43210"},
            {"patient_id":6,"patient_name":"Other Person","mobile_number":"9876543210"}],"total_count":2})";
        const QStringList searchOnly { "/patients_list.php" };
        const QStringList searchAndCreate { "/patients_list.php", "/patients.php" };

        // The name matches after trimming and ignoring case, and the stored "+91 98765 43210"
        // normalises to 9876543210, so id 5 comes back and no create is sent.
        QTest::newRow("same person despite case, blanks and +91")
            << "  TEST PATIENT "
            << "9876543210" << list << QByteArray() << 5 << QString() << searchOnly;
        // Neither stored name is "Third Person", so sharing a number does not make a duplicate.
        // The new id arrives as the text "23" and is read as 23.
        QTest::newRow("same mobile, another name goes to the backend")
            << "Third Person"
            << "9876543210" << list << QByteArray(R"({"success":true,"patient":{"patient_id":"23"}})") << 23
            << QString() << searchAndCreate;
        // "Test Patient" is listed under 9876543210 only; name and mobile must both match to stop
        // the create.
        QTest::newRow("same name, another mobile goes to the backend")
            << "Test Patient"
            << "9123456780" << list << QByteArray(R"({"success":true,"patient":{"patient_id":24}})") << 24 << QString()
            << searchAndCreate;
        // A list answer of {} makes getPatients fail, yet addPatient goes on to the create: a
        // duplicate search that cannot be read does not block adding the patient.
        QTest::newRow("refused with a message")
            << "New"
            << "9123456780" << QByteArray("{}")
            << QByteArray(R"({"success":false,"message":"Mobile number is invalid"})") << 0
            << "Mobile number is invalid" << searchAndCreate;
        QTest::newRow("refused without a message")
            << "New"
            << "9123456780" << QByteArray("{}") << QByteArray(R"({"success":false})") << 0 << "Failed to add patient"
            << searchAndCreate;
        QTest::newRow("success as text is no success")
            << "New"
            << "9123456780" << QByteArray("{}") << QByteArray(R"({"success":"true","patient":{"patient_id":9}})") << 0
            << "Failed to add patient" << searchAndCreate;
        QTest::newRow("no patient object")
            << "New"
            << "9123456780" << QByteArray("{}") << QByteArray(R"({"success":true,"patient":7})") << 0
            << "Failed to add patient" << searchAndCreate;
        // The id must be above 0 to count as a created patient. Zero, the text "abc" and -4 end in
        // the same error even though success is true.
        QTest::newRow("patient id zero") << "New"
                                         << "9123456780" << QByteArray("{}")
                                         << QByteArray(R"({"success":true,"patient":{"patient_id":0}})") << 0
                                         << "Failed to add patient" << searchAndCreate;
        QTest::newRow("patient id unreadable")
            << "New"
            << "9123456780" << QByteArray("{}") << QByteArray(R"({"success":true,"patient":{"patient_id":"abc"}})") << 0
            << "Failed to add patient" << searchAndCreate;
        QTest::newRow("patient id negative")
            << "New"
            << "9123456780" << QByteArray("{}") << QByteArray(R"({"success":true,"patient":{"patient_id":-4}})") << 0
            << "Failed to add patient" << searchAndCreate;
    }
    void addPatient_duplicateRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QByteArray, listAnswer);
        QFETCH(QByteArray, createAnswer);
        QFETCH(int, expectedId);
        QFETCH(QString, expectedError);
        QFETCH(QStringList, paths);
        backend->on("POST", "/patients_list.php", Reply::json(listAnswer));
        // No reply is registered where no create may happen; the comparison of paths below would
        // show such a request.
        if (!createAnswer.isEmpty())
            backend->on("POST", "/patients.php", Reply::json(createAnswer));

        // Details are given, yet a found duplicate is returned untouched.
        const PatientDetails details { QStringLiteral("MG Road"), std::nullopt, std::nullopt, std::nullopt };
        // A create that worked has no expected error and more than one path. The row for id 5 has
        // one path, so no update follows; the row for id 23 has two, and the address in details
        // leads to a third request.
        const bool created = expectedError.isEmpty() && paths.size() > 1;
        if (created)
            backend->on("POST", "/update_patient.php", Reply::json(QByteArray(R"({"success":true})")));
        const auto f = PatientService().addPatient(name, mobile, 7, details);
        QVERIFY(settle(f));

        QStringList sent;
        for (const auto &r : backend->requests())
            sent << r.path;
        if (created)
            paths << "/update_patient.php";
        // Comparing the whole list in order also proves that nothing else was sent, such as an
        // update after a refused create.
        QCOMPARE(sent, paths);
        // The duplicate search looks for the normalised mobile, not the name, and asks for at most
        // ten patients from offset 0.
        QCOMPARE(backend->requests()[0].body,
            QByteArray("{\"pharmacy_id\":7,\"search\":\"") + PatientService::normalizeMobile(mobile).toUtf8()
                + "\",\"limit\":10,\"offset\":0}");
        if (paths.size() > 1)
            QCOMPARE(backend->requests()[1].json().value("name").toString(), name);

        if (expectedError.isEmpty()) {
            QVERIFY(!f.isFailed());
            // QJsonObject sorts its members by name, hence patient_id before success. The result
            // holds just these two, whether the patient was found or created, so callers cannot
            // read other patient fields from it.
            QCOMPARE(QJsonDocument(f.value()).toJson(QJsonDocument::Compact),
                QByteArray("{\"patient_id\":") + QByteArray::number(expectedId) + ",\"success\":true}");
        } else {
            QVERIFY(f.isFailed());
            QCOMPARE(f.error().message, expectedError);
            QVERIFY(!f.error().statusCode.has_value());
        }
    }

    // What counts is whether a detail is set, not whether it is 0 or empty: age 0 and an empty
    // address are both sent. With no detail set there is no update request at all.
    void addPatient_followUpUpdate_data()
    {
        QTest::addColumn<PatientDetails>("details");
        QTest::addColumn<QByteArray>("updateBody"); // empty: no update expected
        QTest::newRow("name and mobile only") << PatientDetails {} << QByteArray();
        QTest::newRow("age 0 is a value")
            << PatientDetails { std::nullopt, 0, std::nullopt, std::nullopt }
            << QByteArray(
                   R"({"pharmacy_id":7,"patient_id":31,"patient_name":" Ravi ","mobile_number":"9876543210","age":0})");
        QTest::newRow("all details, empty address still sent")
            << PatientDetails { QString(""), 40, QStringLiteral("male"), QStringLiteral("B+") }
            << QByteArray(R"({"pharmacy_id":7,"patient_id":31,"patient_name":" Ravi ","mobile_number":"9876543210",)"
                          R"("address":"","age":40,"gender":"male","blood_group":"B+"})");
    }
    void addPatient_followUpUpdate()
    {
        QFETCH(PatientDetails, details);
        QFETCH(QByteArray, updateBody);
        backend->on("POST", "/patients_list.php", Reply::json(QByteArray("{}")));
        backend->on(
            "POST", "/patients.php", Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":31}})")));
        backend->on("POST", "/update_patient.php", Reply::json(QByteArray(R"({"success":true})")));
        // The name keeps its blanks in the update, while the mobile is normalised to 9876543210,
        // the form the duplicate search uses as well.
        const auto f
            = PatientService().addPatient(QStringLiteral(" Ravi "), QStringLiteral("+91 98765-43210"), 7, details);
        QVERIFY(settle(f));
        QVERIFY(!f.isFailed());
        QCOMPARE(f.value().value("patient_id").toInt(), 31);
        const auto updates = backend->requestsTo(QStringLiteral("/update_patient.php"));
        if (updateBody.isEmpty()) {
            QVERIFY(updates.isEmpty());
        } else {
            QCOMPARE(updates.size(), 1);
            QCOMPARE(updates[0].body, updateBody);
        }
    }

    // The patient exists once created: a failed details update is no failed
    // add (that would invite a second create), yet the caller must learn of it.
    void addPatient_failedDetailsUpdate_isReportedWithTheAdd_data()
    {
        // Status 200 alone does not mean saved: a refusal and an empty body also arrive with it.
        // The backend's message is passed on if there is one, even from a 500; otherwise the
        // general text is used.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detailsError");
        QTest::newRow("refused with a message")
            << QByteArray(R"({"success":false,"message":"Age invalid"})") << 200 << "Age invalid";
        QTest::newRow("refused silently") << QByteArray(R"({"success":false})") << 200 << "Failed to update patient";
        QTest::newRow("server error") << QByteArray(R"({"message":"Down"})") << 500 << "Down";
        QTest::newRow("empty 200") << QByteArray() << 200 << "Failed to update patient";
        QTest::newRow("saved") << QByteArray(R"({"success":true})") << 200 << QString();
    }
    void addPatient_failedDetailsUpdate_isReportedWithTheAdd()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, detailsError);
        backend->on("POST", "/patients_list.php", Reply::json(QByteArray("{}")));
        backend->on(
            "POST", "/patients.php", Reply::json(QByteArray(R"({"success":true,"patient":{"patient_id":31}})")));
        backend->on("POST", "/update_patient.php", Reply::json(answer, status));
        // Only the age is set, which is enough to cause the update. The value 300 goes on to the
        // backend, which is left to judge it.
        const auto f
            = PatientService().addPatient("Ravi", "9876543210", 7, PatientDetails { std::nullopt, 300, {}, {} });
        QVERIFY(settle(f));
        // One create and one update: a failed update is neither repeated nor followed by a second
        // create.
        QCOMPARE(backend->requestsTo(QStringLiteral("/patients.php")).size(), 1);
        QCOMPARE(backend->requestsTo(QStringLiteral("/update_patient.php")).size(), 1);
        QVERIFY(!f.isFailed());
        QCOMPARE(f.value().value("patient_id").toInt(), 31);
        QCOMPARE(f.value().value("success").toBool(), true);
        // A missing member also reads as an empty string, so the contains check below is what
        // proves that details_error is absent after a saved update.
        QCOMPARE(f.value().value("details_error").toString(), detailsError);
        QCOMPARE(f.value().contains("details_error"), !detailsError.isEmpty());
    }

    void updatePatient_sendsAsGiven_andChecksSuccess_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("success") << QByteArray(R"({"success":true,"message":"Updated"})") << QString();
        // The backend said nothing: the change may or may not be made.
        QTest::newRow("empty body is no answer") << QByteArray() << "Failed to update patient";
        QTest::newRow("bare array is no answer") << QByteArray("[]") << "Failed to update patient";
        QTest::newRow("refused with message")
            << QByteArray(R"({"success":false,"message":"Patient not found"})") << "Patient not found";
        QTest::newRow("refused without message") << QByteArray(R"({"success":false})") << "Failed to update patient";
    }
    void updatePatient_sendsAsGiven_andChecksSuccess()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expectedError);
        backend->on("POST", "/update_patient.php", Reply::json(answer));
        // Unlike the update sent by addPatient, this one passes the mobile on as typed, with +91
        // and blanks. Details without a value are left out, not sent as null, so gender is the
        // only one in the body.
        const auto f = PatientService().updatePatient(9, QStringLiteral(" Asha "), QStringLiteral("+91 90000 00001"), 7,
            PatientDetails { std::nullopt, std::nullopt, QStringLiteral("female"), std::nullopt });
        QVERIFY(settle(f));
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(backend->requests()[0].body,
            QByteArray(
                R"({"pharmacy_id":7,"patient_id":9,"patient_name":" Asha ","mobile_number":"+91 90000 00001","gender":"female"})"));
        QCOMPARE(f.isFailed(), !expectedError.isEmpty());
        if (f.isFailed()) {
            QCOMPARE(f.error().message, expectedError);
            // The rows whose answer contains "false" are refusals: the backend said no, so the
            // outcome is known. An empty body or [] leaves open whether the change was made, and
            // isUnknownOutcome must then be true so that a caller does not treat it as a refusal.
            QCOMPARE(f.error().isUnknownOutcome(), !answer.contains("false"));
        } else {
            QCOMPARE(f.value().value("message").toString(), QStringLiteral("Updated"));
        }
    }

    // A refusal arrives with status 200 and a server error with 500, yet both must end as a failed
    // future. The backend's own message is preferred, and the general text fills in when there is
    // none.
    void deletePatient_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("done") << QByteArray(R"({"success":true})") << 200 << QString();
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Patient has bookings"})") << 200
                                 << "Patient has bookings";
        QTest::newRow("refused, no message") << QByteArray(R"({"success":false})") << 200 << "Failed to delete patient";
        QTest::newRow("server error") << QByteArray(R"({"message":"Server down"})") << 500 << "Server down";
    }
    void deletePatient()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, expectedError);
        backend->on("POST", "/delete_patient.php", Reply::json(answer, status));
        const auto f = PatientService().deletePatient(9, 7);
        QVERIFY(settle(f));
        // The call takes the patient first, 9, and then the pharmacy, 7, while the body names them
        // the other way round. Swapped arguments would still compile, so the different numbers are
        // what reveal a mix-up.
        QCOMPARE(backend->requests()[0].body, QByteArray(R"({"pharmacy_id":7,"patient_id":9})"));
        QCOMPARE(f.isFailed(), !expectedError.isEmpty());
        if (f.isFailed())
            QCOMPARE(f.error().message, expectedError);
    }
};

// This main creates a QCoreApplication, which gives an event loop without needing a display. The
// moc include after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPatientService)
#include "test_patient_service.moc"
